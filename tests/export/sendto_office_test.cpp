/*
 * Drives the Excel and Word exporters end to end, the way the Send To dialog does, and checks the
 * files and clipboard text they leave behind. Each test builds a song list and its queue, runs
 * runExport, and reads parts of the written package back through packagePart, cellXml, cellStyle
 * and fontOf. The SendToOffice fixture swaps in a recording presenter before each test, so any
 * message an export shows can be asserted on instead of popping up. Files are written by bare
 * name, so every test's paths resolve against the same working directory and later tests may
 * overwrite earlier files.
 */
#include "export/sendto_excel.h"
#include "export/sendto_file.h"
#include "export/sendto_word.h"

#include "package_part.h"
#include "workbook_parts.h"

#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

using namespace gig::system;
using gig::platform::ListFormat;
using gig::platform::ListQueue;
using gig::platform::QueueRow;
using gig::platform::Value;
using gig::test::cellStyle;
using gig::test::cellXml;
using gig::test::kFirstSheet;
using gig::test::packagePart;

namespace {

const QString kDocument = QStringLiteral("word/document.xml");

// A song list: title, a fee in dollars, the date, and a note; the fee and date under the
// group heading "Details".
const char16_t kSongFormat[] = u"120L(2)|M~Title~@s40@[60R(2)|M~Fee~@n$10.2@52L(2)|M~Date~@d17@]~Details~"
                               u"100L(2)|M~Note~@s40@";

// Callers pass another format to change the columns; the font and the black-on-white colours stay
// fixed, so a cell only gets its own colour if the exporter invents one.
ListBoxProperties songList(const char16_t *format = kSongFormat)
{
    ListBoxProperties list;
    list.control = 1;
    list.format = ListFormat::parse(format);
    list.fontName = QStringLiteral("DejaVu Sans");
    list.fontSize = 9;
    list.fontStyle = 400;
    list.fontColorFg = 0;
    list.fontColorBg = 0xFFFFFF;
    return list;
}

// The fee is scaled by two decimals, so feeCents 125000 becomes 1250.00 and -4200 becomes -42.00.
QueueRow songRow(const QString &title, qint64 feeCents, qint64 date, const QString &note)
{
    QueueRow row;
    row.fields = {Value(title), Value(gig::platform::Decimal::fromScaled(feeCents, 2)), Value(date), Value(note)};
    return row;
}

// Three records, each aimed at one rule: a note that starts with "=" must stay text, a note of
// "-42" must become a number, and the last row's ampersand and angle brackets must be escaped
// while "555-1234" stays text; its date of 0 is left for the exporter to show.
ListQueue songs()
{
    const qint64 christmas = gig::platform::dateSerial(2020, 12, 25);
    return {songRow(QStringLiteral("Blue Moon"), 125000, christmas, QStringLiteral("=SUM(A1)")),
            songRow(QStringLiteral("Misty"), -4200, christmas + 1, QStringLiteral("-42")),
            songRow(QStringLiteral("Tom & Jerry <live>"), 0, 0, QStringLiteral("555-1234"))};
}

// Runs one export the way the Send To dialog does, without its progress window.
void runExport(SendToBase &exporter, ListQueue queue, const QString &fileName, const SendToOptions &options = {},
               const ListBoxProperties &list = songList())
{
    // The queue is taken by value, so the rows wrap this call's own copy and the caller's queue is
    // never touched.
    QueueRows rows(queue);
    SendToFile driver;
    // A nonzero result from init means the export was refused (such as a missing template), and
    // then no record is written at all.
    if (driver.init(exporter, fileName, rows, list, 0, options) == 0) {
        qint64 done = 0;
        int progress = 0;
        // next returns 0 while a record is ready; setDetail writes that record, so the number of
        // loop turns equals the number of records.
        while (driver.next(done, progress, nullptr, nullptr) == 0)
            exporter.setDetail();
    }
    // kill runs whether or not init succeeded, so a refused export still releases the driver.
    driver.kill();
}

// Every test runs against a fresh presenter, so messages from an earlier test never leak into this
// one's checks.
class SendToOffice : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_recorder = std::make_shared<gig::platform::RecordingPresenter>();
        // From here until the next SetUp, messages raised by the exporters go to the recorder
        // instead of a dialog.
        gig::platform::appErrors().setPresenter(m_recorder);
    }
    // Each message is rendered as "title: text", which is the form the expected strings in the
    // tests are written in.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto &message : m_recorder->shown())
            texts << message.title + QStringLiteral(": ") + message.text;
        return texts;
    }
    std::shared_ptr<gig::platform::RecordingPresenter> m_recorder;
};

} // namespace

// A start cell of C3 shifts the whole grid two columns right and two rows down, so the headings
// sit in rows 3 and 4 and the three records in rows 5 to 7.
TEST_F(SendToOffice, ExcelPlacesTheGridAtTheStartCellWithTypedValuesMergesAndFills)
{
    SendToExcel excel;
    SendToOptions options;
    options.startColumn = QStringLiteral("c");
    options.startRow = 3;
    runExport(excel, songs(), QStringLiteral("songs"), options);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    // "songs" has no extension, so the exporter adds ".xlsx" and stores the absolute path it
    // wrote.
    EXPECT_EQ(excel.fileName, QFileInfo(QStringLiteral("songs.xlsx")).absoluteFilePath());

    const QByteArray sheet = packagePart(QStringLiteral("songs.xlsx"), kFirstSheet);
    ASSERT_FALSE(sheet.isEmpty());
    // Row 3: Title, the group heading merged over its two columns, Note; row 4: Fee and Date.
    EXPECT_TRUE(cellXml(sheet, u"C3"_qs).contains(u">Title<"));
    EXPECT_TRUE(cellXml(sheet, u"D3"_qs).contains(u">Details<"));
    // The group heading "Details" spans Fee and Date, which land in D and E, so the merge covers
    // D3:E3.
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"D3:E3\"/>"));
    EXPECT_TRUE(cellXml(sheet, u"F3"_qs).contains(u">Note<"));
    EXPECT_TRUE(cellXml(sheet, u"D4"_qs).contains(u">Fee<"));
    EXPECT_TRUE(cellXml(sheet, u"E4"_qs).contains(u">Date<"));
    // Records from row 5: numbers as numbers, formulas and dates as text, a plain negative a number.
    EXPECT_TRUE(cellXml(sheet, u"C5"_qs).contains(u">Blue Moon<"));
    EXPECT_TRUE(cellXml(sheet, u"D5"_qs).contains(u"<v>1250</v>"));
    EXPECT_TRUE(cellXml(sheet, u"E5"_qs).contains(u">12/25/2020<"));
    EXPECT_TRUE(cellXml(sheet, u"F5"_qs).contains(u"<t>=SUM(A1)</t>"));
    // The fee -42.00 and the note "-42" both come out as a plain number, while "555-1234" in F7
    // stays text.
    EXPECT_TRUE(cellXml(sheet, u"D6"_qs).contains(u"<v>-42</v>"));
    EXPECT_TRUE(cellXml(sheet, u"F6"_qs).contains(u"<v>-42</v>"));
    EXPECT_TRUE(cellXml(sheet, u"C7"_qs).contains(u">Tom &amp; Jerry &lt;live&gt;<"));
    EXPECT_TRUE(cellXml(sheet, u"F7"_qs).contains(u">555-1234<"));
    // Only three records exist, so row 8 must be empty.
    EXPECT_TRUE(cellXml(sheet, u"C8"_qs).isEmpty());
    // Widths: a quarter of the list's; both heading rows shaded alike, the records not.
    EXPECT_TRUE(sheet.contains("<col min=\"3\" max=\"3\" width=\"30.7"));
    EXPECT_NE(cellStyle(sheet, u"C3"_qs), 0);
    // F4 is the blank cell under Note in the second heading row; it must carry the heading style,
    // not be left unstyled.
    EXPECT_EQ(cellStyle(sheet, u"F4"_qs), cellStyle(sheet, u"C3"_qs)) << "an empty heading cell is shaded too";
    EXPECT_EQ(cellStyle(sheet, u"D4"_qs), cellStyle(sheet, u"C3"_qs));
    EXPECT_NE(cellStyle(sheet, u"C5"_qs), cellStyle(sheet, u"C3"_qs));
    const QByteArray styles = packagePart(QStringLiteral("songs.xlsx"), QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("FFE1E1E1"));
    EXPECT_TRUE(styles.contains("DejaVu Sans"));
}

// Each case installs its own presenter so the message count is per case: "c" and "3" both mean
// column C, an empty box quietly means A, and anything else falls back to A with one complaint.
TEST_F(SendToOffice, ExcelStartColumnIsLettersOrANumberAndAnythingElseIsColumnA)
{
    const struct {
        const char *given;
        const char *cell;
        bool complains;
    } cases[] = {{"c", "C1", false}, {"3", "C1", false}, {"", "A1", false}, {"A1", "A1", true}, {"b-", "A1", true}};
    for (const auto &c : cases) {
        m_recorder = std::make_shared<gig::platform::RecordingPresenter>();
        gig::platform::appErrors().setPresenter(m_recorder);
        SendToExcel excel;
        SendToOptions options;
        options.startColumn = QString::fromLatin1(c.given);
        runExport(excel, songs(), QStringLiteral("start.xlsx"), options);
        const QByteArray sheet = packagePart(QStringLiteral("start.xlsx"), kFirstSheet);
        EXPECT_TRUE(cellXml(sheet, QString::fromLatin1(c.cell)).contains(u">Title<")) << c.given;
        if (c.complains) {
            ASSERT_EQ(messages().size(), 1) << c.given;
            EXPECT_EQ(messages().front(), QStringLiteral("Send To: The provided Start Column (%1) was invalid and has "
                                                         "been reset to column A.")
                                              .arg(QString::fromLatin1(c.given)));
        } else {
            EXPECT_TRUE(messages().isEmpty()) << c.given;
        }
    }
}

// With preserveDateData set, the date is stored as a numeric serial with a date number format
// instead of the text "12/25/2020" seen in the default export.
TEST_F(SendToOffice, ExcelWritesRealDatesOnlyWhenAsked)
{
    SendToExcel excel;
    excel.preserveDateData = true;
    runExport(excel, songs(), QStringLiteral("dates.xlsx"));
    const QByteArray sheet = packagePart(QStringLiteral("dates.xlsx"), kFirstSheet);
    EXPECT_TRUE(cellXml(sheet, u"C3"_qs).contains(u"<v>44190</v>")) << cellXml(sheet, u"C3"_qs).toStdString();
    EXPECT_TRUE(packagePart(QStringLiteral("dates.xlsx"), QStringLiteral("xl/styles.xml")).contains("m/d/yyyy"));
}

// Only a ".xls" extension is swapped for ".xlsx" and any case of ".xlsx" is kept; every other
// extension, including ".xlsm", gets ".xlsx" appended, and a trailing dot is dropped.
TEST_F(SendToOffice, ExcelNamesTheFileItWrites)
{
    const struct {
        const char *given;
        const char *written;
    } cases[] = {{"Songs", "Songs.xlsx"}, {"Songs.", "Songs.xlsx"}, {"old.xls", "old.xlsx"},
                 {"new.XLSX", "new.XLSX"}, {"list.csv", "list.csv.xlsx"}, {"plain.xlsm", "plain.xlsm.xlsx"}};
    for (const auto &c : cases) {
        SendToExcel excel;
        runExport(excel, songs(), QString::fromLatin1(c.given));
        EXPECT_EQ(excel.fileName, QFileInfo(QString::fromLatin1(c.written)).absoluteFilePath()) << c.given;
        EXPECT_FALSE(packagePart(QString::fromLatin1(c.written), kFirstSheet).isEmpty()) << c.given;
    }
    // Replacing ".xls" means no file of the old name is ever created.
    EXPECT_FALSE(QFile::exists(QStringLiteral("old.xls")));
}

// The first export makes book.xlsx with the list at A1; its own scope ends before the second
// export reopens the same file as both template and target.
TEST_F(SendToOffice, ExcelSavesIntoItsTemplateWhenTheNamesAreTheSame)
{
    {
        SendToExcel first;
        runExport(first, songs(), QStringLiteral("book.xlsx"));
    }
    const QString book = QFileInfo(QStringLiteral("book.xlsx")).absoluteFilePath();
    SendToExcel excel;
    SendToOptions options;
    options.templateFile = book;
    options.startColumn = QStringLiteral("H");
    runExport(excel, songs(), book, options);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    const QByteArray sheet = packagePart(book, kFirstSheet);
    // Starting the second list at column H leaves the first list's cells at A1 intact, proving the
    // template was loaded and not rebuilt.
    EXPECT_TRUE(cellXml(sheet, u"A1"_qs).contains(u">Title<")) << "the template's own cells stay";
    EXPECT_TRUE(cellXml(sheet, u"H1"_qs).contains(u">Title<"));
}

TEST_F(SendToOffice, ExcelIntoATwoSheetTemplateKeepsItsOtherSheetItsTitleAndItsFormula)
{
    // Saved into the template itself (the same name), and as a new file made from it.
    for (const char *target : {"report.xlsx", "songs"}) {
        gig::test::makeTwoSheetTemplate(QStringLiteral("report.xlsx"));
        // The second sheet, the title's font and the title cell are read before the export so they
        // can be compared byte for byte afterwards.
        const QByteArray notes = packagePart(QStringLiteral("report.xlsx"), QStringLiteral("xl/worksheets/sheet2.xml"));
        const QString titleFont = gig::test::fontOf(QStringLiteral("report.xlsx"), QStringLiteral("A1"));
        const QString titleCell = cellXml(packagePart(QStringLiteral("report.xlsx"), kFirstSheet), u"A1"_qs);
        SendToExcel excel;
        SendToOptions options;
        options.templateFile = QStringLiteral("report.xlsx");
        options.startRow = 4;
        runExport(excel, songs(), QString::fromLatin1(target), options);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
        const QString book = excel.fileName;
        // Saving to "songs" from a template still names the file songs.xlsx, while the template's
        // own name is kept when it is the target.
        EXPECT_TRUE(book.endsWith(target == std::string("songs") ? u"songs.xlsx"_qs : u"report.xlsx"_qs)) << book.toStdString();

        const QByteArray workbook = packagePart(book, QStringLiteral("xl/workbook.xml"));
        EXPECT_TRUE(workbook.contains("<sheet name=\"Report\"") && workbook.contains("<sheet name=\"Notes\"")) << target;
        EXPECT_EQ(packagePart(book, QStringLiteral("xl/worksheets/sheet2.xml")), notes) << target;
        const QByteArray sheet = packagePart(book, kFirstSheet);
        EXPECT_EQ(gig::test::fontOf(book, QStringLiteral("A1")), titleFont) << "the bold red title";
        EXPECT_EQ(cellXml(sheet, u"A1"_qs), titleCell);
        // The template's formula and merges must survive next to the list, which starts at row 4
        // with its two heading rows, so records begin at row 6.
        EXPECT_TRUE(cellXml(sheet, u"F2"_qs).contains(u"<f>SUM(B5:B9)</f>"));
        EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:D1\"/>") && sheet.contains("<mergeCell ref=\"B4:C4\"/>"));
        // The list from row 4: its headings shaded, its records below.
        EXPECT_TRUE(cellXml(sheet, u"A4"_qs).contains(u">Title<"));
        EXPECT_TRUE(cellXml(sheet, u"A6"_qs).contains(u">Blue Moon<"));
        EXPECT_TRUE(cellXml(sheet, u"B6"_qs).contains(u"<v>1250</v>"));
        EXPECT_TRUE(gig::test::fontOf(book, QStringLiteral("A6")).contains(u"DejaVu Sans"));
        // The heading cell's style entry is looked up by its index in cellXfs to prove the list's
        // shading was added as a real fill.
        const QString heading = gig::test::styleEntry(packagePart(book, QStringLiteral("xl/styles.xml")), u"cellXfs"_qs,
                                                      u"xf"_qs, cellStyle(sheet, u"A4"_qs));
        EXPECT_TRUE(heading.contains(u"applyFill=\"1\"")) << heading.toStdString();
    }
}

// A macro template only keeps its macros when the target is named ".xlsm"; a target without an
// extension gets ".xlsx" and loses them, and neither output is marked as a template.
TEST_F(SendToOffice, ExcelFromAMacroTemplateKeepsTheMacrosOnlyInAMacroWorkbook)
{
    const struct {
        const char *given, *written;
        bool macros;
    } cases[] = {{"gigs", "gigs.xlsx", false}, {"gigs.xlsm", "gigs.xlsm", true}};
    for (const auto &c : cases) {
        // The template is rebuilt on each pass so the second case does not read the first case's
        // output.
        ASSERT_TRUE(gig::test::makeMacroTemplate(QStringLiteral("band.xltm")));
        SendToExcel excel;
        SendToOptions options;
        options.templateFile = QStringLiteral("band.xltm");
        options.startRow = 4;
        runExport(excel, songs(), QString::fromLatin1(c.given), options);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
        EXPECT_EQ(excel.fileName, QFileInfo(QString::fromLatin1(c.written)).absoluteFilePath()) << c.given;
        const QByteArray types = packagePart(excel.fileName, QStringLiteral("\\[Content_Types\\].xml"));
        EXPECT_EQ(types.contains("macroEnabled.main+xml"), c.macros) << c.given;
        EXPECT_FALSE(types.contains("template")) << c.given;
        EXPECT_EQ(!packagePart(excel.fileName, QStringLiteral("xl/vbaProject.bin")).isEmpty(), c.macros) << c.given;
        EXPECT_TRUE(cellXml(packagePart(excel.fileName, kFirstSheet), u"A6"_qs).contains(u">Blue Moon<")) << c.given;
    }
}

// The message names the template by the path as given, not an absolute one, and no output file is
// created when the template cannot be opened.
TEST_F(SendToOffice, ExcelNamesAMissingTemplateAsTheTemplate)
{
    SendToExcel excel;
    SendToOptions options;
    options.templateFile = QStringLiteral("gone/report.xlsx");
    runExport(excel, songs(), QStringLiteral("songs"), options);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().front(), QStringLiteral("Send To: Unable to open the template (gone/report.xlsx).\nThere is no file of "
                                                 "that name.\nChoose another template in the Send To window, or clear its "
                                                 "Template box."));
    EXPECT_FALSE(QFile::exists(QStringLiteral("songs.xlsx")));
}

// On the clipboard the grid is tab-separated text: blank cells fill the slots the group heading
// and the second heading row leave empty, the fee keeps its display picture, and a formula-looking
// note is quoted.
TEST_F(SendToOffice, ExcelCopiesToTheClipboardWithoutWritingAFile)
{
    SendToExcel excel;
    SendToOptions options;
    options.toClipboard = true;
    runExport(excel, songs(), QStringLiteral("clip.xlsx"), options);
    EXPECT_FALSE(QFile::exists(QStringLiteral("clip.xlsx")));
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Title\tDetails\t\tNote\n\tFee\tDate\t\nBlue Moon\t$1,250.00\t12/25/2020\t\"=SUM(A1)\"\n")))
        << text.toStdString();
}

// A leading apostrophe is written as part of the text, both in the sheet and on the clipboard,
// rather than being treated as a marker and dropped.
TEST_F(SendToOffice, ExcelKeepsATextsLeadingApostropheInTheFileAndOnTheClipboard)
{
    const qint64 day = gig::platform::dateSerial(2026, 3, 1);
    const ListQueue queue{songRow(QStringLiteral("'Round Midnight"), 9900, day, QStringLiteral("'62 version"))};
    SendToExcel excel;
    runExport(excel, queue, QStringLiteral("monk.xlsx"));
    const QByteArray sheet = packagePart(QStringLiteral("monk.xlsx"), kFirstSheet);
    EXPECT_TRUE(cellXml(sheet, u"A3"_qs).contains(u">'Round Midnight<")) << cellXml(sheet, u"A3"_qs).toStdString();
    EXPECT_TRUE(cellXml(sheet, u"D3"_qs).contains(u">'62 version<")) << cellXml(sheet, u"D3"_qs).toStdString();

    SendToExcel copy;
    SendToOptions options;
    options.toClipboard = true;
    runExport(copy, queue, QStringLiteral("monk.xlsx"), options);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(u"\n'Round Midnight\t$99.00\t3/1/2026\t'62 version\n"))
        << QGuiApplication::clipboard()->text().toStdString();
}

// A title that reads as a number once its blanks are gone keeps them, and stays text: in a new
// workbook, in one made from a template, and on the clipboard.
TEST_F(SendToOffice, ExcelKeepsATitleWithLeadingBlanksAsTextThoughItLooksLikeANumber)
{
    // "    225" would read as a number without its leading blanks; the three exports below must
    // all keep it as text with the blanks.
    const ListQueue queue{songRow(QStringLiteral("    225"), 9900, 0, QString())};
    SendToExcel excel;
    runExport(excel, queue, QStringLiteral("blanks.xlsx"));
    const QString cell = cellXml(packagePart(QStringLiteral("blanks.xlsx"), kFirstSheet), u"A3"_qs);
    // xml:space="preserve" is what keeps the leading blanks when the sheet is read back.
    EXPECT_TRUE(cell.contains(u"<t xml:space=\"preserve\">    225</t>")) << cell.toStdString();

    gig::test::makeTwoSheetTemplate(QStringLiteral("report.xlsx"));
    SendToExcel fromTemplate;
    SendToOptions options;
    options.templateFile = QStringLiteral("report.xlsx");
    options.startRow = 4;
    // This run reuses the name blanks.xlsx but builds it from the template, so the record lands in
    // row 6 below the template's start row.
    runExport(fromTemplate, queue, QStringLiteral("blanks.xlsx"), options);
    const QString templated = cellXml(packagePart(QStringLiteral("blanks.xlsx"), kFirstSheet), u"A6"_qs);
    EXPECT_TRUE(templated.contains(u"<t xml:space=\"preserve\">    225</t>")) << templated.toStdString();

    SendToExcel copy;
    SendToOptions clipboard;
    clipboard.toClipboard = true;
    runExport(copy, queue, QStringLiteral("blanks.xlsx"), clipboard);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(u"\n    225\t$99.00\t\t\n"))
        << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
}

// A title longer than its column is cut before a character that would not fit whole, so the
// cell holds no stand-in for half of one.
TEST_F(SendToOffice, ExcelCellOfATitleCutToItsColumnKeepsWholeCharacters)
{
    // The guitar lies outside the Basic Multilingual Plane, so each one is two UTF-16 units.
    const QString guitar = QString::fromUtf8("\U0001F3B8");
    SendToExcel excel;
    runExport(excel, {songRow(u'a' + guitar.repeated(45), 0, 0, QString())}, QStringLiteral("cut.xlsx"));
    const QString cell = cellXml(packagePart(QStringLiteral("cut.xlsx"), kFirstSheet), u"A3"_qs);
    // Cut to whole characters: "a" plus 19 guitars is 1 + 38 = 39 units, and a twentieth guitar
    // would make 41, past the title's 40-wide string picture.
    EXPECT_TRUE(cell.contains(QStringLiteral(">a") + guitar.repeated(19) + u'<')) << cell.toStdString();
}

// Start row 2 puts the header text in A2, leaves A3 empty, and moves the two heading rows to 4 and
// 5 and the first record to 6.
TEST_F(SendToOffice, ExcelHeadingsStandTwoRowsUnderTheTitle)
{
    SendToExcel excel;
    SendToOptions options;
    options.header = QStringLiteral("The Songlist File");
    options.startRow = 2;
    runExport(excel, songs(), QStringLiteral("titled.xlsx"), options);
    const QByteArray sheet = packagePart(QStringLiteral("titled.xlsx"), kFirstSheet);
    EXPECT_TRUE(cellXml(sheet, u"A2"_qs).contains(u">The Songlist File<"));
    EXPECT_TRUE(cellXml(sheet, u"A3"_qs).isEmpty()) << "one empty row below the title";
    EXPECT_TRUE(cellXml(sheet, u"A4"_qs).contains(u">Title<"));
    EXPECT_TRUE(cellXml(sheet, u"B5"_qs).contains(u">Fee<"));
    EXPECT_TRUE(cellXml(sheet, u"A6"_qs).contains(u">Blue Moon<"));
}

// A three-column list of 10 records: one table holds one heading row plus one row per record,
// which makes the 11 rows counted below.
TEST_F(SendToOffice, WordWritesACentredTitleAndOneTableOfEveryRow)
{
    SendToWord word;
    SendToOptions options;
    options.header = QStringLiteral("Song List");
    ListQueue queue;
    for (int i = 0; i < 10; ++i)
        queue.push_back(songRow(QStringLiteral("Song %1").arg(i), 1000 * i, 0, {}));
    runExport(word, queue, QStringLiteral("songs.docx"), options,
              songList(u"120L(2)|M~Title~@s40@60R(2)|M~Fee~@n$10.2@100C(2)|M~Note~@s40@"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_EQ(word.fileName, QFileInfo(QStringLiteral("songs.docx")).absoluteFilePath());

    const QByteArray xml = packagePart(QStringLiteral("songs.docx"), kDocument);
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains("<w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:rFonts w:ascii=\"DejaVu Sans\""));
    // w:sz is in half-points, so 28 makes the title 14 points.
    EXPECT_TRUE(xml.contains("<w:sz w:val=\"28\"/><w:szCs w:val=\"28\"/></w:rPr><w:t xml:space=\"preserve\">Song List</w:t>"));
    EXPECT_EQ(xml.count("<w:tbl>"), 1);
    EXPECT_EQ(xml.count("<w:tr>"), 11);
    // Exactly three shaded cells, one per column heading; records get no fill.
    EXPECT_EQ(xml.count("w:fill=\"C0C0C0\""), 3);
    EXPECT_TRUE(xml.contains(">Song 9</w:t>"));
    EXPECT_TRUE(xml.contains("<w:jc w:val=\"right\"/></w:pPr><w:r><w:t xml:space=\"preserve\">$90.00</w:t>"));
    // A narrow list keeps its own widths (points = list units, in twentieths).
    EXPECT_TRUE(xml.contains("<w:gridCol w:w=\"2400\"/><w:gridCol w:w=\"1200\"/><w:gridCol w:w=\"2000\"/>"));
    EXPECT_FALSE(xml.contains("w:orient=\"landscape\""));
    EXPECT_EQ(xml.count("<w:color "), 1) << "the title's only: no cell differs from the list's colours";
}

// The list is 300 + 200 + 100 = 600 units wide, which turns the page to landscape.
TEST_F(SendToOffice, WordMergesGroupHeadingsAndTurnsTheTableToFitAWideList)
{
    SendToWord word;
    runExport(word, songs(), QStringLiteral("wide"),
              {}, songList(u"300L(2)|M~Title~@s40@[200R(2)|M~Fee~@n$10.2@100L(2)|M~Date~@d17@]~Address~"));
    const QByteArray xml = packagePart(QStringLiteral("wide"), kDocument);
    ASSERT_FALSE(xml.isEmpty());
    // Two heading rows come from the group: "Address" spanning two columns, then the column
    // headings.
    EXPECT_EQ(xml.count("<w:tr>"), 2 + 3) << "a group heading row, the column headings, three records";
    EXPECT_TRUE(xml.contains("<w:gridSpan w:val=\"2\"/><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"C0C0C0\"/>"
                             "</w:tcPr><w:p><w:r><w:t xml:space=\"preserve\">Address"));
    EXPECT_TRUE(xml.contains("w:orient=\"landscape\""));
    // 600 list units on 648 points of landscape: the factor stays 1.
    EXPECT_TRUE(xml.contains("<w:gridCol w:w=\"6000\"/><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"2000\"/>"));
}

// The four columns add up to 1696 units, wider than the 648 points of a landscape page, so every
// width is scaled down instead of any column being dropped.
TEST_F(SendToOffice, WordListWiderThanLandscapeIsScaledNotCollapsed)
{
    SendToWord word;
    runExport(word, songs(), QStringLiteral("wider.docx"), {},
              songList(u"400L(2)|M~Title~@s40@400R(2)|M~Fee~@n$10.2@496L(2)|M~Date~@d17@400L(2)|M~Note~@s40@"));
    const QByteArray xml = packagePart(QStringLiteral("wider.docx"), kDocument);
    // 648 points over 1696 units: each column gets its share of the page, none is zero.
    EXPECT_TRUE(xml.contains("<w:gridCol w:w=\"3040\"/>")) << xml.left(3000).toStdString();
    EXPECT_FALSE(xml.contains("<w:gridCol w:w=\"0\"/>"));
}

TEST_F(SendToOffice, WordWithoutColumnHeadingsKeepsTheTitleAndTheRowCount)
{
    // noColumnHeadings drops the heading row and its shading, but the header text above the table
    // is still written.
    SendToWord word;
    word.noColumnHeadings = true;
    SendToOptions options;
    options.header = QStringLiteral("Songs");
    runExport(word, songs(), QStringLiteral("plain.docx"), options);
    const QByteArray xml = packagePart(QStringLiteral("plain.docx"), kDocument);
    EXPECT_TRUE(xml.contains(">Songs</w:t>"));
    EXPECT_EQ(xml.count("<w:tr>"), 1 + 1 * (3 + 1)) << "rows as counted, the unused ones left empty at the end";
    EXPECT_FALSE(xml.contains("C0C0C0"));
    EXPECT_FALSE(xml.contains(">Title<"));
}
