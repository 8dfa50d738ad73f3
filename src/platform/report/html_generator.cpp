/*
 * Writes a PageDocument as a set of linked HTML pages. write stages everything in a StagingFolder
 * beside the target: images first, then pages 2 onward, the page-list script, and page 1 under a
 * ".part" name. Page 1 is parked outside the stage, moveTree moves the rest into the report's
 * folder, and page 1 is renamed into place last. pageHtml turns each page's items into absolutely
 * placed divs, SVG lines and images, with thousandths of an inch converted by inches(). The path
 * helpers give paths from the report's folder, and linkFrom makes them relative to the page that
 * holds the link.
 */
#include "platform/report/html_generator.h"

#include "platform/core/file_error.h"
#include "platform/core/shown_text.h"
#include "platform/ui/colour_ref.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gig::platform {

namespace {

// Divides by 1000 and writes three decimals: 1500 gives "1.500in", 25 gives "0.025in".
QString inches(int units)
{
    return QString::number(units / 1000.0, 'f', 3) + QStringLiteral("in");
}

QString cssColour(qint32 ref, const QString &fallback)
{
    const QColor colour = colourFromRef(ref);
    return colour.isValid() ? colour.name() : fallback;
}

// The rect is in the same units as inches() takes, so every side comes out in inches.
QString placed(const QRect &rect)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(inches(rect.left()), inches(rect.top()), inches(rect.width()),
             inches(rect.height()));
}

// The family goes inside a single-quoted CSS string within a style element, so a quote or angle
// bracket in it would end the string or the element.
QString fontCss(const ReportFont &font)
{
    QString family = font.family;
    family.remove(QLatin1Char('\'')).remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    return QStringLiteral("font-family:'%1',sans-serif;font-size:%2pt;font-weight:%3;"
                          "font-style:%4;text-decoration:%5;color:%6;")
        .arg(family)
        .arg(font.pointSize)
        .arg(font.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             font.italic ? QStringLiteral("italic") : QStringLiteral("normal"),
             font.underline ? QStringLiteral("underline") : QStringLiteral("none"),
             cssColour(font.colour, QStringLiteral("#000000")));
}

// The way from `folder` (blank for the report's own, or the files folder) to `path`, both beside
// the report.
QString linkFrom(const QString &folder, const QString &path)
{
    // Example with folder "report_Files/": "report_Files/report_3.html" gives "report_3.html",
    // "report.html" gives "../report.html", and "report_Images/" gives "../report_Images/".
    if (folder.isEmpty())
        return path;
    return path.startsWith(folder) ? path.mid(folder.size()) : QStringLiteral("../") + path;
}

// Moves every file under `from` to the same place under `to`, replacing files of the same name;
// `moving` is called before each.
bool moveTree(const QString &from, const QString &to, const std::function<void()> &moving, QString *errorText)
{
    // One error_code is shared by the iterator and each step; if `from` cannot be opened the loop
    // does not run and the result is false.
    std::error_code error;
    // A folder is visited before its contents, so its target exists before any file is renamed
    // into it.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(from.toStdString(), error)) {
        moving();
        const auto relative = std::filesystem::relative(entry.path(), from.toStdString(), error);
        const auto target = std::filesystem::path(to.toStdString()) / relative;
        // Folders are created rather than renamed, so a sub-folder left by an earlier run is
        // filled in, not replaced; create_directories on a folder that exists is not an error.
        if (entry.is_directory())
            std::filesystem::create_directories(target, error);
        else
            std::filesystem::rename(entry.path(), target, error);
        // The first failure stops the move; files already moved stay where they went.
        if (error) {
            *errorText = QStringLiteral("%1 could not be written: %2")
                             .arg(QString::fromStdString(target.string()),
                                  QString::fromStdString(error.message()));
            return false;
        }
    }
    return !error;
}

// Removes the files of `folder` named `prefix`, a number above `kept`, then `suffix`: the pages or
// images of an earlier, longer run that this run did not write over; `removing` is called before
// each file looked at.
void removeNumberedAbove(const QDir &folder, const QString &prefix, const QString &suffix, qsizetype kept,
                         const std::function<void()> &removing)
{
    // Anchored: the whole name must be prefix, digits, suffix. With "report_", ".html" and kept 3,
    // "report_5.html" is removed, "report_3.html" stays and "report_pages.js" does not match.
    const QRegularExpression numbered(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefix) + QStringLiteral("(\\d+)") + QRegularExpression::escape(suffix)));
    for (const QString &file : folder.entryList(QDir::Files)) {
        // Called for every file listed, matching or not.
        removing();
        const QRegularExpressionMatch match = numbered.match(file);
        if (match.hasMatch() && match.captured(1).toLongLong() > kept)
            QFile::remove(folder.filePath(file));
    }
}

// A run's staging folder, beside the file: the pages go there first and into place once all are
// written. The run holds a lock on it meanwhile; the system drops the lock with the run's process,
// so a staging folder no one holds was left by a run that was killed.
class StagingFolder {
public:
    // QTemporaryDir replaces the X's with random characters and makes the folder in the report's
    // own folder, so moving its contents into place stays on one file system.
    explicit StagingFolder(const QString &fileName)
        : m_folder(QFileInfo(fileName).dir().filePath(QStringLiteral(".%1-staging-XXXXXX").arg(QFileInfo(fileName).completeBaseName())))
    {
        // The lock is taken only on a folder that was actually made.
        if (m_folder.isValid())
            m_lock = lock(m_folder.path());
    }
    // The lock is dropped here in the body, before m_folder's destructor removes the folder.
    ~StagingFolder()
    {
        if (m_lock >= 0)
            ::close(m_lock);
    }
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString errorString() const { return m_folder.errorString(); }
    // Where the main page waits while the rest goes into place.
    static QString parkedMain(const QString &folder) { return folder + QStringLiteral("-main"); }
    QString parkedMain() const { return parkedMain(path()); }

    // Removes what runs to `fileName` that were killed left beside it: their staging folders and
    // parked main pages. Those of runs under way stay.
    static void removeAbandoned(const QString &fileName)
    {
        const QFileInfo info(fileName);
        // Matches both the staging folder and its parked main page; group 1 holds "-main" when
        // present.
        const QRegularExpression staging(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(QStringLiteral(".%1-staging-").arg(info.completeBaseName()))
            + QStringLiteral("[A-Za-z0-9]{6}(-main)?")));
        const QDir folder = info.dir();
        for (const QString &name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QRegularExpressionMatch match = staging.match(name);
            if (!match.hasMatch())
                continue;
            // chopped drops "-main" (length 0 when it is absent), so the lock is always tried on
            // the staging folder itself.
            const QString path = folder.filePath(name.chopped(match.capturedLength(1)));
            // A leftover parked page whose staging folder is gone fails to open, but fails the
            // exists test too, so it is still removed.
            const int held = lock(path);
            // A folder that cannot be locked (another run's, or a file system without locks) stays.
            if (held < 0 && QFileInfo::exists(path))
                continue;
            // The folder is removed while the lock is held, so no run can start using it
            // meanwhile.
            QDir(path).removeRecursively();
            QFile::remove(parkedMain(path));
            if (held >= 0)
                ::close(held);
        }
    }

private:
    // The lock on `folder`, held until the answer is closed; -1 when it cannot be taken.
    static int lock(const QString &folder)
    {
        // O_DIRECTORY makes the open fail on anything but a folder; LOCK_NB makes flock fail at
        // once instead of waiting when another run holds it.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    QTemporaryDir m_folder;
    int m_lock = -1;
};

} // namespace

// The sub-folder names start with an underscore because they are appended to the base name:
// "report" gives "report_Files".
void HtmlGenerator::setDefaults()
{
    outputFileName.clear();
    documentName.clear();
    navFirst = QStringLiteral("First");
    navLast = QStringLiteral("Last");
    navNext = QStringLiteral("Next");
    navPrior = QStringLiteral("Prior");
    navPage0 = QStringLiteral("Select Page");
    navPageText = QStringLiteral("Page_");
    navGoPage = QStringLiteral("Load Page");
    createSubdirectory = false;
    filesSubdirectory = QStringLiteral("_Files");
    imagesSubdirectory = QStringLiteral("_Images");
}

QString HtmlGenerator::filesFolder(const QString &mainFile) const
{
    // completeBaseName keeps all but the last suffix: "report.v2.html" gives "report.v2_Files/".
    // The trailing slash lets file names be appended directly; an empty result puts everything
    // beside the main file.
    return createSubdirectory ? QFileInfo(mainFile).completeBaseName() + filesSubdirectory + QLatin1Char('/')
                              : QString();
}

QString HtmlGenerator::imagesFolder(const QString &mainFile) const
{
    return createSubdirectory ? QFileInfo(mainFile).completeBaseName() + imagesSubdirectory + QLatin1Char('/')
                              : QString();
}

QString HtmlGenerator::pagePath(int page, const QString &mainFile) const
{
    // Page 1 is the main file itself; page 3 of "report.html" is "report_Files/report_3.html".
    if (page == 1)
        return mainFile;
    return filesFolder(mainFile) + QStringLiteral("%1_%2.html").arg(QFileInfo(mainFile).completeBaseName()).arg(page);
}

QString HtmlGenerator::pageListPath(const QString &mainFile) const
{
    return filesFolder(mainFile) + QFileInfo(mainFile).completeBaseName() + QStringLiteral("_pages.js");
}

QByteArray HtmlGenerator::pageListScript(int count, const QString &mainFile) const
{
    // Each entry's file is named from the files folder, where this script stands, and made whole
    // against the script's own address, so that it leads to the same page from every page.
    QByteArray script = "(function () {\n"
                        "var list = document.getElementById(\"page\"), here = document.currentScript.src;\n[\n";
    for (int page = 1; page <= count; ++page) {
        // Encoding each entry as a JSON array writes the label and path as quoted JavaScript
        // strings, with any quotes or backslashes escaped. With "report_Files/", page 1 gives
        // ["Page_1","../report.html"] and page 2 gives ["Page_2","report_2.html"].
        script += QJsonDocument(QJsonArray{navPageText + QString::number(page),
                                           linkFrom(filesFolder(mainFile), pagePath(page, mainFile))})
                      .toJson(QJsonDocument::Compact);
        // Entries are comma-separated, with none after the last.
        script += page < count ? ",\n" : "\n";
    }
    script += "].forEach(function (p) { list.add(new Option(p[0], new URL(p[1], here).href)); });\n})();\n";
    return script;
}

QString HtmlGenerator::pageHtml(const PageDocument &pages, int page, const QString &mainFile) const
{
    const int count = int(pages.pages.size());
    // The folder the page stands in: the report's folder for page 1, the files folder for the
    // rest; every link is made from there.
    const QString here = page > 1 ? filesFolder(mainFile) : QString();
    const auto link = [&](int to) { return linkFrom(here, pagePath(to, mainFile)); };
    const QString imagePath = linkFrom(here, imagesFolder(mainFile));
    const auto navLink = [&](const QString &text, int to, bool enabled) {
        // An unavailable step is a span, greyed by the .nav span rule: on page 1 of 1, all four
        // are spans.
        return enabled ? QStringLiteral("<a href=\"%1\">%2</a>").arg(link(to).toHtmlEscaped(),
                                                                    text.toHtmlEscaped())
                       : QStringLiteral("<span>%1</span>").arg(text.toHtmlEscaped());
    };

    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
                .arg((documentName.isEmpty() ? pages.name : documentName).toHtmlEscaped());
    // Items are absolutely placed inside .page, which is relative and sized to the page, so each
    // item's inches are measured from the page's corner.
    html += QStringLiteral("<style>\nbody{background:#e0e0e0;margin:8px;}\n"
                           ".nav{margin:4px 0 8px 0;font-family:sans-serif;}\n"
                           ".nav a,.nav span{margin-right:12px;}\n"
                           ".nav span{color:#888888;}\n"
                           ".page{position:relative;background:#ffffff;overflow:hidden;"
                           "width:%1;height:%2;}\n"
                           ".page div,.page svg,.page img{position:absolute;}\n"
                           ".t{white-space:pre;overflow:hidden;display:flex;align-items:center;}\n")
                .arg(inches(pages.pageSize.width()), inches(pages.pageSize.height()));
    // Text items name their font by its index, so font f gets the class "f" followed by that
    // index.
    for (std::size_t f = 0; f < pages.fonts.size(); ++f)
        html += QStringLiteral(".f%1{%2}\n").arg(f).arg(fontCss(pages.fonts[f]));
    html += QStringLiteral("</style>\n</head>\n<body>\n<div class=\"nav\">\n");
    html += navLink(navFirst, 1, page > 1) + navLink(navPrior, page - 1, page > 1)
        + navLink(navNext, page + 1, page < count) + navLink(navLast, count, page < count);
    // The pages to choose from are written once, in a script every page loads, so that a page
    // stays the same size however many pages the report has.
    html += QStringLiteral("\n<select id=\"page\">\n<option value=\"\">%1</option>\n</select>\n"
                           "<script src=\"%2\"></script>\n")
                .arg(navPage0.toHtmlEscaped(), linkFrom(here, pageListPath(mainFile)).toHtmlEscaped());
    html += QStringLiteral("<button type=\"button\" onclick=\"var s=document."
                           "getElementById('page');if(s.value)location.href=s.value;\">%1"
                           "</button>\n</div>\n")
                .arg(navGoPage.toHtmlEscaped());

    html += QStringLiteral("<div class=\"page\">\n");
    for (const PageItem &item : pages.page(std::size_t(page - 1)).items) {
        if (const auto *text = std::get_if<PageText>(&item)) {
            // justify-content places the text across the box by its alignment; align-items in .t
            // centres it vertically.
            const QString justify = text->align == ReportAlign::Right    ? QStringLiteral("flex-end")
                                    : text->align == ReportAlign::Center ? QStringLiteral("center")
                                                                         : QStringLiteral("flex-start");
            QString style = placed(text->rect) + QStringLiteral("justify-content:") + justify
                + QLatin1Char(';');
            // -1 means no fill, leaving the page's white showing.
            if (text->fillColour != -1)
                style += QStringLiteral("background:%1;").arg(cssColour(text->fillColour, {}));
            QString shown;
            appendMarkupEscaped(shown, onOneLine(text->text));
            html += QStringLiteral("<div class=\"t f%1\" style=\"%2\">%3</div>\n")
                        .arg(text->font)
                        .arg(style, shown);
        } else if (const auto *line = std::get_if<PageLine>(&item)) {
            // The box grows by the width on every side so the stroke is not clipped; the viewBox
            // uses page units, so the line's points go in unchanged. From (100,100) to (300,100)
            // with width 5 gives left 95, top 95, width 211, height 11.
            const QRect box = QRect(line->from, line->to).normalized().adjusted(
                -line->width, -line->width, line->width, line->width);
            html += QStringLiteral("<svg style=\"%1\" viewBox=\"%2 %3 %4 %5\"><line x1=\"%6\" "
                                   "y1=\"%7\" x2=\"%8\" y2=\"%9\" ")
                        .arg(placed(box))
                        .arg(box.left())
                        .arg(box.top())
                        .arg(box.width())
                        .arg(box.height())
                        .arg(line->from.x())
                        .arg(line->from.y())
                        .arg(line->to.x())
                        .arg(line->to.y());
            html += QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"/></svg>\n")
                        .arg(cssColour(line->colour, QStringLiteral("#000000")))
                        .arg(qMax(1, line->width));
        } else if (const auto *box = std::get_if<PageBox>(&item)) {
            // border-box draws the border inside the rect, so a bordered box keeps its size.
            QString style = placed(box->rect) + QStringLiteral("box-sizing:border-box;");
            if (box->lineWidth > 0)
                style += QStringLiteral("border:%1 solid %2;")
                             .arg(inches(box->lineWidth),
                                  cssColour(box->lineColour, QStringLiteral("#000000")));
            if (box->fillColour != -1)
                style += QStringLiteral("background:%1;").arg(cssColour(box->fillColour, {}));
            html += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
        } else if (const auto *image = std::get_if<PageImage>(&item)) {
            // Images are numbered from 1 on disk, so index 0 is image1.png.
            html += QStringLiteral("<img style=\"%1\" src=\"%2image%3.png\" alt=\"\">\n")
                        .arg(placed(image->rect), imagePath.toHtmlEscaped())
                        .arg(image->image + 1);
        }
    }
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html;
}

bool HtmlGenerator::write(const PageDocument &pages, const QString &fileName, QString *errorText)
{
    const QFileInfo info(fileName);
    const QString baseName = info.completeBaseName();
    const QString mainFile = info.fileName();
    // Called before this run's StagingFolder exists, so it cannot take this run's own folder.
    StagingFolder::removeAbandoned(fileName);
    const StagingFolder staging(fileName);
    if (!staging.isValid()) {
        *errorText = QStringLiteral("%1 could not be written: %2").arg(fileName, staging.errorString());
        return false;
    }
    const QDir stage(staging.path());
    const QString filesDir = filesFolder(mainFile);
    const QString imagesDir = imagesFolder(mainFile);
    // Makes any sub-folder inside the stage first; saveWhole answers an empty reason on success.
    const auto save = [&](const QString &relative, const QByteArray &bytes) {
        if (!QFileInfo(relative).path().isEmpty())
            stage.mkpath(QFileInfo(relative).path());
        const QString reason = saveWhole(stage.filePath(relative), bytes);
        if (reason.isEmpty())
            return true;
        *errorText = QStringLiteral("%1 could not be written: %2").arg(fileName, reason);
        return false;
    };
    for (std::size_t i = 0; i < pages.images.size(); ++i) {
        const QString name = QDir(imagesDir).filePath(QStringLiteral("image%1.png").arg(i + 1));
        if (!stage.mkpath(QFileInfo(name).path()) || !pages.images[i].save(stage.filePath(name), "PNG")) {
            *errorText = QStringLiteral("%1 could not be written.").arg(name);
            return false;
        }
    }
    // Page 1 is written later and kept apart. A false answer from pageDone stops the run before
    // anything has moved, and the stage is removed along with `staging`.
    for (int page = 2; page <= int(pages.pages.size()); ++page) {
        if (!save(pagePath(page, mainFile), pageHtml(pages, page, mainFile).toUtf8()))
            return false;
        if (!pageDone(page - 1, int(pages.pages.size()))) {
            *errorText = QStringLiteral("The output was stopped.");
            return false;
        }
    }
    // With no pages, neither the script nor a main page is written.
    if (!pages.pages.empty() && !save(pageListPath(mainFile), pageListScript(int(pages.pages.size()), mainFile)))
        return false;
    const QString mainName = mainFile + QStringLiteral(".part");
    if (!pages.pages.empty() && !save(mainName, pageHtml(pages, 1, mainFile).toUtf8()))
        return false;
    // The sub-folders first, the main file last, so that it appears only once all is there.
    const QString mainPart = stage.filePath(mainName);
    const QString parked = staging.parkedMain();
    // Page 1 is taken out of the stage before the move, so it cannot appear before the pages it
    // links to.
    if (QFile::exists(mainPart) && !QFile::rename(mainPart, parked)) {
        *errorText = QStringLiteral("%1 could not be written.").arg(fileName);
        return false;
    }
    const auto stillWritingPages = [this, &pages] { stillWriting(int(pages.pages.size())); };
    // On failure moveTree has already set errorText, and the false result is returned below.
    const bool moved = moveTree(staging.path(), info.dir().path(), stillWritingPages, errorText);
    std::error_code error;
    // rename replaces any file already named fileName.
    if (moved && QFile::exists(parked))
        std::filesystem::rename(parked.toStdString(), fileName.toStdString(), error);
    // The parked page is removed whatever happened, so a failed run leaves none behind.
    QFile::remove(parked);
    if (moved && error) {
        *errorText = QStringLiteral("%1 could not be written: %2")
                         .arg(fileName, QString::fromStdString(error.message()));
        return false;
    }
    // The sub-folders are the report's own: what an earlier, longer run left there goes, so that
    // they hold this run alone. Beside the file, other files may share the names.
    if (moved && createSubdirectory) {
        removeNumberedAbove(QDir(info.dir().filePath(filesDir)), baseName + QLatin1Char('_'), QStringLiteral(".html"),
                            qsizetype(pages.pages.size()), stillWritingPages);
        removeNumberedAbove(QDir(info.dir().filePath(imagesDir)), QStringLiteral("image"), QStringLiteral(".png"),
                            qsizetype(pages.images.size()), stillWritingPages);
    }
    return moved;
}

} // namespace gig::platform
