/*
 * Tests the reading and writing of report files: round trips through save and load, refusal of
 * damaged, foreign, oversized or crafted files without overwriting them, each format limit at its
 * edge, and the listing of a folder of reports. The helpers build one sample report and derive
 * variants from it, either by editing the JSON that toJson writes (changedJson and the helpers
 * above version) or by editing the structure before toJson writes it (changedReport and those
 * below it). The tests work on relative paths in the working directory, several of them in a
 * shared REPORTS folder, and the named-pipe cases run the mkfifo tool.
 */
#include "platform/report/report_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace gig::platform;

namespace {

// One control in every band, a group with a footer total, a hidden box with a negative x and zero
// height and line width, and a fractional font size, so a round trip covers many kinds of value.
// Later tests find and replace pieces of its JSON such as the summary height of 600 and landscape
// true, so changing those values leaves their damaged copies valid and those cases fail.
ReportStructure sampleReport()
{
    ReportStructure report;
    report.type = QStringLiteral("SongListRpt");
    report.name = QStringLiteral("Songs by genre");
    report.filter = QStringLiteral("Son:Genre = 'Rock'");
    report.order = QStringLiteral("+UPPER(Son:Genre),+Son:Title");
    report.page.landscape = true;
    report.page.marginLeft = 250;
    ReportControl title;
    // The text holds characters outside ASCII, so a round trip shows whether they are kept as they
    // were.
    title.text = QStringLiteral("Song list — «all»");
    title.rect = QRect(0, 0, 7000, 300);
    title.align = ReportAlign::Center;
    title.font = ReportFont{QStringLiteral("Times"), 14.5, true, true, false, 0x0000FF};
    report.pageHeader.controls.push_back(title);
    ReportControl box;
    box.kind = ReportControlKind::Box;
    // x of -10 lies within the -100000 edge that the limits test allows.
    box.rect = QRect(-10, 20, 100, 0);
    box.fillColour = 0xE3DFE0;
    box.lineWidth = 0;
    box.visible = false;
    report.pageHeader.controls.push_back(box);
    ReportGroup group;
    group.name = QStringLiteral("Genre");
    group.breakExpression = QStringLiteral("UPPER(Son:Genre)");
    group.header.height = 300;
    ReportControl sum;
    sum.kind = ReportControlKind::Total;
    sum.total = ReportTotal::Sum;
    // The group footer's sum counts among the five controls that withControls subtracts.
    sum.text = QStringLiteral("Son:BPM");
    sum.picture = QStringLiteral("@n10.3");
    group.footer.controls.push_back(sum);
    report.groups.push_back(group);
    ReportControl field;
    field.kind = ReportControlKind::Field;
    field.name = QStringLiteral("?SON:TITLE");
    field.text = QStringLiteral("Son:Title");
    field.picture = QStringLiteral("@s40");
    report.detail.controls.push_back(field);
    ReportControl page;
    page.kind = ReportControlKind::PageCount;
    page.align = ReportAlign::Right;
    report.pageFooter.controls.push_back(page);
    report.summary.height = 600;
    return report;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The sample report's file with one change made to its JSON.
QByteArray changedJson(const std::function<void(QJsonObject &)> &change)
{
    // The bytes pass through a QJsonObject, which keeps its members in key order, so the result no
    // longer has toJson's member order.
    QJsonObject root = QJsonDocument::fromJson(ReportFile::toJson(sampleReport())).object();
    change(root);
    return QJsonDocument(root).toJson();
}

// The same with the detail's field at `x`.
QByteArray fieldAt(const QJsonValue &x)
{
    // toObject and toArray give copies, so each level is taken out, changed and assigned back,
    // from the field up to the root.
    return changedJson([&x](QJsonObject &root) {
        QJsonObject detail = root[QStringLiteral("detail")].toObject();
        QJsonArray controls = detail[QStringLiteral("controls")].toArray();
        // The detail band's only control is the "?SON:TITLE" field.
        QJsonObject field = controls[0].toObject();
        field[QStringLiteral("x")] = x;
        controls[0] = field;
        detail[QStringLiteral("controls")] = controls;
        root[QStringLiteral("detail")] = detail;
    });
}

// The same on upright Letter paper (8500 wide) with these side margins.
QByteArray sideMargins(int left, int right)
{
    // On 8500-wide paper, margins of 4000 and 4499 leave a body 1 unit wide; 4000 and 4500 leave
    // none.
    return changedJson([=](QJsonObject &root) {
        QJsonObject page = root[QStringLiteral("page")].toObject();
        page[QStringLiteral("landscape")] = false;
        page[QStringLiteral("marginLeft")] = left;
        page[QStringLiteral("marginRight")] = right;
        root[QStringLiteral("page")] = page;
    });
}

// Any JSON value can stand as the version, so zero and fractions can be tried as well.
QByteArray version(const QJsonValue &number)
{
    return changedJson([&number](QJsonObject &root) { root[QStringLiteral("version")] = number; });
}

// The sample report's file with one change made to the report.
QByteArray changedReport(const std::function<void(ReportStructure &)> &change)
{
    // toJson writes the report as it is given, so the limits that only reading checks can be taken
    // past their edge this way.
    ReportStructure report = sampleReport();
    change(report);
    return ReportFile::toJson(report);
}

QByteArray withPicture(const QString &picture)
{
    return changedReport([&](ReportStructure &report) { report.detail.controls[0].picture = picture; });
}

QByteArray withText(int length)
{
    return changedReport([=](ReportStructure &report) { report.detail.controls[0].text = QString(length, u'x'); });
}

QByteArray withName(int length)
{
    return changedReport([=](ReportStructure &report) { report.name = QString(length, u'n'); });
}

QByteArray withGroups(int count)
{
    // Added groups are default-constructed; the sample's Genre group stays first, which
    // withControls relies on.
    return changedReport([=](ReportStructure &report) { report.groups.resize(std::size_t(count)); });
}

QByteArray withControls(int count)
{
    return changedReport([=](ReportStructure &report) {
        // The other bands hold 5 controls (2 in the page header, 1 each in the detail, page footer
        // and group footer), so for a count of 1000 the summary gets 995 and the report 1000 in
        // all; count must be at least 5.
        report.summary.controls.resize(std::size_t(count) - report.pageHeader.controls.size() - report.detail.controls.size()
                                       - report.pageFooter.controls.size() - report.groups[0].footer.controls.size());
    });
}

} // namespace

// Loading what was saved must give an equal structure, and a second save over a readable report
// must replace it.
TEST(ReportFile, SavedReportLoadsBackUnchanged)
{
    const ReportStructure report = sampleReport();
    QString error;
    ASSERT_TRUE(ReportFile::save(QStringLiteral("songs.json"), report, &error)) << error.toStdString();
    ReportStructure loaded;
    ASSERT_TRUE(ReportFile::load(QStringLiteral("songs.json"), &loaded, &error)) << error.toStdString();
    EXPECT_EQ(loaded, report);
    // Saving over a readable report replaces it.
    ReportStructure changed = report;
    changed.name = QStringLiteral("Renamed");
    ASSERT_TRUE(ReportFile::save(QStringLiteral("songs.json"), changed, &error));
    ASSERT_TRUE(ReportFile::load(QStringLiteral("songs.json"), &loaded, &error));
    EXPECT_EQ(loaded.name, QStringLiteral("Renamed"));
}

TEST(ReportFile, DamagedOrForeignFilesAreRefusedAndNeverOverwritten)
{
    // The replacements below match the layout toJson writes, with a space after each colon; a
    // pattern not found would leave the bytes valid.
    const QByteArray valid = ReportFile::toJson(sampleReport());
    QByteArray newer = valid;
    newer.replace("\"version\": 1", "\"version\": 2");
    QByteArray badKind = valid;
    badKind.replace("\"kind\": \"field\"", "\"kind\": \"sparkle\"");
    QByteArray badNumber = valid;
    badNumber.replace("\"height\": 600", "\"height\": -5");
    QByteArray badType = valid;
    badType.replace("\"landscape\": true", "\"landscape\": \"yes\"");
    const struct {
        const char *what;
        QByteArray bytes;
        const char *errorHas;
    } cases[] = {
        {"cut short", valid.left(valid.size() / 2), "not a report file"},
        {"binary", QByteArray("\x00\xff\x10garbage", 10), "not a report file"},
        {"other JSON", "{\"hello\": 1}", "not a report file"},
        {"a list", "[1,2,3]", "not a report file"},
        {"newer version", newer, "version 2"},
        {"unknown control kind", badKind, "sparkle"},
        {"out of range", badNumber, "summary.height"},
        {"wrong type", badType, "page.landscape"},
    };
    // Every case is written raw to the same path, then both a load and a save must fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QStringLiteral("damaged.json");
        writeAll(path, c.bytes);
        ReportStructure report;
        QString error;
        EXPECT_FALSE(ReportFile::load(path, &report, &error));
        // The error names the reason: the version found, the unknown kind, or the path of the bad
        // member.
        EXPECT_TRUE(error.contains(QLatin1String(c.errorHas))) << error.toStdString();
        // Saving a valid report must still be refused while the file in place does not read as a
        // report.
        EXPECT_FALSE(ReportFile::save(path, sampleReport(), &error));
        // The file keeps exactly the bytes written, so the refused save did not touch it.
        EXPECT_EQ(readAll(path), c.bytes);
    }
}

TEST(ReportFile, NamesTooLongAreRefusedNotCut)
{
    ReportStructure report = sampleReport();
    QString error;
    // A name of exactly MaxNameLength characters saves; one character more must not.
    report.name = QString(ReportFile::MaxNameLength, QLatin1Char('n'));
    EXPECT_TRUE(ReportFile::save(QStringLiteral("a.json"), report, &error));
    report.name += QLatin1Char('n');
    EXPECT_FALSE(ReportFile::save(QStringLiteral("b.json"), report, &error));
    // The refusal comes before any file is made.
    EXPECT_FALSE(QFile::exists(QStringLiteral("b.json")));
    report.name = QStringLiteral("ok");
    // 300 characters plus ".json" makes a file name of 305.
    const QString longFile = QString(300, QLatin1Char('f')) + QStringLiteral(".json");
    EXPECT_FALSE(ReportFile::save(longFile, report, &error));
    EXPECT_FALSE(ReportFile::save(QStringLiteral("no-extension"), report, &error));
}

TEST(ReportFile, ListingShowsEveryReportFileAndMarksUnreadableOnes)
{
    // mkdir's result is ignored, so an existing folder is fine; the entry count below assumes
    // REPORTS holds only the files written here.
    QDir().mkdir(QStringLiteral("REPORTS"));
    ReportStructure report = sampleReport();
    ASSERT_TRUE(ReportFile::save(QStringLiteral("REPORTS/b.json"), report, nullptr));
    report.type = QStringLiteral("GigdateRpts");
    report.name = QStringLiteral("Gigs");
    ASSERT_TRUE(ReportFile::save(QStringLiteral("REPORTS/a.json"), report, nullptr));
    writeAll(QStringLiteral("REPORTS/c.json"), "{broken");
    // Only files ending in .json are listed, so this one must not appear.
    writeAll(QStringLiteral("REPORTS/printers.ini"), "[a.json]\nPrinter=x\n");

    // Entries come sorted by file name, so a.json is first although it was saved second.
    const std::vector<ReportFileEntry> entries = listReportFiles(QStringLiteral("REPORTS"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].fileName, QStringLiteral("a.json"));
    EXPECT_EQ(entries[0].type, QStringLiteral("GigdateRpts"));
    EXPECT_EQ(entries[0].name, QStringLiteral("Gigs"));
    EXPECT_TRUE(entries[0].readable);
    EXPECT_EQ(entries[1].type, QStringLiteral("SongListRpt"));
    EXPECT_FALSE(entries[2].readable);
    // An unreadable file is listed under its file name, with the reason in errorText.
    EXPECT_EQ(entries[2].name, QStringLiteral("c.json"));
    EXPECT_FALSE(entries[2].errorText.isEmpty());
    // A folder that does not exist gives an empty listing, not an error.
    EXPECT_TRUE(listReportFiles(QStringLiteral("missing")).empty());
}

// Each limit of the format is taken up to its edge and refused one step past it.
TEST(ReportFile, LimitsAreKeptToTheirEdge)
{
    const struct {
        const char *what;
        QByteArray bytes;
        const char *errorHas; // nullptr: read
    } cases[] = {
        {"version 1", version(1), nullptr},
        {"version 0", version(0), "no valid format version"},
        {"version 1.5", version(1.5), "no valid format version"},
        {"x 10", fieldAt(10), nullptr},
        {"x 10.5", fieldAt(10.5), "detail.controls[0].x: a whole number expected"},
        {"x at the far edge", fieldAt(100000), nullptr},
        {"x past it", fieldAt(100001), "detail.controls[0].x"},
        {"x at the near edge", fieldAt(-100000), nullptr},
        {"a body one unit wide", sideMargins(4000, 4499), nullptr},
        {"margins leaving no room", sideMargins(4000, 4500), "the margins leave no room"},
        {"a picture 255 wide", withPicture(QStringLiteral("@s255")), nullptr},
        {"a picture 256 wide", withPicture(QStringLiteral("@n256.2")), "detail.controls[0].picture: a picture at most 255"},
        {"a control's text at its longest", withText(ReportFile::MaxControlTextLength), nullptr},
        {"a control's text longer", withText(ReportFile::MaxControlTextLength + 1), "detail.controls[0].text: a text of at most 4096"},
        {"a title at the longest read", withName(ReportFile::MaxTextLength), nullptr},
        {"a title longer", withName(ReportFile::MaxTextLength + 1), "name: a text of at most 1024"},
        {"groups at most", withGroups(ReportFile::MaxGroups), nullptr},
        {"a group more", withGroups(ReportFile::MaxGroups + 1), "groups: at most 16 groups"},
        {"controls at most", withControls(ReportFile::MaxControls), nullptr},
        {"a control more", withControls(ReportFile::MaxControls + 1), "at most 1000 controls"},
    };
    // Each case goes through fromJson in memory, so no file size or file kind check takes part.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ReportStructure report;
        QString error;
        const bool read = ReportFile::fromJson(c.bytes, &report, &error);
        // The error is streamed only to show why a case failed.
        EXPECT_EQ(read, c.errorHas == nullptr) << error.toStdString();
        if (c.errorHas) {
            EXPECT_TRUE(error.contains(QLatin1String(c.errorHas))) << error.toStdString();
        }
    }

    // A report file's name is a name and the extension: the extension alone is no name.
    QString error;
    // A name before the extension is needed: ".json" alone is refused and nothing is created.
    EXPECT_TRUE(ReportFile::save(QStringLiteral("a.json"), sampleReport(), &error)) << error.toStdString();
    EXPECT_FALSE(ReportFile::save(QStringLiteral(".json"), sampleReport(), &error));
    EXPECT_FALSE(QFile::exists(QStringLiteral(".json")));
}

// A report is saved only as large as reading takes one: up to the largest file read it is saved
// and reads back; a character more, within every other limit, is refused with the reason, and
// the file saved before stays as it was.
TEST(ReportFile, AReportLargerThanAFileThatIsReadIsNotSavedAndTheOlderFileStays)
{
    // 380 controls of 2000 characters start the report below the file size limit; the loop then
    // pads them up to it.
    ReportStructure report = sampleReport();
    ReportControl filler;
    filler.text = QString(2000, u'x');
    report.summary.controls.assign(380, filler);
    // Each 'x' needs no escape and is one byte in UTF-8, so each character added grows toJson's
    // output by one byte and the gap closes exactly.
    qint64 gap = ReportFile::MaxFileBytes - ReportFile::toJson(report).size();
    ASSERT_GE(gap, 0);
    for (ReportControl &control : report.summary.controls) {
        // No text is taken past MaxControlTextLength; whatever does not fit goes on to the next
        // control.
        const qint64 more = std::min<qint64>(gap, ReportFile::MaxControlTextLength - control.text.size());
        control.text += QString(more, u'x');
        gap -= more;
    }
    // If MaxFileBytes were more than the 380 padded texts can fill, this fails and nothing below
    // is tested.
    ASSERT_EQ(ReportFile::toJson(report).size(), ReportFile::MaxFileBytes);
    QString error;
    ASSERT_TRUE(ReportFile::save(QStringLiteral("big.json"), report, &error)) << error.toStdString();
    ReportStructure loaded;
    ASSERT_TRUE(ReportFile::load(QStringLiteral("big.json"), &loaded, &error)) << error.toStdString();
    EXPECT_EQ(loaded, report);

    const QByteArray saved = readAll(QStringLiteral("big.json"));
    // One character added to the short detail text makes the file one byte too large while every
    // other limit still holds.
    report.detail.controls[0].text += u'x';
    EXPECT_FALSE(ReportFile::save(QStringLiteral("big.json"), report, &error));
    EXPECT_TRUE(error.contains(QLatin1String("too large"))) << error.toStdString();
    EXPECT_EQ(readAll(QStringLiteral("big.json")), saved);
    // A new path gets no file either, so the size check comes before writing.
    EXPECT_FALSE(ReportFile::save(QStringLiteral("other.json"), report, &error));
    EXPECT_FALSE(QFile::exists(QStringLiteral("other.json")));
}

// Files made to take the program's memory or time are refused with the reason, and neither
// read whole nor waited on: a picture of a thousand billion characters, a text control of five
// million, a title of ten megabytes, an image or a report that is a named pipe.
TEST(ReportFile, CraftedFilesAreRefusedWithTheReasonWithoutBeingWaitedOn)
{
    QDir().mkdir(QStringLiteral("REPORTS"));
    // The picture's width is taken from its picture string, far past 255.
    writeAll(QStringLiteral("REPORTS/picture.json"), withPicture(QStringLiteral("@n999999999999.99999")));
    writeAll(QStringLiteral("REPORTS/text.json"), withText(5'000'000));
    writeAll(QStringLiteral("REPORTS/title.json"), withName(10 * 1024 * 1024));
    // mkfifo fails if the path exists; opening a named pipe for reading blocks until a writer
    // comes, so load must refuse it before opening it.
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {QStringLiteral("REPORTS/pipe.json")}), 0);
    const struct {
        const char *file;
        const char *errorHas;
    } cases[] = {
        {"picture.json", "detail.controls[0].picture: a picture at most 255 characters wide expected"},
        {"text.json", "the file is too large to be a report"},
        {"title.json", "the file is too large to be a report"},
        {"pipe.json", "not a file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ReportStructure report;
        QString error;
        EXPECT_FALSE(ReportFile::load(QStringLiteral("REPORTS/") + QLatin1String(c.file), &report, &error));
        // The whole message is compared: a file too large has no member path in its reason, and
        // the picture has its own.
        EXPECT_EQ(error, QLatin1String(c.errorHas));
    }
    // Within the size a report may have, a text too long is refused as such.
    QString error;
    ReportStructure report;
    // 500000 characters stay under the file size limit, so the text's own limit is the reason;
    // endsWith skips the path in front.
    EXPECT_FALSE(ReportFile::fromJson(withText(500'000), &report, &error));
    EXPECT_TRUE(error.endsWith(QLatin1String("text: a text of at most 4096 characters expected"))) << error.toStdString();

    // The listing tells the files too large from their size alone; the picture is found when
    // the report is run. A named pipe is no file to list.
    QStringList listed;
    // The pipe is left out and picture.json lists as readable, since the listing reads only each
    // file's head.
    for (const ReportFileEntry &entry : listReportFiles(QStringLiteral("REPORTS")))
        listed << entry.fileName + (entry.readable ? QString() : QStringLiteral(": ") + entry.errorText);
    EXPECT_EQ(listed, QStringList({"picture.json", "text.json: the file is too large to be a report",
                                   "title.json: the file is too large to be a report"}));
}

// A listing knows a file by the members at its head; only a file written before they came
// first is read whole, and a file too large is not read at all.
TEST(ReportFile, ListingReadsEachFileFromItsHead)
{
    QDir().mkdir(QStringLiteral("REPORTS"));
    QByteArray damagedBody = ReportFile::toJson(sampleReport());
    damagedBody.replace("\"kind\": \"field\"", "\"kind\": \"sparkle\"");
    writeAll(QStringLiteral("REPORTS/a-damaged-body.json"), damagedBody);
    // Rewritten through QJsonDocument, the members come in key order, so the listing must read
    // this file whole to find its type and name.
    writeAll(QStringLiteral("REPORTS/b-older-layout.json"), QJsonDocument::fromJson(ReportFile::toJson(sampleReport())).toJson());
    // 20000 characters stay under the file size, so the listing refuses it by the name's own
    // limit.
    writeAll(QStringLiteral("REPORTS/c-long-title.json"), withName(20'000));
    const std::vector<ReportFileEntry> entries = listReportFiles(QStringLiteral("REPORTS"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[0].readable); // the damage is found when it is run
    EXPECT_EQ(entries[0].name, QStringLiteral("Songs by genre"));
    EXPECT_TRUE(entries[1].readable);
    EXPECT_EQ(entries[1].type, QStringLiteral("SongListRpt"));
    EXPECT_EQ(entries[1].name, QStringLiteral("Songs by genre"));
    EXPECT_FALSE(entries[2].readable);
    EXPECT_EQ(entries[2].errorText, QStringLiteral("name: a text of at most 1024 characters expected"));
    ReportStructure report;
    QString error;
    // Loading reads the whole file and finds the damage that the listing passed over.
    EXPECT_FALSE(ReportFile::load(QStringLiteral("REPORTS/a-damaged-body.json"), &report, &error));
    EXPECT_TRUE(error.contains(QLatin1String("sparkle")));
}
