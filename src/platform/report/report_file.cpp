/*
 * Turns a report structure into its JSON file form and back, checks a save before writing it, and
 * lists a folder's report files from their headers. toJson writes the format, version, type and
 * name members first by hand and then the rest of the object. fromJson parses the bytes, checks
 * the format and reads every member through Reader, which keeps the first fault with its path and
 * skips all later reads. load and save wrap these with size-limited reading and with checkSave,
 * which reads the JSON back through fromJson before anything is written. listReportFiles reads
 * only each file's head, where HeaderScanner finds the members toJson wrote first, and loads the
 * whole file when they are not there.
 */
#include "platform/report/report_file.h"

#include "platform/core/file_error.h"
#include "platform/core/picture.h"
#include "platform/core/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <iterator>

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

// Kind, alignment and total are written as names; Reader::control turns them back with the
// matching FromName functions, so a name those do not know is refused on load. The rect is split
// into four whole numbers.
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

// Controls are written in list order; Reader::band appends them in the same order, so their order
// survives a save and a load.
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
    // The error text is shared with the caller. If it already holds a fault (fromJson's parse or
    // format fault), every read is skipped from the start.
    explicit Reader(QString *error) : m_error(error) {}

    bool failed() const { return !m_error->isEmpty(); }
    // Only the first fault is kept. With where "detail.controls[2]" and what "an object expected",
    // the text is "detail.controls[2]: an object expected"; an empty where gives just what.
    void fail(const QString &where, const QString &what)
    {
        if (!failed())
            *m_error = where.isEmpty() ? what : where + QStringLiteral(": ") + what;
    }

    // A missing key leaves *out as it was, so the structure's default stands. The length is
    // counted in QString characters (UTF-16 units), not bytes.
    void text(const QJsonObject &o, const QString &where, const char *key, QString *out,
              int maxLength = ReportFile::MaxTextLength)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (failed() || v.isUndefined())
            return;
        if (!v.isString())
            return fail(where + QLatin1String(key), QStringLiteral("text expected"));
        if (v.toString().size() > maxLength)
            return fail(where + QLatin1String(key), QStringLiteral("a text of at most %1 characters expected").arg(maxLength));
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

    // Both a value of the wrong JSON type and a number outside [low, high] give the same range
    // message.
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

    // value starts as *out, so a missing key or an earlier fault writes the old value back
    // unchanged. 12.5 within range passes number() and is refused here; 12.0 is taken as 12.
    void integer(const QJsonObject &o, const QString &where, const char *key, int low, int high,
                 int *out)
    {
        double value = *out;
        number(o, where, key, low, high, &value);
        if (!failed() && value != std::floor(value))
            return fail(where + QLatin1String(key), QStringLiteral("a whole number expected"));
        *out = int(value);
    }

    // A value of the wrong type records the fault but still returns toObject(), which is empty.
    // Reads on it find nothing and are skipped anyway, since the reader has failed.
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

    // The contains() test is needed because text() leaves name empty for a missing key. Without
    // it, a missing member would be looked up as an empty name and refused, instead of keeping
    // *out.
    template<typename E>
    void named(const QJsonObject &o, const QString &where, const char *key,
               bool (*fromName)(const QString &, E *), E *out)
    {
        QString name;
        text(o, where, key, &name);
        if (!failed() && o.contains(QLatin1String(key)) && !fromName(name, out))
            fail(where + QLatin1String(key), QStringLiteral("unknown value \"%1\"").arg(name));
    }

    // A missing "font" object arrives here empty, so every member stays at its default.
    void font(const QJsonObject &o, const QString &where, ReportFont *font)
    {
        text(o, where, "family", &font->family);
        number(o, where, "size", 1, 400, &font->pointSize);
        flag(o, where, "bold", &font->bold);
        flag(o, where, "italic", &font->italic);
        flag(o, where, "underline", &font->underline);
        integer(o, where, "colour", -1, 0xFFFFFF, &font->colour);
    }

    // x, y, width and height start at 0, so a missing coordinate becomes 0 rather than the
    // control's own default. Positions may be negative; sizes may not.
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
        text(o, where, "text", &control->text, ReportFile::MaxControlTextLength);
        text(o, where, "picture", &control->picture);
        // The picture text is checked by the width Picture reports for it, which is a separate
        // limit from its length in characters.
        if (!failed() && Picture(control->picture).width() > ReportFile::MaxPictureWidth)
            fail(where + QStringLiteral("picture"),
                 QStringLiteral("a picture at most %1 characters wide expected").arg(ReportFile::MaxPictureWidth));
        named(o, where, "align", &alignFromName, &control->align);
        const QJsonObject fontObject = object(o, where, "font");
        font(fontObject, where + QStringLiteral("font."), &control->font);
        named(o, where, "total", &totalFromName, &control->total);
        integer(o, where, "fillColour", -1, 0xFFFFFF, &control->fillColour);
        integer(o, where, "lineColour", -1, 0xFFFFFF, &control->lineColour);
        integer(o, where, "lineWidth", 0, 1000, &control->lineWidth);
        flag(o, where, "visible", &control->visible);
    }

    // m_controls counts across every band this Reader reads, so MaxControls caps the whole report,
    // not one band. at.chopped(1) drops the trailing dot, giving paths such as
    // "detail.controls[3]".
    void band(const QJsonObject &o, const QString &where, ReportBand *band)
    {
        integer(o, where, "height", 0, MaxDistance, &band->height);
        flag(o, where, "visible", &band->visible);
        const QJsonArray controls = array(o, where, "controls");
        // The loop stops at the first fault, so a bad control ends the band without appending
        // anything after it.
        for (qsizetype i = 0; i < controls.size() && !failed(); ++i) {
            const QString at = where + QStringLiteral("controls[%1].").arg(i);
            if (++m_controls > ReportFile::MaxControls)
                return fail(at.chopped(1), QStringLiteral("at most %1 controls in a report expected").arg(ReportFile::MaxControls));
            if (!controls.at(i).isObject())
                return fail(at.chopped(1), QStringLiteral("an object expected"));
            ReportControl control;
            this->control(controls.at(i).toObject(), at, &control);
            band->controls.push_back(control);
        }
    }

    // An absent band keeps the target's default. A present member that is not an object fails
    // through object().
    void bandAt(const QJsonObject &o, const char *key, ReportBand *target)
    {
        if (!o.contains(QLatin1String(key)))
            return;
        const QJsonObject bandObject = object(o, {}, key);
        band(bandObject, QLatin1String(key) + QLatin1Char('.'), target);
    }

private:
    QString *m_error;
    int m_controls = 0;
};

// The header members a report file writes first, in this order.
const char *const kHeaderKeys[] = {"format", "version", "type", "name"};

// Whether `root` has our format and a version this program reads; sets *error when not.
void checkFormat(const QJsonObject &root, QString *error)
{
    // A missing or non-text "format" reads as an empty string, which does not match FormatName.
    if (root.value(QStringLiteral("format")).toString() != ReportFile::FormatName) {
        *error = QStringLiteral("not a report file");
        return;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    // toInt gives 0 for a fractional value or one beyond int range, so 2.5 or 1e12 compares
    // unequal and is refused. Versions below 1 are refused too, and a whole version above
    // FormatVersion gets its own message.
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != version.toInt())
        *error = QStringLiteral("the report file has no valid format version");
    else if (version.toInt() > ReportFile::FormatVersion)
        *error = QStringLiteral("the report file was written in format version %1; this program reads up to version %2")
                     .arg(version.toInt())
                     .arg(ReportFile::FormatVersion);
}

// The plain members (texts, numbers, true, false) at the top of a JSON object, read from the
// start of `head` up to its first member that is an object or a list, or to where `head` ends.
class HeaderScanner {
public:
    // Malformed: the bytes do not begin a JSON object in a way this scanner accepts. Whole: the
    // closing brace was reached. Stopped: reading ended early, with the members before that point
    // kept.
    enum Outcome { Malformed, Stopped, Whole };

    // Only a reference to head is kept, so the scanner must not outlive the byte array it was
    // given.
    explicit HeaderScanner(const QByteArray &head) : m_head(head) {}

    // Stopped: a member that is an object or a list, or the end of `head`, came first.
    Outcome scan(QJsonObject *members)
    {
        skipBlanks();
        if (!take('{'))
            return Malformed;
        for (;;) {
            skipBlanks();
            if (atEnd())
                return Stopped;
            if (take('}'))
                return Whole;
            // The key is read as any plain token and then must turn out to be a text.
            QJsonValue key;
            if (!token(&key))
                return atEnd() ? Stopped : Malformed;
            if (!key.isString())
                return Malformed;
            skipBlanks();
            if (!take(':'))
                return atEnd() ? Stopped : Malformed;
            skipBlanks();
            // The header members are plain values, so scanning ends at the first object or list.
            // Everything after it is left to a full load.
            if (atEnd() || m_head[m_at] == '{' || m_head[m_at] == '[')
                return Stopped;
            QJsonValue value;
            // A value cut off by the end of head records its key, so readHeader can tell that a
            // header member runs past the bytes read.
            if (!token(&value)) {
                m_cut = key.toString();
                return atEnd() ? Stopped : Malformed;
            }
            members->insert(key.toString(), value);
            skipBlanks();
            // After a member, a comma goes on to the next one, a brace ends the object, and the
            // end of head means Stopped.
            if (!take(','))
                return take('}') ? Whole : (atEnd() ? Stopped : Malformed);
        }
    }
    // The member whose value `head` ended in, if any.
    const QString &cutMember() const { return m_cut; }

private:
    bool atEnd() const { return m_at >= m_head.size(); }
    bool take(char c)
    {
        if (atEnd() || m_head[m_at] != c)
            return false;
        ++m_at;
        return true;
    }
    // These four are the blanks JSON allows between tokens.
    void skipBlanks()
    {
        while (!atEnd() && (m_head[m_at] == ' ' || m_head[m_at] == '\n' || m_head[m_at] == '\r' || m_head[m_at] == '\t'))
            ++m_at;
    }
    // One plain value; false when it is cut off by the end of `head` or is no JSON value.
    bool token(QJsonValue *value)
    {
        const qsizetype start = m_at;
        if (take('"')) {
            // A backslash skips the byte after it, so an escaped quote does not end the text. A
            // backslash as the last byte steps past the end, and the closing take then fails.
            while (!atEnd() && m_head[m_at] != '"')
                m_at += m_head[m_at] == '\\' ? 2 : 1;
            if (!take('"'))
                return false;
        } else {
            while (!atEnd() && !QByteArrayView(",}] \n\r\t").contains(m_head[m_at]))
                ++m_at;
            // A number or word that reaches the end of head may be cut short ("12" of "123"), so
            // it is not taken.
            if (atEnd())
                return false;
        }
        // The bytes are wrapped as a one-element list and parsed, so escapes and numbers are
        // decoded by the full parser. `"Sales"` becomes ["Sales"], giving the text Sales; `tru`
        // does not parse and is refused.
        const QJsonDocument one = QJsonDocument::fromJson('[' + m_head.mid(start, m_at - start) + ']');
        if (!one.isArray() || one.array().size() != 1)
            return false;
        *value = one.array().at(0);
        return true;
    }

    const QByteArray &m_head;
    qsizetype m_at = 0;
    QString m_cut;
};

// The name must be longer than the extension itself, so a file named only the extension is
// refused. Case is ignored.
bool hasReportExtension(const QString &fileName)
{
    return fileName.endsWith(ReportFile::Extension, Qt::CaseInsensitive)
        && fileName.size() > ReportFile::Extension.size();
}

} // namespace

// The header members go first so that readHeader finds them in a file's first HeaderBytes without
// reading the rest.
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
    // A JSON object keeps its members in key order: the header members are written ahead of it.
    const QJsonValue header[] = {FormatName, FormatVersion, report.type, report.name};
    // Each header value is serialized inside a one-element list and the brackets are stripped, so
    // texts get full JSON escaping. The name A "B" becomes ["A \"B\""] and then "A \"B\"".
    QByteArray json = "{\n";
    for (std::size_t i = 0; i < std::size(header); ++i) {
        const QByteArray value = QJsonDocument(QJsonArray{header[i]}).toJson(QJsonDocument::Compact);
        json += "    \"" + QByteArray(kHeaderKeys[i]) + "\": " + value.mid(1, value.size() - 2) + ",\n";
    }
    // The indented root document starts with "{\n". Dropping those two bytes lets its members
    // continue the object already opened, after the header lines, each of which ends with a comma.
    return json + QJsonDocument(root).toJson(QJsonDocument::Indented).mid(2);
}

bool ReportFile::fromJson(const QByteArray &json, ReportStructure *report, QString *errorText)
{
    QString error;
    QJsonParseError parseError;
    // A document that is not an object still reaches the reader below. document.object() is then
    // empty, and the error already set makes every read a no-op.
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not a report file (%1 at byte %2)")
                    .arg(parseError.errorString())
                    .arg(parseError.offset);
    } else if (!document.isObject()) {
        error = QStringLiteral("not a report file");
    }
    const QJsonObject root = document.object();
    if (error.isEmpty())
        checkFormat(root, &error);

    // The result is built apart and moved into *report only on success, so a failed read leaves
    // *report as it was.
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
    // The room check runs only when every page member was read, since a partly read page could
    // leave it meaningless.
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
    // The group count is checked before any group is read. The fault then stops the loop before
    // its first pass.
    if (groups.size() > MaxGroups)
        reader.fail(QStringLiteral("groups"), QStringLiteral("at most %1 groups expected").arg(MaxGroups));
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

    // errorText may be null; the outcome is still returned.
    if (!error.isEmpty()) {
        if (errorText)
            *errorText = error;
        return false;
    }
    *report = std::move(result);
    return true;
}

namespace {

// Only the not-a-file and too-large outcomes get texts of their own; any other outcome passes on
// the reader's error text.
QString readFault(FileRead read, const QString &error)
{
    switch (read) {
    case FileRead::NotRegular: return QStringLiteral("not a file");
    case FileRead::TooLarge: return QStringLiteral("the file is too large to be a report");
    default: return error;
    }
}

} // namespace

// A file larger than MaxFileBytes is refused by readRegularFile before any parsing.
bool ReportFile::load(const QString &path, ReportStructure *report, QString *errorText)
{
    QByteArray json;
    QString error;
    const FileRead read = readRegularFile(path, MaxFileBytes, &json, &error);
    if (read != FileRead::Ok) {
        if (errorText)
            *errorText = readFault(read, error);
        return false;
    }
    return fromJson(json, report, errorText);
}

// The checks run in order and the first fault is returned: name length, then file name length in
// UTF-8 bytes, then extension, then a round trip, then the file already at path. An empty result
// means the save may go ahead.
QString ReportFile::checkSave(const QString &path, const ReportStructure &report)
{
    const QFileInfo info(path);
    if (report.name.size() > MaxNameLength)
        return QStringLiteral("The report's name is longer than %1 characters.").arg(MaxNameLength);
    if (info.fileName().toUtf8().size() > MaxFileNameBytes)
        return QStringLiteral("The file name is too long.");
    if (!hasReportExtension(info.fileName()))
        return QStringLiteral("A report file name ends with \"%1\".").arg(Extension);
    // What load() would make of the file: larger than it reads, or refused by fromJson().
    const QByteArray json = toJson(report);
    ReportStructure readBack;
    QString fault;
    // A too-large fault skips fromJson, because the || stops at the non-empty fault.
    if (json.size() > MaxFileBytes)
        fault = readFault(FileRead::TooLarge, {});
    if (!fault.isEmpty() || !fromJson(json, &readBack, &fault))
        return QStringLiteral("The report could not be read back as it would be saved (%1).").arg(fault);
    // An existing file is overwritten only when it loads as a report itself. When isFile() is
    // false, load is not called, error stays empty and the message says "not a file".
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

// Nothing is written unless checkSave finds no fault. A non-empty reason from saveWhole becomes
// the error text.
bool ReportFile::save(const QString &path, const ReportStructure &report, QString *errorText)
{
    QString error = checkSave(path, report);
    if (error.isEmpty()) {
        if (const QString reason = saveWhole(path, toJson(report)); !reason.isEmpty())
            error = QStringLiteral("%1 could not be written: %2").arg(QFileInfo(path).fileName(), reason);
    }
    if (!error.isEmpty()) {
        if (errorText)
            *errorText = error;
        return false;
    }
    return true;
}

namespace {

// The type and title of the report file at `path`, from its header members; false, with
// *errorText, when the file is no report this program reads.
bool readHeader(const QString &path, QString *type, QString *name, QString *errorText)
{
    QByteArray head;
    qint64 size = 0;
    QString error;
    // Only the first HeaderBytes are read, along with the file's size. A file above MaxFileBytes
    // is reported as too large, just as load would report it.
    const FileRead read = readRegularFileHead(path, ReportFile::HeaderBytes, &head, &size, &error);
    if (read != FileRead::Ok || size > ReportFile::MaxFileBytes) {
        *errorText = readFault(read == FileRead::Ok ? FileRead::TooLarge : read, error);
        return false;
    }
    QJsonObject members;
    HeaderScanner scanner(head);
    // Only Malformed is refused here; Stopped and Whole both go on with whatever members were
    // read.
    if (scanner.scan(&members) == HeaderScanner::Malformed) {
        *errorText = QStringLiteral("not a report file");
        return false;
    }
    const QString &cut = scanner.cutMember();
    // When the head ended inside a header member's value, that value is longer than the head can
    // hold. It is reported with the message Reader::text gives for an over-long text.
    if (std::any_of(std::begin(kHeaderKeys), std::end(kHeaderKeys), [&cut](const char *key) { return cut == QLatin1String(key); })) {
        *errorText = cut + QStringLiteral(": a text of at most %1 characters expected").arg(ReportFile::MaxTextLength);
        return false;
    }
    // Without these members at the front, the file is read whole, within load's size limit.
    if (!members.contains(QStringLiteral("format")) || !members.contains(QStringLiteral("version"))
        || !members.contains(QStringLiteral("type"))) {
        // Written before its header came first, or without one: read whole, within the limits,
        // which also says what is wrong with it.
        ReportStructure report;
        if (!ReportFile::load(path, &report, errorText))
            return false;
        *type = report.type;
        *name = report.name;
        return true;
    }
    // checkFormat may set error already, and the Reader then skips both reads. A missing name
    // leaves *name as it was.
    checkFormat(members, &error);
    Reader reader(&error);
    reader.text(members, {}, "type", type);
    reader.text(members, {}, "name", name);
    if (!error.isEmpty()) {
        *errorText = error;
        return false;
    }
    return true;
}

} // namespace

// Files matching "*" plus the extension are listed in name order, and each is read only as far as
// readHeader needs.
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
        entry.readable = readHeader(info.filePath(), &entry.type, &entry.name, &entry.errorText);
        // An unreadable file keeps its error text, with an empty type and its file name shown as
        // its name.
        if (!entry.readable) {
            entry.type.clear();
            entry.name = entry.fileName;
        }
        entries.push_back(entry);
    }
    return entries;
}

} // namespace gig::platform
