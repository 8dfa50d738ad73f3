#include "platform/report/report_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

namespace gig::platform {

namespace {

// Distances and sizes beyond this (100 inches) are not a report's.
constexpr int MaxDistance = 100000;

QJsonObject fontToJson(const ReportFont &font)
{
    return QJsonObject{
        {QStringLiteral("family"), font.family},
        {QStringLiteral("size"), font.pointSize},
        {QStringLiteral("bold"), font.bold},
        {QStringLiteral("italic"), font.italic},
        {QStringLiteral("underline"), font.underline},
        {QStringLiteral("colour"), font.colour},
    };
}

QJsonObject controlToJson(const ReportControl &control)
{
    QJsonObject object{
        {QStringLiteral("kind"), controlKindName(control.kind)},
        {QStringLiteral("name"), control.name},
        {QStringLiteral("x"), control.rect.x()},
        {QStringLiteral("y"), control.rect.y()},
        {QStringLiteral("width"), control.rect.width()},
        {QStringLiteral("height"), control.rect.height()},
        {QStringLiteral("text"), control.text},
        {QStringLiteral("picture"), control.picture},
        {QStringLiteral("align"), alignName(control.align)},
        {QStringLiteral("font"), fontToJson(control.font)},
        {QStringLiteral("total"), totalName(control.total)},
        {QStringLiteral("fillColour"), control.fillColour},
        {QStringLiteral("lineColour"), control.lineColour},
        {QStringLiteral("lineWidth"), control.lineWidth},
        {QStringLiteral("visible"), control.visible},
    };
    return object;
}

QJsonObject bandToJson(const ReportBand &band)
{
    QJsonArray controls;
    for (const ReportControl &control : band.controls)
        controls.append(controlToJson(control));
    return QJsonObject{
        {QStringLiteral("height"), band.height},
        {QStringLiteral("visible"), band.visible},
        {QStringLiteral("controls"), controls},
    };
}

// Reads one JSON object field by field; the first fault found is kept with the path to it, and
// every later read is skipped.
class Reader {
public:
    explicit Reader(QString *error) : m_error(error) {}

    bool failed() const { return !m_error->isEmpty(); }
    void fail(const QString &where, const QString &what)
    {
        if (!failed())
            *m_error = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    }

    void text(const QJsonObject &o, const QString &where, const char *key, QString *out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (failed() || v.isUndefined())
            return;
        if (!v.isString())
            return fail(where + QLatin1String(key), QStringLiteral("text expected"));
        *out = v.toString();
    }

    void flag(const QJsonObject &o, const QString &where, const char *key, bool *out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (failed() || v.isUndefined())
            return;
        if (!v.isBool())
            return fail(where + QLatin1String(key), QStringLiteral("true or false expected"));
        *out = v.toBool();
    }

    void number(const QJsonObject &o, const QString &where, const char *key, double low,
                double high, double *out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (failed() || v.isUndefined())
            return;
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < low
            || v.toDouble() > high) {
            return fail(where + QLatin1String(key),
                        QStringLiteral("a number from %1 to %2 expected").arg(low).arg(high));
        }
        *out = v.toDouble();
    }

    void integer(const QJsonObject &o, const QString &where, const char *key, int low, int high,
                 int *out)
    {
        double value = *out;
        number(o, where, key, low, high, &value);
        if (!failed() && value != std::floor(value))
            return fail(where + QLatin1String(key), QStringLiteral("a whole number expected"));
        *out = int(value);
    }

    QJsonObject object(const QJsonObject &o, const QString &where, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (failed() || v.isUndefined())
            return {};
        if (!v.isObject())
            fail(where + QLatin1String(key), QStringLiteral("an object expected"));
        return v.toObject();
    }

    QJsonArray array(const QJsonObject &o, const QString &where, const char *key)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (failed() || v.isUndefined())
            return {};
        if (!v.isArray())
            fail(where + QLatin1String(key), QStringLiteral("a list expected"));
        return v.toArray();
    }

    template<typename E>
    void named(const QJsonObject &o, const QString &where, const char *key,
               bool (*fromName)(const QString &, E *), E *out)
    {
        QString name;
        text(o, where, key, &name);
        if (!failed() && o.contains(QLatin1String(key)) && !fromName(name, out))
            fail(where + QLatin1String(key), QStringLiteral("unknown value \"%1\"").arg(name));
    }

    void font(const QJsonObject &o, const QString &where, ReportFont *font)
    {
        text(o, where, "family", &font->family);
        number(o, where, "size", 1, 400, &font->pointSize);
        flag(o, where, "bold", &font->bold);
        flag(o, where, "italic", &font->italic);
        flag(o, where, "underline", &font->underline);
        integer(o, where, "colour", -1, 0xFFFFFF, &font->colour);
    }

    void control(const QJsonObject &o, const QString &where, ReportControl *control)
    {
        named(o, where, "kind", &controlKindFromName, &control->kind);
        text(o, where, "name", &control->name);
        int x = 0, y = 0, width = 0, height = 0;
        integer(o, where, "x", -MaxDistance, MaxDistance, &x);
        integer(o, where, "y", -MaxDistance, MaxDistance, &y);
        integer(o, where, "width", 0, MaxDistance, &width);
        integer(o, where, "height", 0, MaxDistance, &height);
        control->rect = QRect(x, y, width, height);
        text(o, where, "text", &control->text);
        text(o, where, "picture", &control->picture);
        named(o, where, "align", &alignFromName, &control->align);
        const QJsonObject fontObject = object(o, where, "font");
        font(fontObject, where + QStringLiteral("font."), &control->font);
        named(o, where, "total", &totalFromName, &control->total);
        integer(o, where, "fillColour", -1, 0xFFFFFF, &control->fillColour);
        integer(o, where, "lineColour", -1, 0xFFFFFF, &control->lineColour);
        integer(o, where, "lineWidth", 0, 1000, &control->lineWidth);
        flag(o, where, "visible", &control->visible);
    }

    void band(const QJsonObject &o, const QString &where, ReportBand *band)
    {
        integer(o, where, "height", 0, MaxDistance, &band->height);
        flag(o, where, "visible", &band->visible);
        const QJsonArray controls = array(o, where, "controls");
        for (qsizetype i = 0; i < controls.size() && !failed(); ++i) {
            const QString at = where + QStringLiteral("controls[%1].").arg(i);
            if (!controls.at(i).isObject())
                return fail(at.chopped(1), QStringLiteral("an object expected"));
            ReportControl control;
            this->control(controls.at(i).toObject(), at, &control);
            band->controls.push_back(control);
        }
    }

    void bandAt(const QJsonObject &o, const char *key, ReportBand *target)
    {
        if (!o.contains(QLatin1String(key)))
            return;
        const QJsonObject bandObject = object(o, {}, key);
        band(bandObject, QLatin1String(key) + QLatin1Char('.'), target);
    }

private:
    QString *m_error;
};

bool hasReportExtension(const QString &fileName)
{
    return fileName.endsWith(ReportFile::Extension, Qt::CaseInsensitive)
        && fileName.size() > ReportFile::Extension.size();
}

} // namespace

QByteArray ReportFile::toJson(const ReportStructure &report)
{
    QJsonArray groups;
    for (const ReportGroup &group : report.groups) {
        groups.append(QJsonObject{
            {QStringLiteral("name"), group.name},
            {QStringLiteral("break"), group.breakExpression},
            {QStringLiteral("header"), bandToJson(group.header)},
            {QStringLiteral("footer"), bandToJson(group.footer)},
        });
    }
    const ReportPageSetup &page = report.page;
    const QJsonObject root{
        {QStringLiteral("format"), FormatName},
        {QStringLiteral("version"), FormatVersion},
        {QStringLiteral("type"), report.type},
        {QStringLiteral("name"), report.name},
        {QStringLiteral("filter"), report.filter},
        {QStringLiteral("order"), report.order},
        {QStringLiteral("page"),
         QJsonObject{
             {QStringLiteral("paper"), page.paperName},
             {QStringLiteral("width"), page.paperWidth},
             {QStringLiteral("height"), page.paperHeight},
             {QStringLiteral("landscape"), page.landscape},
             {QStringLiteral("marginLeft"), page.marginLeft},
             {QStringLiteral("marginTop"), page.marginTop},
             {QStringLiteral("marginRight"), page.marginRight},
             {QStringLiteral("marginBottom"), page.marginBottom},
         }},
        {QStringLiteral("pageHeader"), bandToJson(report.pageHeader)},
        {QStringLiteral("groups"), groups},
        {QStringLiteral("detail"), bandToJson(report.detail)},
        {QStringLiteral("pageFooter"), bandToJson(report.pageFooter)},
        {QStringLiteral("summary"), bandToJson(report.summary)},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ReportFile::fromJson(const QByteArray &json, ReportStructure *report, QString *errorText)
{
    QString error;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not a report file (%1 at byte %2)")
                    .arg(parseError.errorString())
                    .arg(parseError.offset);
    } else if (!document.isObject()
               || document.object().value(QStringLiteral("format")).toString() != FormatName) {
        error = QStringLiteral("not a report file");
    }
    const QJsonObject root = document.object();
    if (error.isEmpty()) {
        const QJsonValue version = root.value(QStringLiteral("version"));
        if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != version.toInt())
            error = QStringLiteral("the report file has no valid format version");
        else if (version.toInt() > FormatVersion)
            error = QStringLiteral("the report file was written in format version %1; this "
                                   "program reads up to version %2")
                        .arg(version.toInt())
                        .arg(FormatVersion);
    }

    ReportStructure result;
    Reader reader(&error);
    reader.text(root, {}, "type", &result.type);
    reader.text(root, {}, "name", &result.name);
    reader.text(root, {}, "filter", &result.filter);
    reader.text(root, {}, "order", &result.order);
    const QJsonObject page = reader.object(root, {}, "page");
    const QString at = QStringLiteral("page.");
    reader.text(page, at, "paper", &result.page.paperName);
    reader.integer(page, at, "width", 1, MaxDistance, &result.page.paperWidth);
    reader.integer(page, at, "height", 1, MaxDistance, &result.page.paperHeight);
    reader.flag(page, at, "landscape", &result.page.landscape);
    reader.integer(page, at, "marginLeft", 0, MaxDistance, &result.page.marginLeft);
    reader.integer(page, at, "marginTop", 0, MaxDistance, &result.page.marginTop);
    reader.integer(page, at, "marginRight", 0, MaxDistance, &result.page.marginRight);
    reader.integer(page, at, "marginBottom", 0, MaxDistance, &result.page.marginBottom);
    if (!reader.failed()) {
        const QRect body = result.page.bodyRect();
        if (body.width() <= 0 || body.height() <= 0)
            reader.fail(QStringLiteral("page"), QStringLiteral("the margins leave no room"));
    }
    reader.bandAt(root, "pageHeader", &result.pageHeader);
    reader.bandAt(root, "detail", &result.detail);
    reader.bandAt(root, "pageFooter", &result.pageFooter);
    reader.bandAt(root, "summary", &result.summary);
    const QJsonArray groups = reader.array(root, {}, "groups");
    for (qsizetype i = 0; i < groups.size() && !reader.failed(); ++i) {
        const QString where = QStringLiteral("groups[%1]").arg(i);
        if (!groups.at(i).isObject()) {
            reader.fail(where, QStringLiteral("an object expected"));
            break;
        }
        const QJsonObject object = groups.at(i).toObject();
        ReportGroup group;
        reader.text(object, where + QLatin1Char('.'), "name", &group.name);
        reader.text(object, where + QLatin1Char('.'), "break", &group.breakExpression);
        const QJsonObject header = reader.object(object, where + QLatin1Char('.'), "header");
        reader.band(header, where + QStringLiteral(".header."), &group.header);
        const QJsonObject footer = reader.object(object, where + QLatin1Char('.'), "footer");
        reader.band(footer, where + QStringLiteral(".footer."), &group.footer);
        result.groups.push_back(group);
    }

    if (!error.isEmpty()) {
        if (errorText)
            *errorText = error;
        return false;
    }
    *report = std::move(result);
    return true;
}

bool ReportFile::load(const QString &path, ReportStructure *report, QString *errorText)
{
    QFile file(path);
    QString error;
    if (!file.open(QIODevice::ReadOnly))
        error = file.errorString();
    else if (file.size() > MaxFileBytes)
        error = QStringLiteral("the file is too large to be a report");
    if (!error.isEmpty()) {
        if (errorText)
            *errorText = error;
        return false;
    }
    return fromJson(file.readAll(), report, errorText);
}

QString ReportFile::checkSave(const QString &path, const ReportStructure &report)
{
    const QFileInfo info(path);
    if (report.name.size() > MaxNameLength)
        return QStringLiteral("The report's name is longer than %1 characters.").arg(MaxNameLength);
    if (info.fileName().toUtf8().size() > MaxFileNameBytes)
        return QStringLiteral("The file name is too long.");
    if (!hasReportExtension(info.fileName()))
        return QStringLiteral("A report file name ends with \"%1\".").arg(Extension);
    if (info.exists()) {
        ReportStructure existing;
        QString error;
        if (!info.isFile() || !load(path, &existing, &error))
            return QStringLiteral("%1 is not a report this program can read (%2); it is left as it "
                                  "is.")
                .arg(info.fileName(), error.isEmpty() ? QStringLiteral("not a file") : error);
    }
    return {};
}

bool ReportFile::save(const QString &path, const ReportStructure &report, QString *errorText)
{
    QString error = checkSave(path, report);
    if (error.isEmpty()) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(toJson(report)) < 0 || !file.commit())
            error = QStringLiteral("%1 could not be written: %2")
                        .arg(QFileInfo(path).fileName(), file.errorString());
    }
    if (!error.isEmpty()) {
        if (errorText)
            *errorText = error;
        return false;
    }
    return true;
}

std::vector<ReportFileEntry> listReportFiles(const QString &folder)
{
    std::vector<ReportFileEntry> entries;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(
        QStringList{QLatin1Char('*') + ReportFile::Extension}, QDir::Files, QDir::Name);
    for (const QFileInfo &info : files) {
        ReportFileEntry entry;
        entry.fileName = info.fileName();
        entry.modified = info.lastModified();
        entry.size = info.size();
        entry.readOnly = !info.isWritable();
        ReportStructure report;
        entry.readable = ReportFile::load(info.filePath(), &report, &entry.errorText);
        entry.type = report.type;
        entry.name = entry.readable ? report.name : entry.fileName;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace gig::platform
