/*
 * Exercises the four Send To writers (delimited text, web page, workbook and document) end to end
 * through the fixture's exportAll. Each test builds a queue of rows with queueOf, wraps it in
 * QueueRows, and exports it under a list box picture. It then checks the bytes written, the
 * clipboard or a package part, and the messages the fixture collected. The delimited-text writer
 * is also driven step by step (init, open, createHeader, kill) to show when the user's file
 * changes. Full-disk cases run the export inside a FullDisk scope and expect exactly one message
 * naming the file and the system's reason for EFBIG.
 */
#include "export_fixture.h"
#include "full_disk.h"
#include "scoped_temp_folder.h"
#include "workbook_parts.h"

#include "export/sendto_csv.h"
#include "export/sendto_excel.h"
#include "export/sendto_html.h"
#include "export/sendto_word.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTextDocument>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace gig::system::test {
namespace {

const char *const kSongs = "80L(2)~Title~@s40@60L(2)~Artist~@s40@40R(2)~Cost~@n$10.2@";

// Each row tests one case: embedded quotes and a comma, a non-ASCII letter with trailing blanks
// and a blanks-only value, a line break, and markup characters. Cost covers a fraction, a negative
// and zero.
platform::ListQueue songs()
{
    return queueOf({
        {"Say \"Hi\", friend", "", platform::Decimal::fromString(QStringLiteral("12.5"))},
        {"Caf\u00e9   ", "   ", platform::Decimal::fromString(QStringLiteral("-3"))},
        {"Line\nbreak", "<b>Bold</b> & co", 0},
    });
}

using CsvTest = ExportTest;

TEST_F(CsvTest, QuotesEveryValueDoublesInnerQuotesAndWritesUtf8)
{
    const platform::ListQueue queue = songs();
    QueueRows rows(queue);
    SendToCSV csv;
    SendToOptions options;
    options.delimiter = QStringLiteral(",");
    exportAll(csv, rows, listBox(kSongs), QStringLiteral("songs.csv"), options);
    // Empty values are written with no quotes at all (",,"), and lines end in CR LF. The é arrives
    // as its two UTF-8 bytes, and trailing blanks are dropped. The embedded line break stays raw
    // inside its quotes. Costs follow the $10.2 picture: 12.5 becomes "$12.50" and -3 becomes
    // "-$3.00".
    EXPECT_EQ(contents(QStringLiteral("songs.csv")),
              QByteArray("\"Title\",\"Artist\",\"Cost\"\r\n"
                         "\"Say \"\"Hi\"\", friend\",,\"$12.50\"\r\n"
                         "\"Caf\xc3\xa9\",,\"-$3.00\"\r\n"
                         "\"Line\nbreak\",\"<b>Bold</b> & co\",\"$0.00\"\r\n"));
    // A successful export shows no message.
    EXPECT_TRUE(m_messages->shown().isEmpty());
}

TEST_F(CsvTest, SeparatorsAndSuppressedHeadings)
{
    struct Case {
        QString delimiter;
        bool noHeadings;
        // Only the first line is compared, because that is where the separator and the headings
        // choice both show.
        QByteArray first; // the file's first line
    };
    const Case cases[] = {
        {QStringLiteral("\t"), false, "\"Title\"\t\"Artist\"\t\"Cost\"\r\n"},
        {QStringLiteral(" "), false, "\"Title\"\"Artist\"\"Cost\"\r\n"}, // a blank separator vanishes
        {QStringLiteral(";"), true, "\"Say \"\"Hi\"\", friend\";;\"$12.50\"\r\n"},
    };
    for (const Case &c : cases) {
        const platform::ListQueue queue = songs();
        QueueRows rows(queue);
        SendToCSV csv;
        csv.noColumnHeadings = c.noHeadings;
        SendToOptions options;
        options.delimiter = c.delimiter;
        exportAll(csv, rows, listBox(kSongs), QStringLiteral("out.csv"), options);
        const QByteArray written = contents(QStringLiteral("out.csv"));
        // indexOf finds the first CR; adding 2 keeps the CR LF in the compared prefix.
        EXPECT_EQ(written.left(written.indexOf("\r\n") + 2), c.first) << c.delimiter.toStdString();
    }
}

TEST_F(CsvTest, ClipboardTakesTheTextAndNoFileIsWritten)
{
    // The clipboard is seeded first, so the check proves the export replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const platform::ListQueue queue = songs();
    QueueRows rows(queue);
    SendToCSV csv;
    SendToOptions options;
    options.delimiter = QStringLiteral(",");
    options.toClipboard = true;
    // An empty file name together with toClipboard sends the text only to the clipboard.
    exportAll(csv, rows, listBox(kSongs), QString(), options);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("\"Title\",\"Artist\",\"Cost\"\r\n\"Say \"\"Hi\"\", friend\",,\"$12.50\"\r\n")));
    // The test's current folder must hold no file afterwards, so nothing was written to disk.
    EXPECT_TRUE(QDir::current().entryList(QDir::Files).isEmpty());

    // Nothing written, nothing put on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    const platform::ListQueue none;
    QueueRows empty(none);
    SendToCSV quiet;
    // Without headings and with an empty queue there is no text at all, so the clipboard keeps
    // "kept".
    quiet.noColumnHeadings = true;
    exportAll(quiet, empty, listBox(kSongs), QString(), options);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// A value longer than its column's picture is cut to the width before a character that would
// not fit whole: neither half of one nor a stand-in for it goes to the file or the clipboard.
TEST_F(CsvTest, AValueCutToItsColumnsWidthKeepsWholeCharacters)
{
    const QString guitar = QString::fromUtf8("\U0001F3B8");
    const platform::ListQueue queue = queueOf({{u'a' + guitar.repeated(45), "", 0}});
    // The Title picture @s40@ allows 40 UTF-16 units. "a" takes one unit and each guitar takes two
    // (a surrogate pair), so 19 guitars fill 39 units. A twentieth would need 41, so the cut falls
    // before it rather than splitting it.
    const QString line = QStringLiteral("\"a") + guitar.repeated(19) + QStringLiteral("\",,\"$0.00\"\r\n");
    // The same cut is expected whether the text goes to the file or to the clipboard.
    for (const bool toClipboard : {false, true}) {
        QueueRows rows(queue);
        SendToCSV csv;
        csv.noColumnHeadings = true;
        SendToOptions options;
        options.delimiter = QStringLiteral(",");
        options.toClipboard = toClipboard;
        exportAll(csv, rows, listBox(kSongs), QStringLiteral("cut.csv"), options);
        EXPECT_EQ(toClipboard ? QGuiApplication::clipboard()->text() : QString::fromUtf8(contents(QStringLiteral("cut.csv"))),
                  line)
            << toClipboard;
    }
}

TEST_F(CsvTest, AFileThatCannotBeCreatedIsReportedAndNothingIsLeft)
{
    const platform::ListQueue queue = songs();
    QueueRows rows(queue);
    SendToCSV csv;
    // The writer is driven step by step here rather than through exportAll, so open's failure can
    // be observed directly.
    csv.init(rows, listBox(kSongs), nullptr);
    csv.fileName = QStringLiteral("missing/folder/out.csv");
    csv.open();
    // A failed open leaves the writer with no output, so later steps have nothing to write to.
    EXPECT_FALSE(csv.hasOutput());
    ASSERT_EQ(m_messages->shown().size(), 1);
    EXPECT_EQ(m_messages->shown()[0].title, QStringLiteral("Send To"));
    // Only the start and end of the message are fixed; the middle carries the system's reason,
    // which varies by platform.
    EXPECT_TRUE(m_messages->shown()[0].text.startsWith(u"Unable to create file (missing/folder/out.csv).\n"));
    EXPECT_TRUE(m_messages->shown()[0].text.endsWith(
        u".\nCheck that the directory exists and that you have create rights enabled."));

    // Until the export completes, the user's name holds what it held before.
    QFile old(QStringLiteral("keep.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    SendToCSV writing;
    writing.init(rows, listBox(kSongs), nullptr);
    writing.fileName = QStringLiteral("keep.csv");
    writing.open();
    // After the heading is produced, keep.csv is checked, and it must still hold its old bytes.
    writing.createHeader();
    EXPECT_EQ(contents(QStringLiteral("keep.csv")), QByteArray("old"));
    // Ending the export with kill puts the new text under the user's name, which now starts with
    // the heading.
    writing.kill();
    EXPECT_TRUE(contents(QStringLiteral("keep.csv")).startsWith("\"Title\""));
}

TEST_F(CsvTest, AValueOf70000CharactersKeepsEachLineWithin65535BytesWithItsLineEnd)
{
    // One byte, two bytes and four bytes (a pair of UTF-16 units) a character in UTF-8.
    for (const QString &character : {QStringLiteral("a"), QStringLiteral("\u00e9"), QString::fromUcs4(U"\U0001D11E")}) {
        // The second record is a short one that must come through untouched after the cut first
        // record.
        const platform::ListQueue queue = queueOf({{character.repeated(70000), "Ann", 0}, {"Misty", "Bob", 0}});
        QueueRows rows(queue);
        SendToCSV csv;
        SendToOptions options;
        options.delimiter = QStringLiteral(",");
        // The Title picture allows 70000 characters, so any cut seen here comes from the line
        // limit and not from the picture.
        exportAll(csv, rows, listBox("80L(2)~Title~@s70000@60L(2)~Artist~@s40@40R(2)~Cost~@n$10.2@"),
                  QStringLiteral("long.csv"), options);
        const QByteArray written = contents(QStringLiteral("long.csv"));
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(written);
        // A decoder error would mean the cut split a multi-byte character.
        EXPECT_FALSE(utf8.hasError()) << "no character is cut in two";
        const QList<QByteArray> lines = written.split('\n');
        // Splitting on LF gives the heading line, two records, and one empty piece after the final
        // line end.
        ASSERT_EQ(lines.size(), 4); // the headings, two records, nothing after the last line end
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(lines[i].endsWith('\r'));
            // split drops the LF, so one is added back; each line with its CR LF must fit in 65535
            // bytes.
            EXPECT_LE(lines[i].size() + 1, 65535) << i;
        }
        // 65535 - 4 is the limit less the widest UTF-8 character. The cut line must lie within one
        // such character of the limit, so no more is removed than needed to end on a whole
        // character.
        EXPECT_GT(lines[1].size() + 1, 65535 - 4) << "the line is cut only as far as it must be";
        EXPECT_EQ(lines[2], QByteArray("\"Misty\",\"Bob\",\"$0.00\"\r"));
    }
}

using gig::test::FullDisk;

// Every writer tells the user once, with the file and the system's reason (no error code
// applies), and leaves no file.
TEST_F(ExportTest, AFullDiskIsReportedWithTheFileAndTheReasonAndLeavesNoFile)
{
    // 5000 rows of long titles make the output large. Every writer uses the same queue.
    std::vector<std::vector<platform::Value>> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back({QStringLiteral("Song number %1 with a long title").arg(i), QStringLiteral("Artist %1").arg(i),
                        platform::Decimal::fromString(QStringLiteral("12.5"))});
    const platform::ListQueue queue = queueOf(many);
    // The reason the message must carry is the system's text for EFBIG.
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    const struct {
        const char *file;
        // A factory gives each case a fresh writer, so no state carries over from the previous
        // format.
        std::function<std::unique_ptr<SendToBase>()> make;
    } cases[] = {
        {"full.csv", [] { return std::make_unique<SendToCSV>(); }},
        {"full.htm", [] { return std::make_unique<SendToHTML>(); }},
        {"full.xlsx", [] { return std::make_unique<SendToExcel>(); }},
        {"full.docx", [] { return std::make_unique<SendToWord>(); }},
    };
    for (const auto &c : cases) {
        const qsizetype before = m_messages->shown().size();
        // An absolute path is used so the message's file name can be matched exactly.
        const QString file = QDir::current().filePath(QString::fromLatin1(c.file));
        std::unique_ptr<SendToBase> exporter = c.make();
        QueueRows rows(queue);
        {
            FullDisk full;
            exportAll(*exporter, rows, listBox(kSongs), file);
        }
        // Exactly one new message per writer: the failure is reported once, not at every write.
        ASSERT_EQ(m_messages->shown().size(), before + 1) << c.file;
        const QString text = m_messages->shown().last().text;
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        EXPECT_TRUE(text.contains(reason)) << text.toStdString();
        // The generic "cannot create" advice and an unknown-error text both count as the wrong
        // message here.
        EXPECT_FALSE(text.contains(u"Check that the directory exists") || text.contains(u"Unknown error")) << text.toStdString();
        EXPECT_FALSE(text.contains(u"Error:")) << "no error code applies: " << text.toStdString();
        EXPECT_FALSE(QFile::exists(file)) << c.file;
    }
}

// The office formats are written whole in the temporary folder before they are put in place:
// when that folder cannot take them, the message names it, so that the folder of the file asked
// for, which may have room, is not blamed.
TEST_F(ExportTest, AFullTemporaryFolderIsNamedInTheMessage)
{
    // A temp folder inside the test's folder is made, and ScopedTempFolder points the work files
    // at it, so its path is known for the message.
    const QString temp = QDir::current().filePath(QStringLiteral("temp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const gig::test::ScopedTempFolder tempHere(temp);
    gig::test::makeTwoSheetTemplate(QStringLiteral("template.xlsx"));
    std::vector<std::vector<platform::Value>> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back({QStringLiteral("Song number %1 with a long title").arg(i), QStringLiteral("Artist %1").arg(i), 0});
    const platform::ListQueue queue = queueOf(many);
    // The expected second line of the message: the temporary folder in native separators, then the
    // EFBIG reason.
    const QString named = QStringLiteral("The temporary folder (%1) could not take the work files: %2.")
                              .arg(QDir::toNativeSeparators(temp), QString::fromLocal8Bit(std::strerror(EFBIG)));
    const struct {
        const char *file;
        QString templateFile;
        std::function<std::unique_ptr<SendToBase>()> make;
    } cases[] = {
        {"songs.xlsx", {}, [] { return std::make_unique<SendToExcel>(); }},
        {"from-template.xlsx", QStringLiteral("template.xlsx"), [] { return std::make_unique<SendToExcel>(); }},
        {"songs.docx", {}, [] { return std::make_unique<SendToWord>(); }},
    };
    for (const auto &c : cases) {
        const qsizetype before = m_messages->shown().size();
        const QString file = QDir::current().filePath(QString::fromLatin1(c.file));
        std::unique_ptr<SendToBase> exporter = c.make();
        QueueRows rows(queue);
        SendToOptions options;
        options.templateFile = c.templateFile;
        {
            FullDisk full;
            exportAll(*exporter, rows, listBox(kSongs), file, options);
        }
        ASSERT_EQ(m_messages->shown().size(), before + 1) << c.file;
        const QString text = m_messages->shown().last().text;
        // The whole message is compared. The first line names the file asked for, and the second
        // names the temporary folder with the reason.
        EXPECT_EQ(text.toStdString(), QStringLiteral("Unable to create file (%1).\n%2").arg(file, named).toStdString());
        EXPECT_FALSE(QFile::exists(file)) << c.file;
    }
}

// A value holding control characters arrives whole in every format, each in its own form: a
// file of delimited text as typed but NUL, which would end the text for its readers; a workbook
// in the sheet's escapes; a page and a document as pictures, as they allow no such character.
TEST_F(ExportTest, ControlCharactersArriveWholeInEachFormatsOwnForm)
{
    // A NUL is embedded mid-value; QStringLiteral cannot carry it, so it is added with QChar(0).
    const QString nul = QStringLiteral("NUL") + QChar(0) + QStringLiteral("byte");
    // The Artist value holds three other controls: 0x01, the escape 0x1B and DEL 0x7F.
    const platform::ListQueue queue = queueOf({{nul, QStringLiteral("a\x01" "b\x1B" "c\x7F"), 0}});
    const struct {
        const char *file;
        std::function<std::unique_ptr<SendToBase>()> make;
        QString part; // of the package written; empty for a text file
        QByteArray nul, others;
        bool shownOnly; // no control is left but the tab and the line ends
    } cases[] = {
        {"c.csv", [] { return std::make_unique<SendToCSV>(); }, {}, "\"NUL\u2400byte\"", "\"a\x01" "b\x1B" "c\x7F\"", false},
        {"c.htm", [] { return std::make_unique<SendToHTML>(); }, {}, "<td>NUL\u2400byte</td>",
         "<td>a\u2401b\u241Bc\u2421</td>", true},
        {"c.xlsx", [] { return std::make_unique<SendToExcel>(); }, QStringLiteral("xl/worksheets/sheet1.xml"),
         "<t>NUL_x0000_byte</t>", "<t>a_x0001_b_x001B_c\x7F</t>", false},
        {"c.docx", [] { return std::make_unique<SendToWord>(); }, QStringLiteral("word/document.xml"),
         ">NUL\u2400byte</w:t>", ">a\u2401b\u241Bc\u2421</w:t>", true},
    };
    for (const auto &c : cases) {
        const QString file = QString::fromLatin1(c.file);
        std::unique_ptr<SendToBase> exporter = c.make();
        QueueRows rows(queue);
        exportAll(*exporter, rows, listBox(kSongs), QDir::current().filePath(file));
        // The office formats are packages, so the sheet or document part is read from inside them.
        // Text formats are read directly.
        const QByteArray written = c.part.isEmpty() ? contents(file) : gig::test::packagePart(file, c.part);
        EXPECT_TRUE(written.contains(c.nul)) << c.file << ": " << written.toStdString();
        EXPECT_TRUE(written.contains(c.others)) << c.file << ": " << written.toStdString();
        // Only the page and the document promise no control bytes. Delimited text and the workbook
        // keep some raw, as their cases show.
        if (!c.shownOnly)
            continue;
        const auto control = std::find_if(written.begin(), written.end(), [](char b) {
            // The cast to quint8 keeps UTF-8 continuation bytes, which are negative as plain char,
            // out of the < 0x20 test. Tab, LF and CR are allowed, and DEL (0x7F) is caught
            // separately.
            return (quint8(b) < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F;
        });
        EXPECT_EQ(control, written.end()) << c.file << ": a control at " << (control - written.begin());
    }
    // No writer reports anything for these values.
    EXPECT_TRUE(m_messages->shown().isEmpty());
}

// A file small enough to wait in the write buffer until it is saved: a disk that fills up then
// still stops it, with the reason, and no short file is put in place.
TEST_F(ExportTest, AFullDiskWhenTheLastBytesAreSavedLeavesNoShortFile)
{
    const platform::ListQueue queue = songs();
    QueueRows rows(queue);
    SendToCSV csv;
    const QString file = QDir::current().filePath(QStringLiteral("small.csv"));
    {
        FullDisk full(16);
        exportAll(csv, rows, listBox(kSongs), file);
    }
    // One message only, and it must carry the EFBIG reason, even though the bytes failed only when
    // saved.
    ASSERT_EQ(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().front().text;
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << text.toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// An Excel writer that cannot make its folder for work files says why, with no error code (none
// applies), and writes nothing.
TEST_F(ExportTest, ExcelWithoutAFolderForWorkFilesSaysWhy)
{
    // A file where the temporary folder should be: no folder can be made in it, whoever runs.
    const QString notAFolder = QDir::current().filePath(QStringLiteral("temp"));
    // A plain file is created where the temporary folder should be.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    const gig::test::ScopedTempFolder temp(notAFolder);
    const platform::ListQueue queue = songs();
    QueueRows rows(queue);
    SendToExcel excel;
    exportAll(excel, rows, listBox(kSongs), QDir::current().filePath(QStringLiteral("songs.xlsx")));
    ASSERT_EQ(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to Open Excel.\n"))) << text.toStdString();
    // sizeof counts the terminating NUL, giving 23 for a 22-character prefix. A longer text
    // therefore has at least two characters of reason after the prefix.
    EXPECT_GT(text.size(), qsizetype(sizeof("Unable to Open Excel.\n"))) << "the reason is given";
    EXPECT_FALSE(text.contains(u"Error:")) << text.toStdString();
    // The name is relative because the current folder is the test's folder.
    EXPECT_FALSE(QFile::exists(QStringLiteral("songs.xlsx")));
}

using HtmlTest = ExportTest;

TEST_F(HtmlTest, PageEscapesTextShadesEverySecondRecordAndDeclaresUtf8)
{
    const platform::ListQueue queue = songs();
    QueueRows rows(queue);
    SendToHTML html;
    SendToOptions options;
    // The header contains an ampersand so the page title must escape it.
    options.header = QStringLiteral("Songs & More");
    exportAll(html, rows, listBox(kSongs), QStringLiteral("songs.htm"), options);
    const QString page = QString::fromUtf8(contents(QStringLiteral("songs.htm")));
    EXPECT_TRUE(page.startsWith(QStringLiteral("<html>\r\n<head>\r\n<title>Songs &amp; More</title>\r\n"
                                               "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                               "charset=utf-8\">\r\n")));
    EXPECT_FALSE(page.contains(QStringLiteral("DOCTYPE")));
    EXPECT_TRUE(page.contains(QStringLiteral("\tfont-family: Tahoma,Arial, Helvetica;\r\n\tfont-size: 8pt;\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<tr class=\"columnheading\">\r\n<td>Title</td>\r\n<td>Artist</td>\r\n"
        "<td style=\"text-align: right;\">Cost</td>\r\n</tr>\r\n")));
    // The first record's row has no class and the second is "greenbar", so every second record is
    // shaded. Café loses its trailing blanks here as in the delimited text.
    EXPECT_TRUE(page.contains(QStringLiteral("<tr>\r\n<td>Say &quot;Hi&quot;, friend</td>\r\n<td></td>\r\n"
                                             "<td style=\"text-align: right;\">$12.50</td>\r\n</tr>\r\n"
                                             "<tr class=\"greenbar\">\r\n<td>Caf\u00e9</td>")));
    // The line break inside a value is written raw, while markup characters are escaped as
    // entities.
    EXPECT_TRUE(page.contains(QStringLiteral("</tr>\r\n<tr>\r\n<td>Line\nbreak</td>\r\n"
                                             "<td>&lt;b&gt;Bold&lt;/b&gt; &amp; co</td>")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</tr>\r\n</table>\r\n</div>\r\n</body>\r\n</html>\r\n")));
    // Four rows: one heading row and three records.
    EXPECT_EQ(page.count(QStringLiteral("<tr")), 4);
}

// A page shows a value's blanks as the list does: those that lead it and those that stand
// together, which a page would fold away, as well as a lone one between words.
TEST_F(HtmlTest, APageShowsEveryBlankOfAValue)
{
    // The values cover leading blanks, runs of two and three blanks, and a single blank between
    // words.
    const QStringList values = {QStringLiteral("    225"), QStringLiteral("  lead"),
                                QStringLiteral("two  blanks   inside"), QStringLiteral("one blank")};
    const platform::ListQueue queue = queueOf({{values[0], values[1], 0}, {values[2], values[3], 0}});
    QueueRows rows(queue);
    SendToHTML html;
    exportAll(html, rows, listBox(kSongs), QStringLiteral("blanks.htm"));
    // QTextDocument renders the page the way a reader would, folding any blanks the page does not
    // protect.
    QTextDocument shown;
    shown.setHtml(QString::fromUtf8(contents(QStringLiteral("blanks.htm"))));
    const QStringList lines = shown.toPlainText().split(u'\n');
    // Each value must appear as a whole line of the rendered text, blanks intact.
    for (const QString &value : values)
        EXPECT_TRUE(lines.contains(value)) << value.toStdString() << " in\n" << shown.toPlainText().toStdString();
}

TEST_F(HtmlTest, SuppressedShadingKeepsStyleColoursAndGroupsSpanTheirColumns)
{
    // Name is followed by a group in brackets whose Street and City columns share the heading
    // Address. Street carries Z(3), which ties it to the third style.
    ListBoxProperties list = listBox("40L~Name~@s5@[30LZ(3)~Street~@s5@20L~City~@s5@]~Address~");
    list.styles.resize(3);
    // The colours are set on index 2. The page writes them as .Style3 and prints their bytes in
    // reverse: 0x0000FF appears as #FF0000 and 0x00FFFF as #FFFF00.
    list.styles[2].colorFg = 0x0000FF;
    list.styles[2].colorBg = 0x00FFFF;
    const platform::ListQueue queue = queueOf({{"n", "s", "c"}, {"m", "t", "d"}});
    for (const bool suppressed : {false, true}) {
        QueueRows rows(queue);
        SendToHTML html;
        SendToOptions options;
        options.suppressGreenBar = suppressed;
        exportAll(html, rows, list, QStringLiteral("g.htm"), options);
        const QString page = QString::fromUtf8(contents(QStringLiteral("g.htm")));
        // With shading on, the style is written with a black foreground only. With shading
        // suppressed, its own foreground and background are kept.
        EXPECT_TRUE(page.contains(suppressed ? QStringLiteral(".Style3 {color: #FF0000 ; background-color: #FFFF00}")
                                             : QStringLiteral(".Style3 {color: #000000}")));
        // The group heading spans its two columns.
        EXPECT_TRUE(page.contains(QStringLiteral("<td colspan=\"2\">Address</td>")));
        EXPECT_TRUE(page.contains(QStringLiteral("<td class=\"style3\">s</td>")));
        // Shading of the second record ("m") appears only when it is not suppressed.
        EXPECT_EQ(page.contains(QStringLiteral("greenbar\">\r\n<td>m")), !suppressed);
    }
}

} // namespace
} // namespace gig::system::test
