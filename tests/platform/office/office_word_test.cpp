/*
 * Drives OfficeWord through font, size, alignment, text and a table with a merge, shading, widths,
 * cell alignment and colour, then checks the saved WordprocessingML, the page sizes it reports and
 * the plain-text and HTML copies it puts on the clipboard. buildSample builds one sample that
 * three tests save or copy; the other tests each start from newDoc and a one-cell table. Parts are
 * read back with packagePart after saveAs, or taken from documentXml without saving. Cells are
 * addressed as table, column, row, each counted from 1.
 */
#include "platform/office/office_word.h"

#include "package_part.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

using gig::platform::OfficeWord;
using gig::test::packagePart;

namespace {

// A title over a three-column table: a merged group cell, a shaded header row, two rows.
void buildSample(OfficeWord &word)
{
    // init and newDoc report success as 1, and the sample is only built when both succeed.
    ASSERT_EQ(word.init(), 1);
    ASSERT_EQ(word.newDoc(), 1);
    word.setFontName(QStringLiteral("DejaVu Sans"));
    word.setFontSize(9);
    word.setBackground(0xFFFFFF);
    // Fourteen points for the title: its saved run carries w:sz 28, since sizes are written in
    // half-points.
    word.setFontSize(14);
    word.alignCenter();
    word.insertText(QStringLiteral("Song List\r\n\r\n"));
    // Back to 9 pt for the table, which the styles part is expected to hold as the default sz 18.
    word.setFontSize(9);
    // Three columns by four rows; the returned number, 1 for the first table, addresses every cell
    // below.
    const int table = word.insertTable(3, 4);
    ASSERT_EQ(table, 1);
    word.tableWriteToCell(QStringLiteral("Address"), table, 1, 1);
    // Selecting column 1, row 1 returns 1; moveRight(1) stretches the selection over column 2, and
    // the merge makes one cell spanning both, so row 1 keeps two cells.
    ASSERT_EQ(word.setSelection2(table, 1, 1), 1);
    word.moveRight(1);
    word.tableMergeSelectedCells();
    word.tableWriteToCell(QStringLiteral("Fee"), table, 2, 1); // the third cell, after the merge
    for (int column = 1; column <= 3; ++column) {
        word.tableWriteToCell(QStringLiteral("H%1").arg(column), table, column, 2);
        word.tableSetCellBackgroundColor(table, column, 2, 0xC0C0C0);
        // A width of 100 per column is saved as gridCol 2000, twenty units per point, and the
        // merged cell's tcW is their sum, 4000.
        word.tableSetColumnWidth(table, column, 100);
    }
    // The ampersand and angle brackets must come out escaped in document.xml but as typed in the
    // clipboard's plain text.
    word.tableWriteToCell(QStringLiteral("Tom & <Jerry>"), table, 1, 3);
    word.tableWriteToCell(QStringLiteral("1,250.00"), table, 3, 3);
    word.tableSetCellAlign(table, 3, 3, OfficeWord::Align::Right);
    // The colour integer is read with its low byte as red: 0x0000FF is saved as w:color FF0000.
    word.tableSetCellFontColor(table, 1, 3, 0x0000FF);
    EXPECT_EQ(word.setSelection2(table, 4, 1), 0) << "row 1 has two cells after the merge";
}

} // namespace

// Expected XML is found by plain substring, so these checks depend on exact attribute order and on
// no whitespace between tags.
TEST(OfficeWord, WritesTitleAndOneTableWithMergesShadingAndAlignment)
{
    OfficeWord word;
    buildSample(word);
    ASSERT_EQ(word.saveAs(QStringLiteral("songs.docx")), 1) << word.errorText().toStdString();
    // getFileName reports the saved path made absolute.
    EXPECT_EQ(word.getFileName(), QFileInfo(QStringLiteral("songs.docx")).absoluteFilePath());

    const QByteArray xml = packagePart(QStringLiteral("songs.docx"), QStringLiteral("word/document.xml"));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_TRUE(xml.contains("<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:rFonts "
                             "w:ascii=\"DejaVu Sans\" w:hAnsi=\"DejaVu Sans\" w:cs=\"DejaVu Sans\"/>"
                             "<w:sz w:val=\"28\"/>"));
    EXPECT_TRUE(xml.contains(">Song List</w:t>"));
    EXPECT_EQ(xml.count("<w:tbl>"), 1);
    // Four rows: the merged first row, the shaded header row and two data rows.
    EXPECT_EQ(xml.count("<w:tr>"), 4);
    EXPECT_EQ(xml.count("<w:gridCol w:w=\"2000\"/>"), 3);
    EXPECT_TRUE(xml.contains("<w:tcW w:w=\"4000\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/></w:tcPr><w:p><w:r><w:t xml:space=\"preserve\">Address"));
    // Only the three header cells are shaded.
    EXPECT_EQ(xml.count("w:fill=\"C0C0C0\""), 3);
    EXPECT_TRUE(xml.contains("<w:jc w:val=\"right\"/></w:pPr><w:r><w:t xml:space=\"preserve\">1,250.00"));
    EXPECT_TRUE(xml.contains("<w:color w:val=\"FF0000\"/></w:rPr><w:t xml:space=\"preserve\">Tom &amp; &lt;Jerry&gt;"));
    EXPECT_TRUE(xml.contains("<w:background w:color=\"FFFFFF\"/>"));
    // An empty paragraph must follow the table before the section properties.
    EXPECT_TRUE(xml.contains("</w:tbl><w:p/><w:sectPr>"));
    // Row 1: the merged cell, then "Fee" in the last column.
    const qsizetype row1 = xml.indexOf("<w:tr>");
    // Fee must be found before the second row begins, so it sits in row 1.
    EXPECT_LT(xml.indexOf("Fee", row1), xml.indexOf("<w:tr>", row1 + 1));

    const QByteArray styles = packagePart(QStringLiteral("songs.docx"), QStringLiteral("word/styles.xml"));
    EXPECT_TRUE(styles.contains("<w:sz w:val=\"18\"/>")) << "the table's 9 pt is the default";
    EXPECT_FALSE(packagePart(QStringLiteral("songs.docx"), QStringLiteral("\\[Content_Types\\].xml")).isEmpty());
}

TEST(OfficeWord, LandscapeWidensTheUsablePage)
{
    OfficeWord word;
    ASSERT_EQ(word.newDoc(), 1);
    const auto usable = [&] {
        return word.getInfo(OfficeWord::PageWidth) - word.getInfo(OfficeWord::LeftMargin)
               - word.getInfo(OfficeWord::RightMargin);
    };
    EXPECT_EQ(usable(), 468);
    // Orientation 1 selects landscape, which swaps page width and height, as the saved pgSz shows.
    word.update(OfficeWord::Orientation, 1);
    // Landscape width 15840 twips is 792 points, and 792 − 648 leaves 144 points of margins, the
    // same total as in portrait.
    EXPECT_EQ(usable(), 648);
    word.insertTable(1, 1);
    ASSERT_EQ(word.saveAs(QStringLiteral("wide.docx")), 1);
    EXPECT_TRUE(packagePart(QStringLiteral("wide.docx"), QStringLiteral("word/document.xml"))
                    .contains("<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/>"));
}

// A save into a missing folder must return 0 and set an error text; the next save over the
// existing file must succeed and leave a readable package in place of the old bytes.
TEST(OfficeWord, ReplacesAnExistingFileOnlyWithAWholeOne)
{
    ASSERT_TRUE(gig::test::writeFile(QStringLiteral("songs.docx"), "old contents"));
    OfficeWord word;
    buildSample(word);
    EXPECT_EQ(word.saveAs(QStringLiteral("no-such-folder/songs.docx")), 0);
    EXPECT_FALSE(word.errorText().isEmpty());
    ASSERT_EQ(word.saveAs(QStringLiteral("songs.docx")), 1);
    EXPECT_TRUE(packagePart(QStringLiteral("songs.docx"), QStringLiteral("word/document.xml")).contains("Song List"));
}

// copy puts both plain text and HTML on the clipboard.
TEST(OfficeWord, CopiesTheDocumentAsTextAndWebPage)
{
    OfficeWord word;
    buildSample(word);
    ASSERT_EQ(word.copy(), 1);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Each paragraph and each table row gives one line and cells are parted by tabs; the merged
    // cell counts once, and the empty middle cell of row 3 leaves two tabs together.
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("Song List\n\nAddress\tFee\nH1\tH2\tH3\nTom & <Jerry>\t\t1,250.00\n")))
        << data->text().toStdString();
    // The merge appears as colspan 2, and the header shading as bgcolor #C0C0C0.
    EXPECT_TRUE(data->html().contains(QStringLiteral("<td colspan=\"2\" align=\"left\">Address</td>")));
    EXPECT_TRUE(data->html().contains(QStringLiteral("bgcolor=\"#C0C0C0\"")));
}

// The document, its web page and its plain text on the clipboard show a cell's text alike: a
// control as its picture, a line break (CR LF, LF or CR alone) as one break.
TEST(OfficeWord, EveryFormShowsACellsTextAlike)
{
    // A cell's text split by a line break becomes two paragraphs; the three line-break cases share
    // this expectation.
    const QString broken = QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">a</w:t></w:r></w:p>"
                                          "<w:p><w:r><w:t xml:space=\"preserve\">b</w:t></w:r></w:p>");
    const struct {
        QString text;
        QString docx; // the cell's paragraphs
        QString html; // the cell's contents
        QString plain;
    } cases[] = {
        {QStringLiteral("NUL") + QChar(0) + QStringLiteral("\x01" "ESC\x1B"),
         QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">NUL\u2400\u2401ESC\u241B</w:t></w:r></w:p>"),
         QStringLiteral("NUL\u2400\u2401ESC\u241B"), QStringLiteral("NUL\u2400\u2401ESC\u241B")},
        {QStringLiteral("a\r\nb"), broken, QStringLiteral("a<br>b"), QStringLiteral("a b")},
        {QStringLiteral("a\nb"), broken, QStringLiteral("a<br>b"), QStringLiteral("a b")},
        {QStringLiteral("a\rb"), broken, QStringLiteral("a<br>b"), QStringLiteral("a b")},
        // Only the tabs between cells part the plain text's columns.
        {QStringLiteral("a\tb"), QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">a\tb</w:t></w:r></w:p>"),
         QStringLiteral("a\tb"), QStringLiteral("a b")},
        // Blanks a web page would fold away or drop are kept there as no-break spaces.
        {QStringLiteral("  lead  two  "),
         QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">  lead  two  </w:t></w:r></w:p>"),
         QStringLiteral("&nbsp;&nbsp;lead&nbsp;&nbsp;two&nbsp;&nbsp;"), QStringLiteral("  lead  two  ")},
    };
    // Each case gets a fresh document with one one-cell table, so the cell's paragraphs sit
    // between the end of its tcPr and the end of the cell.
    for (const auto &c : cases) {
        OfficeWord word;
        ASSERT_EQ(word.newDoc(), 1);
        word.tableWriteToCell(c.text, word.insertTable(1, 1), 1, 1);
        // documentXml gives the document part without saving a file.
        const QString docx = QString::fromUtf8(word.documentXml());
        EXPECT_TRUE(docx.contains(QStringLiteral("</w:tcPr>") + c.docx + QStringLiteral("</w:tc>"))) << docx.toStdString();
        ASSERT_EQ(word.copy(), 1);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->html().contains(QStringLiteral("align=\"left\">") + c.html + QStringLiteral("</td>"))) << data->html().toStdString();
        // The plain text is the only row's text and its line end.
        EXPECT_EQ(data->text().toStdString(), (c.plain + u'\n').toStdString());
    }
}

// The paragraphs beside the table (the title over it) show their text as a cell does: in the
// document, on the web page and in the plain text on the clipboard.
TEST(OfficeWord, EveryFormShowsATitlesTextAsACellsText)
{
    const struct {
        QString text;
        QString docx; // the run's text
        QString html; // the paragraph's contents
        QString plain;
    } cases[] = {
        {QStringLiteral("NUL") + QChar(0) + QStringLiteral("\x07" "BEL\x1B" "ESC\x7F"),
         QStringLiteral("NUL\u2400\u2407BEL\u241BESC\u2421"), QStringLiteral("NUL\u2400\u2407BEL\u241BESC\u2421"),
         QStringLiteral("NUL\u2400\u2407BEL\u241BESC\u2421")},
        {QStringLiteral("Song\tList"), QStringLiteral("Song\tList"), QStringLiteral("Song\tList"), QStringLiteral("Song List")},
    };
    for (const auto &c : cases) {
        OfficeWord word;
        ASSERT_EQ(word.newDoc(), 1);
        word.alignCenter();
        // The trailing CR LF pairs end the title and add an empty paragraph, so the plain text is
        // the title, an empty line, then the cell's row.
        word.insertText(c.text + QStringLiteral("\r\n\r\n"));
        word.tableWriteToCell(QStringLiteral("x"), word.insertTable(1, 1), 1, 1);
        const QString docx = QString::fromUtf8(word.documentXml());
        EXPECT_TRUE(docx.contains(QStringLiteral("<w:t xml:space=\"preserve\">") + c.docx + QStringLiteral("</w:t>")))
            << docx.toStdString();
        ASSERT_EQ(word.copy(), 1);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // The centring set before the title shows on the web page as align center on its
        // paragraph.
        EXPECT_TRUE(data->html().contains(QStringLiteral("<p align=\"center\">") + c.html + QStringLiteral("</p>")))
            << data->html().toStdString();
        EXPECT_EQ(data->text().toStdString(), (c.plain + QStringLiteral("\n\nx\n")).toStdString());
    }
}
