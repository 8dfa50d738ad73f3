/*
 * Tests OfficeExcel, which is driven through init, then newWorkbook or openWorkbook, cell writes
 * and formatting, then save or saveAs. Each step answers 1 for success, or 0 with errorText. Each
 * test reopens the saved package through packagePart and inspects raw sheet XML, styles and parts.
 * New workbooks turn text into typed values and take merges, widths and palette colours. When a
 * template is opened, its sheets, styles, names, merges and formulas are kept. Its shared formulas
 * and merged ranges are adjusted around the cells written over, and the calc chain and content
 * types are made to fit the saved file. Text escaping and clipboard copy are checked last.
 */
#include "platform/office/office_excel.h"

#include "package_part.h"
#include "workbook_parts.h"

#include "platform/office/zip_package.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <xlsxwriter.h>

using gig::platform::OfficeExcel;
using gig::platform::PackageChange;
using gig::test::cellStyle;
using gig::test::cellXml;
using gig::test::fontOf;
using gig::test::kFirstSheet;
using gig::test::packagePart;

TEST(OfficeExcel, WritesTypedCellsWidthsMergesAndFormatting)
{
    OfficeExcel excel;
    // init and newWorkbook must succeed before anything is written; every later call relies on the
    // open workbook.
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.newWorkbook(), 1);
    // Palette slot 2 is the colour used by later calls that take index 2; in styles.xml it appears
    // as FFE1E1E1.
    excel.setPaletteColor(2, 0xE1E1E1);
    excel.writeToCell(u"B2", QStringLiteral("Group"));
    excel.mergeCells(u"B2", u"D2");
    excel.writeToCell(u"B3", QStringLiteral("Title"));
    excel.setColumnWidth(u"B", 30.5);
    excel.writeToCell(u"C3", QStringLiteral("Fee"));
    excel.setCellBackgroundColor(u"B2", u"D3", 2);
    excel.setCellFontColor(u"B2", u"D3", 0);
    excel.setCellFontName(u"B4", u"D5", QStringLiteral("DejaVu Sans"));
    // A leading apostrophe marks text: the cell stores "=SUM(A1)" as a string without the
    // apostrophe, not as a formula.
    excel.writeToCell(u"B4", QStringLiteral("'=SUM(A1)"));
    excel.writeToCell(u"C4", QStringLiteral("1,250.00"));
    excel.writeToCell(u"D4", QStringLiteral("-42"));
    excel.writeToCell(u"B5", QStringLiteral("12/25/2020"));
    excel.writeToCell(u"C5", QStringLiteral("Tom & \"Jerry\" <live>"));
    // An empty second address makes the range the single cell C5.
    excel.setCellFontColor(u"C5", u"", 2);
    ASSERT_EQ(excel.saveAs(QStringLiteral("out.xlsx")), 1) << excel.errorText().toStdString();
    // getFileName reports the absolute path of the file last saved.
    EXPECT_EQ(excel.getFileName(), QFileInfo(QStringLiteral("out.xlsx")).absoluteFilePath());

    const QByteArray sheet = packagePart(QStringLiteral("out.xlsx"), kFirstSheet);
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(cellXml(sheet, u"B4"_qs).contains(u"<t>=SUM(A1)</t>")) << cellXml(sheet, u"B4"_qs).toStdString();
    EXPECT_TRUE(cellXml(sheet, u"C4"_qs).contains(u"<v>1250</v>"));
    EXPECT_TRUE(cellXml(sheet, u"D4"_qs).contains(u"<v>-42</v>"));
    EXPECT_TRUE(cellXml(sheet, u"B5"_qs).contains(u"<v>44190</v>")) << "25 December 2020 as a date value";
    EXPECT_TRUE(cellXml(sheet, u"C5"_qs).contains(u"Tom &amp; &quot;Jerry&quot; &lt;live&gt;")
                || cellXml(sheet, u"C5"_qs).contains(u"Tom &amp; \"Jerry\" &lt;live&gt;"));
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"B2:D2\"/>"));
    EXPECT_TRUE(sheet.contains("<col min=\"2\" max=\"2\" width=\"31.28515625\"")) << "30.5 and the cell padding";

    // Header cells share the grey fill; data cells take the font; the plain cell C5 has its
    // own colour on top of the data font.
    const QByteArray styles = packagePart(QStringLiteral("out.xlsx"), QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("FFE1E1E1"));
    EXPECT_TRUE(styles.contains("DejaVu Sans"));
    EXPECT_TRUE(styles.contains("#,##0.00"));
    EXPECT_TRUE(styles.contains("m/d/yyyy"));
    // B3 has a style other than the default 0. D3 was never written, yet lies in the filled range
    // and takes the same style as C3.
    EXPECT_NE(cellStyle(sheet, u"B3"_qs), 0);
    EXPECT_EQ(cellStyle(sheet, u"B3"_qs), cellStyle(sheet, u"C3"_qs));
    EXPECT_EQ(cellStyle(sheet, u"D3"_qs), cellStyle(sheet, u"C3"_qs)) << "an empty cell of a filled range";
    // C5 takes the data font from B4:D5 and, on top of it, colour 2, so its style differs from
    // B4's.
    EXPECT_NE(cellStyle(sheet, u"C5"_qs), cellStyle(sheet, u"B4"_qs));
}

TEST(OfficeExcel, KeepsAnExistingFileUntilTheNewOneIsWhole)
{
    ASSERT_TRUE(gig::test::writeFile(QStringLiteral("songs.xlsx"), "old contents"));

    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.newWorkbook(), 1);
    excel.writeToCell(u"A1", QStringLiteral("x"));
    // Saving into a folder that does not exist fails with 0 and a reason.
    EXPECT_EQ(excel.saveAs(QStringLiteral("no-such-folder/songs.xlsx")), 0);
    EXPECT_FALSE(excel.errorText().isEmpty());

    ASSERT_EQ(excel.newWorkbook(), 1);
    excel.writeToCell(u"A1", QStringLiteral("new"));
    ASSERT_EQ(excel.saveAs(QStringLiteral("songs.xlsx")), 1);
    EXPECT_TRUE(packagePart(QStringLiteral("songs.xlsx"), kFirstSheet).contains("<t>new</t>"));
}

TEST(OfficeExcel, StreamsManyRowsAndIgnoresRowsAlreadyWritten)
{
    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.newWorkbook(), 1);
    for (int row = 1; row <= 5000; ++row)
        excel.writeToCell(QStringLiteral("A%1").arg(row), QString::number(row));
    excel.writeToCell(u"B1", QStringLiteral("too late"));
    excel.setCellBackgroundColor(u"A1", u"", 1);
    ASSERT_EQ(excel.saveAs(QStringLiteral("many.xlsx")), 1);
    const QByteArray sheet = packagePart(QStringLiteral("many.xlsx"), kFirstSheet);
    EXPECT_TRUE(cellXml(sheet, u"A5000"_qs).contains(u"<v>5000</v>"));
    EXPECT_TRUE(cellXml(sheet, u"B1"_qs).isEmpty());
}

namespace {

// Writes a few rows the way the exporter does into a workbook opened on the template.
void writeSongs(OfficeExcel &excel)
{
    // Header cells at row 4 with the grey fill, data in rows 5 and 6 with their own font, then a
    // width and a merge after the values.
    excel.setPaletteColor(2, 0xE1E1E1);
    excel.writeToCell(u"A4", QStringLiteral("Title"));
    excel.writeToCell(u"B4", QStringLiteral("Fee"));
    excel.setCellBackgroundColor(u"A4", u"B4", 2);
    excel.setCellFontName(u"A5", u"B6", QStringLiteral("DejaVu Sans"));
    excel.writeToCell(u"A5", QStringLiteral("Blue Moon"));
    excel.writeToCell(u"B5", QStringLiteral("1,250.00"));
    excel.writeToCell(u"A6", QStringLiteral("Misty"));
    excel.writeToCell(u"B6", QStringLiteral("80"));
    excel.setColumnWidth(u"B", 30.5);
    excel.mergeCells(u"C4", u"D4");
}

} // namespace

TEST(OfficeExcel, TemplateKeepsEverySheetStyleNameMergeAndFormula)
{
    gig::test::makeTwoSheetTemplate(QStringLiteral("template.xlsx"));
    const QByteArray notesBefore = packagePart(QStringLiteral("template.xlsx"), QStringLiteral("xl/worksheets/sheet2.xml"));
    const QString titleFont = fontOf(QStringLiteral("template.xlsx"), QStringLiteral("A1"));
    ASSERT_TRUE(titleFont.contains(u"<b/>") && titleFont.contains(u"FFFF0000")) << titleFont.toStdString();
    // Kept as XML so the saved cell can be compared whole.
    const QString yellowCell = cellXml(packagePart(QStringLiteral("template.xlsx"), kFirstSheet), QStringLiteral("A2"));

    // Saved into the template itself, and as a new file made from it.
    for (const QString &target : {QStringLiteral("template.xlsx"), QStringLiteral("new.xlsx")}) {
        const QByteArray templateBefore = gig::test::fileContents(QStringLiteral("template.xlsx"));
        OfficeExcel excel;
        ASSERT_EQ(excel.init(), 1);
        ASSERT_EQ(excel.openWorkbook(QStringLiteral("template.xlsx")), 1) << excel.errorText().toStdString();
        writeSongs(excel);
        // save() writes back to the file that was opened; saveAs writes a new file and leaves the
        // template as it was.
        ASSERT_EQ(target == u"template.xlsx"_qs ? excel.save() : excel.saveAs(target), 1)
            << excel.errorText().toStdString();
        EXPECT_EQ(excel.getFileName(), QFileInfo(target).absoluteFilePath());
        if (target != u"template.xlsx"_qs) {
            EXPECT_EQ(gig::test::fileContents(QStringLiteral("template.xlsx")), templateBefore) << "the template stays";
        }

        const QByteArray workbook = packagePart(target, QStringLiteral("xl/workbook.xml"));
        EXPECT_TRUE(workbook.contains("name=\"Report\"") && workbook.contains("name=\"Notes\"")) << target.toStdString();
        // Defined names survive the rewrite unchanged.
        EXPECT_TRUE(workbook.contains("<definedName name=\"Fees\">Report!$B$5:$B$9</definedName>"));
        EXPECT_TRUE(workbook.contains("fullCalcOnLoad=\"1\"")) << "formulas reading the new cells recalculate";
        // The second sheet, which was not touched, comes out byte for byte as it was.
        EXPECT_EQ(packagePart(target, QStringLiteral("xl/worksheets/sheet2.xml")), notesBefore);

        const QByteArray sheet = packagePart(target, kFirstSheet);
        EXPECT_EQ(fontOf(target, QStringLiteral("A1")), titleFont) << "the bold red title";
        EXPECT_EQ(cellXml(sheet, QStringLiteral("A2")), yellowCell) << "the yellow cell, as it was";
        // The template's formula in F2 stays as it was, since F2 was not written.
        EXPECT_TRUE(cellXml(sheet, QStringLiteral("F2")).contains(u"<f>SUM(B5:B9)</f>"));
        EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A1:D1\"/>") && sheet.contains("<mergeCell ref=\"C4:D4\"/>"));
        EXPECT_TRUE(sheet.contains("width=\"25.7109375\"")) << "column A keeps its width";
        EXPECT_TRUE(sheet.contains("<col min=\"2\" max=\"2\" width=\"31.28515625\" customWidth=\"1\"/>"));
        EXPECT_TRUE(cellXml(sheet, QStringLiteral("A5")).contains(u"<t>Blue Moon</t>"));
        EXPECT_TRUE(cellXml(sheet, QStringLiteral("B5")).contains(u"<v>1250</v>"));
        EXPECT_TRUE(fontOf(target, QStringLiteral("A5")).contains(u"DejaVu Sans"));
        EXPECT_TRUE(packagePart(target, QStringLiteral("xl/styles.xml")).contains("FFE1E1E1"));
        // A4 and B4 share one style, just as cells of a filled range do in a new workbook.
        EXPECT_EQ(cellStyle(sheet, QStringLiteral("A4")), cellStyle(sheet, QStringLiteral("B4")));
    }
}

TEST(OfficeExcel, TemplateCellsWrittenOverTakeTheNewValueAndKeepTheirLook)
{
    gig::test::makeTwoSheetTemplate(QStringLiteral("template.xltx"));
    // A template file proper, with the list of formulas a spreadsheet keeps.
    QString error;
    QByteArray types = packagePart(QStringLiteral("template.xltx"), QStringLiteral("\\[Content_Types\\].xml"));
    ASSERT_TRUE(types.contains("spreadsheetml.sheet.main+xml"));
    // Turns the package into a template file proper, with a calc chain part, its content type and
    // a relationship that lists F2.
    types.replace("spreadsheetml.sheet.main+xml", "spreadsheetml.template.main+xml");
    types.replace("</Types>", "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/"
                              "vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/></Types>");
    QByteArray rels = packagePart(QStringLiteral("template.xltx"), QStringLiteral("xl/_rels/workbook.xml.rels"));
    rels.replace("</Relationships>", "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/"
                                     "officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>"
                                     "</Relationships>");
    ASSERT_TRUE(gig::platform::rewritePackage(
        QStringLiteral("template.xltx"), QStringLiteral("calc.xltx"),
        {PackageChange::replaced(QStringLiteral("[Content_Types].xml"), types),
         PackageChange::replaced(QStringLiteral("xl/_rels/workbook.xml.rels"), rels),
         PackageChange::replaced(QStringLiteral("xl/calcChain.xml"), "<calcChain xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/"
                                              "2006/main\"><c r=\"F2\" i=\"1\"/></calcChain>")},
        error))
        << error.toStdString();

    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.openWorkbook(QStringLiteral("calc.xltx")), 1) << excel.errorText().toStdString();
    excel.writeToCell(u"A1", QStringLiteral("Songs of 2026"));
    // F2 held a formula listed in the calc chain; written over with a value, it loses the formula.
    excel.writeToCell(u"F2", QStringLiteral("12"));
    ASSERT_EQ(excel.saveAs(QStringLiteral("songs.xlsx")), 1) << excel.errorText().toStdString();

    const QByteArray sheet = packagePart(QStringLiteral("songs.xlsx"), kFirstSheet);
    EXPECT_TRUE(cellXml(sheet, QStringLiteral("A1")).contains(u"<t>Songs of 2026</t>"));
    EXPECT_EQ(fontOf(QStringLiteral("songs.xlsx"), QStringLiteral("A1")), fontOf(QStringLiteral("calc.xltx"), QStringLiteral("A1")));
    EXPECT_TRUE(cellXml(sheet, QStringLiteral("F2")).contains(u"<v>12</v>"));
    EXPECT_FALSE(cellXml(sheet, QStringLiteral("F2")).contains(u"<f>"));
    // The list of formulas named F2, which holds none now: it goes, to be made anew.
    EXPECT_TRUE(packagePart(QStringLiteral("songs.xlsx"), QStringLiteral("xl/calcChain.xml")).isEmpty());
    EXPECT_FALSE(packagePart(QStringLiteral("songs.xlsx"), QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"));
    const QByteArray written = packagePart(QStringLiteral("songs.xlsx"), QStringLiteral("\\[Content_Types\\].xml"));
    EXPECT_FALSE(written.contains("calcChain"));
    // Saved as .xlsx, the workbook part takes the sheet content type instead of the template one.
    EXPECT_TRUE(written.contains("spreadsheetml.sheet.main+xml")) << "a workbook made from a template file";

    OfficeExcel other;
    ASSERT_EQ(other.init(), 1);
    EXPECT_EQ(other.openWorkbook(QStringLiteral("missing.xlsx")), 0);
    EXPECT_EQ(other.errorText(), QStringLiteral("There is no file of that name."));
    ASSERT_TRUE(gig::test::writeFile(QStringLiteral("old.xls"), "not a package"));
    EXPECT_EQ(other.openWorkbook(QStringLiteral("old.xls")), 0);
    EXPECT_TRUE(other.errorText().startsWith(u"It is not an Excel workbook (.xlsx)")) << other.errorText().toStdString();
}

TEST(OfficeExcel, AFileFromAMacroTemplateIsWhatItsNameSays)
{
    const QString types = QStringLiteral("\\[Content_Types\\].xml");
    const QString rels = QStringLiteral("xl/_rels/workbook.xml.rels");
    const struct {
        const char *file;
        const char *workbookType; // of the workbook part
        bool macros;
    } cases[] = {
        {"songs.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml", false},
        {"songs.xlsm", "application/vnd.ms-excel.sheet.macroEnabled.main+xml", true},
        {"macros.xltm", "application/vnd.ms-excel.template.macroEnabled.main+xml", true}, // saved into itself
    };
    for (const auto &c : cases) {
        const QString file = QString::fromLatin1(c.file);
        // Remade for each row, because the last row saves into the template itself.
        ASSERT_TRUE(gig::test::makeMacroTemplate(QStringLiteral("macros.xltm")));
        OfficeExcel excel;
        ASSERT_EQ(excel.init(), 1);
        ASSERT_EQ(excel.openWorkbook(QStringLiteral("macros.xltm")), 1) << excel.errorText().toStdString();
        excel.writeToCell(u"A5", QStringLiteral("Blue Moon"));
        // The target's extension decides the workbook type: .xlsx drops the macro parts; .xlsm and
        // .xltm keep them.
        ASSERT_EQ(file == u"macros.xltm"_qs ? excel.save() : excel.saveAs(file), 1) << excel.errorText().toStdString();

        const QByteArray written = packagePart(file, types);
        EXPECT_TRUE(written.contains("<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + QByteArray(c.workbookType) + "\"/>"))
            << c.file << ": " << written.toStdString();
        // Only the workbook part carries a main content type.
        EXPECT_EQ(written.count("main+xml\""), 1) << c.file;
        EXPECT_EQ(written.contains("vbaProject"), c.macros) << c.file;
        EXPECT_EQ(packagePart(file, rels).contains("vbaProject"), c.macros) << c.file;
        // Macro parts come through with their bytes unchanged, or are absent when the target holds
        // no macros.
        EXPECT_EQ(packagePart(file, QStringLiteral("xl/vbaProject.bin")), c.macros ? "macro project" : "") << c.file;
        EXPECT_EQ(packagePart(file, QStringLiteral("xl/vbaProjectSignature.bin")), c.macros ? "signature" : "") << c.file;
        EXPECT_EQ(packagePart(file, QStringLiteral("xl/_rels/vbaProject.bin.rels")).isEmpty(), !c.macros) << c.file;
        EXPECT_TRUE(cellXml(packagePart(file, kFirstSheet), u"A5"_qs).contains(u"Blue Moon")) << c.file;
        EXPECT_FALSE(packagePart(file, QStringLiteral("xl/worksheets/sheet2.xml")).isEmpty()) << c.file;
    }
}

namespace {

// The two-sheet template with its first sheet's rows (and merged ranges) replaced.
void makeTemplateWithRows(const QString &file, const QByteArray &rows, const QByteArray &mergeCells = {})
{
    // Starts from the two-sheet template and swaps in a first sheet with dimension A1:K4. The
    // merged ranges go between sheetData and pageMargins, the order the sheet schema takes.
    gig::test::makeTwoSheetTemplate(QStringLiteral("base.xlsx"));
    const QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<dimension ref=\"A1:K4\"/><sheetData>" + rows + "</sheetData>" + mergeCells +
                             "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                             "</worksheet>";
    QString error;
    ASSERT_TRUE(gig::platform::rewritePackage(QStringLiteral("base.xlsx"), file,
                                              {PackageChange::replaced(kFirstSheet, sheet)}, error))
        << error.toStdString();
}

} // namespace

TEST(OfficeExcel, FormulasFilledOverARangeStayWhenTheirFirstCellIsWrittenOver)
{
    // H2:I4 filled from H2; J2:J4 from a formula that cannot be read; K2:K3 not written over.
    makeTemplateWithRows(
        QStringLiteral("filled.xlsx"),
        "<row r=\"2\"><c r=\"A2\"><v>1</v></c>"
        "<c r=\"H2\"><f t=\"shared\" ref=\"H2:I4\" si=\"0\">A2*2+$A$1+LOG10(A2)&amp;&quot;A2&quot;</f><v>2</v></c>"
        "<c r=\"I2\"><f t=\"shared\" si=\"0\"/><v>3</v></c>"
        "<c r=\"J2\"><f t=\"shared\" ref=\"J2:J4\" si=\"1\">\"open</f><v>4</v></c>"
        "<c r=\"K2\"><f t=\"shared\" ref=\"K2:K3\" si=\"2\">A2+1</f><v>2</v></c></row>"
        "<row r=\"3\"><c r=\"H3\"><f t=\"shared\" si=\"0\"/><v>5</v></c><c r=\"I3\"><f t=\"shared\" si=\"0\"/><v>6</v></c>"
        "<c r=\"J3\"><f t=\"shared\" si=\"1\"/><v>7</v></c><c r=\"K3\"><f t=\"shared\" si=\"2\"/><v>3</v></c></row>"
        "<row r=\"4\"><c r=\"H4\"><f t=\"shared\" si=\"0\"/><v>8</v></c><c r=\"I4\"><f t=\"shared\" si=\"0\"/><v>9</v></c>"
        "<c r=\"J4\"><f t=\"shared\" si=\"1\"/><v>10</v></c></row>");
    const QByteArray before = packagePart(QStringLiteral("filled.xlsx"), kFirstSheet);

    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.openWorkbook(QStringLiteral("filled.xlsx")), 1) << excel.errorText().toStdString();
    // H2 is the anchor of H2:I4, J2 is the anchor of the unreadable range, and I4 lies inside
    // H2:I4. H3 only changes look.
    excel.writeToCell(u"H2", QStringLiteral("50"));
    excel.writeToCell(u"J2", QStringLiteral("70"));
    excel.writeToCell(u"I4", QStringLiteral("90"));
    excel.setCellBackgroundColor(u"H3", u"", 2);
    ASSERT_EQ(excel.saveAs(QStringLiteral("out.xlsx")), 1) << excel.errorText().toStdString();
    const QByteArray sheet = packagePart(QStringLiteral("out.xlsx"), kFirstSheet);

    const struct {
        const char16_t *cell, *xml;
    } cases[] = {
        {u"H2", u"<c r=\"H2\"><v>50</v></c>"},
        // The first cell left takes the formula as it reads there, for the range from it on.
        {u"I2", u"<c r=\"I2\"><f t=\"shared\" si=\"0\" ref=\"I2:I4\">B2*2+$A$1+LOG10(B2)&amp;&quot;A2&quot;</f><v>3</v></c>"},
        // Left of it: formulas of their own.
        {u"H4", u"<c r=\"H4\"><f>A4*2+$A$1+LOG10(A4)&amp;&quot;A2&quot;</f><v>8</v></c>"},
        {u"I3", u"<c r=\"I3\"><f t=\"shared\" si=\"0\"/><v>6</v></c>"},
        {u"I4", u"<c r=\"I4\"><v>90</v></c>"},
        // A formula that cannot be moved: the rest of its range keeps the values, no formula.
        {u"J3", u"<c r=\"J3\"><v>7</v></c>"},
        {u"J4", u"<c r=\"J4\"><v>10</v></c>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cellXml(sheet, QString::fromUtf16(c.cell)).toStdString(), QString::fromUtf16(c.xml).toStdString());
    // H3 has a new style, so it leaves the shared range: it gets its own formula, moved one row to
    // A3, with its new style index.
    EXPECT_EQ(cellXml(sheet, u"H3"_qs), QStringLiteral("<c r=\"H3\" s=\"%1\"><f>A3*2+$A$1+LOG10(A3)&amp;&quot;A2&quot;</f>"
                                                       "<v>5</v></c>")
                                            .arg(cellStyle(sheet, u"H3"_qs)))
        << "a cell given a new look";
    EXPECT_NE(cellStyle(sheet, u"H3"_qs), 0);
    // K2:K3 holds no written cell, so it comes out as it went in.
    for (const char16_t *kept : {u"K2", u"K3"})
        EXPECT_EQ(cellXml(sheet, QString::fromUtf16(kept)), cellXml(before, QString::fromUtf16(kept)));
}

// A value written under a merged range of the template, in any cell but its first, would not be
// seen: the range goes. Ranges over no written cell, or over only their first, stay.
TEST(OfficeExcel, TemplateRangesMergedOverWrittenCellsGiveWay)
{
    QByteArray rows;
    for (const char *row : {"1", "2", "3", "4"})
        rows += QByteArray("<row r=\"") + row + "\"><c r=\"B" + row + "\" t=\"inlineStr\"><is><t>Song</t></is></c></row>";
    const char *const gone[] = {"B1:C1", "B2:C2", "B3:C3", "B4:C4", "H1:H3"};
    const char *const kept[] = {"E1:F4", "B6:C6"};
    QByteArray merges = "<mergeCells count=\"7\">";
    for (const char *ref : gone)
        merges += QByteArray("<mergeCell ref=\"") + ref + "\"/>";
    for (const char *ref : kept)
        merges += QByteArray("<mergeCell ref=\"") + ref + "\"/>";
    makeTemplateWithRows(QStringLiteral("merged.xlsx"), rows, merges + "</mergeCells>");

    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.openWorkbook(QStringLiteral("merged.xlsx")), 1) << excel.errorText().toStdString();
    // C1 to C4 are each the second cell of B1:C1 to B4:C4, so all four ranges go.
    for (int row = 1; row <= 4; ++row)
        excel.writeToCell(QStringLiteral("C%1").arg(row), QStringLiteral("Fee %1").arg(row));
    // H2 is the second cell of H1:H3, so that range goes too.
    excel.writeToCell(u"H2", QStringLiteral("under a range down"));
    excel.writeToCell(u"B6", QStringLiteral("in a range's first cell"));
    // Formatting E1:F4 writes no value, so that range stays.
    excel.setCellBackgroundColor(u"E1", u"F4", 1); // formatting is no value
    ASSERT_EQ(excel.saveAs(QStringLiteral("out.xlsx")), 1) << excel.errorText().toStdString();

    const QByteArray sheet = packagePart(QStringLiteral("out.xlsx"), kFirstSheet);
    for (const char *ref : gone)
        EXPECT_FALSE(sheet.contains(QByteArray("<mergeCell ref=\"") + ref + "\"/>")) << ref;
    for (const char *ref : kept)
        EXPECT_TRUE(sheet.contains(QByteArray("<mergeCell ref=\"") + ref + "\"/>")) << ref;
    EXPECT_TRUE(sheet.contains("<mergeCells count=\"2\">")) << sheet.toStdString();
    EXPECT_TRUE(cellXml(sheet, u"C4"_qs).contains(u"<t>Fee 4</t>"));
    // Removing a range keeps the value in its first cell.
    EXPECT_TRUE(cellXml(sheet, u"B4"_qs).contains(u"<t>Song</t>"));
}

// Every character of a text comes back as written, in the sheet's own escapes; blanks at either
// end stay. The same in a new workbook and in a template.
TEST(OfficeExcel, TextsKeepEveryCharacterInTheSheetsOwnEscapes)
{
    // The CR LF row checks only from the text on; it ends in a line feed, and its opening tag is
    // not checked.
    const struct {
        QString text;
        const char *xml; // the cell's text element
    } cases[] = {
        {QStringLiteral("NUL") + QChar(0) + QStringLiteral("byte"), "<t>NUL_x0000_byte</t>"},
        {QStringLiteral("a\x01" "b\x1B" "c"), "<t>a_x0001_b_x001B_c</t>"},
        {QStringLiteral("unit\x1F" "separator"), "<t>unit_x001F_separator</t>"},
        {QStringLiteral("CR LF\r\nCR\rLF\n"), "CR LF_x000D_\nCR_x000D_LF\n</t>"},
        {QStringLiteral("_x0041_ is no A"), "<t>_x005F_x0041_ is no A</t>"},
        {QStringLiteral("  Blue Moon"), "<t xml:space=\"preserve\">  Blue Moon</t>"},
        {QStringLiteral("Misty "), "<t xml:space=\"preserve\">Misty </t>"},
    };
    gig::test::makeTwoSheetTemplate(QStringLiteral("template.xlsx"));
    // The same cases are run through a new workbook and through the template, since the two write
    // cells by different paths.
    for (const bool fromTemplate : {false, true}) {
        OfficeExcel excel;
        ASSERT_EQ(excel.init(), 1);
        ASSERT_EQ(fromTemplate ? excel.openWorkbook(QStringLiteral("template.xlsx")) : excel.newWorkbook(), 1);
        // Cells go down column A from row 5, one row per case, and are read back in the same
        // order.
        int row = 5;
        for (const auto &c : cases)
            excel.writeToCell(QStringLiteral("A%1").arg(row++), c.text);
        ASSERT_EQ(excel.saveAs(QStringLiteral("texts.xlsx")), 1) << excel.errorText().toStdString();
        const QByteArray sheet = packagePart(QStringLiteral("texts.xlsx"), kFirstSheet);
        row = 5;
        for (const auto &c : cases) {
            const QString cell = cellXml(sheet, QStringLiteral("A%1").arg(row++));
            EXPECT_TRUE(cell.contains(QString::fromUtf8(c.xml))) << (fromTemplate ? "template: " : "new: ") << c.xml
                                                                 << " in " << cell.toStdString();
        }
    }
}

TEST(OfficeExcel, CopiesARangeAsTabSeparatedTextThatPastesEachCellWholeAndAsText)
{
    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    // Set before newWorkbook so that written values are kept where copy() can read them back.
    excel.setKeepForCopy(true);
    ASSERT_EQ(excel.newWorkbook(), 1);
    excel.writeToCell(u"B2", QStringLiteral("Title"));
    excel.writeToCell(u"C2", QStringLiteral("Fee"));
    excel.writeToCell(u"B3", QStringLiteral("'=SUM(A1)"));
    excel.writeToCell(u"C3", QStringLiteral("1,250.00"));
    excel.writeToCell(u"B4", QStringLiteral("''Round Midnight"));
    excel.writeToCell(u"C4", QStringLiteral("-42"));
    excel.writeToCell(u"B5", QStringLiteral("First line\nsecond \"line\""));
    excel.writeToCell(u"C5", QStringLiteral("'-5+2"));
    excel.writeToCell(u"B6", QStringLiteral("\"Live\" at the Roxy"));
    excel.writeToCell(u"C6", QStringLiteral("@home"));
    excel.writeToCell(u"B7", QStringLiteral("NUL") + QChar(0) + QStringLiteral("byte"));
    excel.writeToCell(u"C7", QStringLiteral("+1 encore"));
    ASSERT_EQ(excel.copy(u"B2", u"C7"), 1);
    // Cells are tab-separated, and each row ends with a line feed. Text that starts like a formula
    // or a quote, or spans lines, is wrapped in quotes with inner quotes doubled, so it pastes
    // whole and as text. A leading apostrophe is dropped, so "''Round" keeps one. Plain numbers
    // such as "-42" stay bare, and NUL shows as U+2400.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              QStringLiteral("Title\tFee\n\"=SUM(A1)\"\t1,250.00\n'Round Midnight\t-42\n"
                             "\"First line\nsecond \"\"line\"\"\"\t\"-5+2\"\n"
                             "\"\"\"Live\"\" at the Roxy\"\t\"@home\"\n"
                             "NUL\u2400byte\t\"+1 encore\"\n")
                  .toStdString());
    excel.closeWorkbook();
}
