#include "platform/office/office_excel.h"

#include "package_part.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <xlsxwriter.h>

using gig::platform::OfficeExcel;
using gig::test::packagePart;

namespace {

const QString kSheet = QStringLiteral("xl/worksheets/sheet1.xml");

// The <c> element of one cell in a sheet's XML, empty when the cell is not there.
QString cellXml(const QByteArray &sheet, const QString &cell)
{
    const QRegularExpression pattern(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(cell));
    return pattern.match(QString::fromUtf8(sheet)).captured(0);
}

// The style number a cell carries (0 when it has none).
int cellStyle(const QByteArray &sheet, const QString &cell)
{
    const QRegularExpression pattern(QStringLiteral(" s=\"(\\d+)\""));
    return pattern.match(cellXml(sheet, cell)).captured(1).toInt();
}

} // namespace

TEST(OfficeExcel, WritesTypedCellsWidthsMergesAndFormatting)
{
    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.newWorkbook(), 1);
    excel.setPaletteColor(2, 0xE1E1E1);
    excel.writeToCell(u"B2", QStringLiteral("Group"));
    excel.mergeCells(u"B2", u"D2");
    excel.writeToCell(u"B3", QStringLiteral("Title"));
    excel.setColumnWidth(u"B", 30.5);
    excel.writeToCell(u"C3", QStringLiteral("Fee"));
    excel.setCellBackgroundColor(u"B2", u"D3", 2);
    excel.setCellFontColor(u"B2", u"D3", 0);
    excel.setCellFontName(u"B4", u"D5", QStringLiteral("DejaVu Sans"));
    excel.writeToCell(u"B4", QStringLiteral("'=SUM(A1)"));
    excel.writeToCell(u"C4", QStringLiteral("1,250.00"));
    excel.writeToCell(u"D4", QStringLiteral("-42"));
    excel.writeToCell(u"B5", QStringLiteral("12/25/2020"));
    excel.writeToCell(u"C5", QStringLiteral("Tom & \"Jerry\" <live>"));
    excel.setCellFontColor(u"C5", u"", 2);
    ASSERT_EQ(excel.saveAs(QStringLiteral("out.xlsx")), 1) << excel.errorText().toStdString();
    EXPECT_EQ(excel.getFileName(), QFileInfo(QStringLiteral("out.xlsx")).absoluteFilePath());

    const QByteArray sheet = packagePart(QStringLiteral("out.xlsx"), kSheet);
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
    EXPECT_NE(cellStyle(sheet, u"B3"_qs), 0);
    EXPECT_EQ(cellStyle(sheet, u"B3"_qs), cellStyle(sheet, u"C3"_qs));
    EXPECT_EQ(cellStyle(sheet, u"D3"_qs), cellStyle(sheet, u"C3"_qs)) << "an empty cell of a filled range";
    EXPECT_NE(cellStyle(sheet, u"C5"_qs), cellStyle(sheet, u"B4"_qs));
}

TEST(OfficeExcel, KeepsAnExistingFileUntilTheNewOneIsWhole)
{
    ASSERT_TRUE(gig::test::writeFile(QStringLiteral("songs.xlsx"), "old contents"));

    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.newWorkbook(), 1);
    excel.writeToCell(u"A1", QStringLiteral("x"));
    EXPECT_EQ(excel.saveAs(QStringLiteral("no-such-folder/songs.xlsx")), 0);
    EXPECT_FALSE(excel.errorText().isEmpty());

    ASSERT_EQ(excel.newWorkbook(), 1);
    excel.writeToCell(u"A1", QStringLiteral("new"));
    ASSERT_EQ(excel.saveAs(QStringLiteral("songs.xlsx")), 1);
    EXPECT_TRUE(packagePart(QStringLiteral("songs.xlsx"), kSheet).contains("<t>new</t>"));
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
    const QByteArray sheet = packagePart(QStringLiteral("many.xlsx"), kSheet);
    EXPECT_TRUE(cellXml(sheet, u"A5000"_qs).contains(u"<v>5000</v>"));
    EXPECT_TRUE(cellXml(sheet, u"B1"_qs).isEmpty());
}

TEST(OfficeExcel, TemplateBringsItsValuesWidthsAndMerges)
{
    {
        lxw_workbook *book = workbook_new("template.xlsx");
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Gigs");
        worksheet_write_string(sheet, 0, 0, "Band list", nullptr);
        worksheet_write_number(sheet, 0, 3, 2024, nullptr);
        worksheet_write_formula(sheet, 9, 0, "=SUM(B4:B9)", nullptr);
        worksheet_set_column(sheet, 1, 1, 40, nullptr);
        worksheet_merge_range(sheet, 1, 0, 1, 2, "Merged", nullptr);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    ASSERT_EQ(excel.openWorkbook(QStringLiteral("template.xlsx")), 1) << excel.errorText().toStdString();
    excel.writeToCell(u"A4", QStringLiteral("Blue Moon"));
    excel.writeToCell(u"D1", QStringLiteral("2025")); // the export's cell wins over the template's
    ASSERT_EQ(excel.save(), 1);
    EXPECT_EQ(excel.getFileName(), QFileInfo(QStringLiteral("template.xlsx")).absoluteFilePath());

    const QByteArray sheet = packagePart(QStringLiteral("template.xlsx"), kSheet);
    const QByteArray strings = packagePart(QStringLiteral("template.xlsx"), QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(sheet.contains("Band list") || strings.contains("Band list"));
    EXPECT_TRUE(cellXml(sheet, u"D1"_qs).contains(u"<v>2025</v>"));
    EXPECT_TRUE(cellXml(sheet, u"A10"_qs).contains(u"<f>SUM(B4:B9)</f>"));
    EXPECT_TRUE(sheet.contains("Blue Moon") || strings.contains("Blue Moon"));
    EXPECT_TRUE(sheet.contains("<mergeCell ref=\"A2:C2\"/>"));
    EXPECT_TRUE(sheet.contains("<col min=\"2\" max=\"2\" width=\"40.7109375\""));

    OfficeExcel other;
    ASSERT_EQ(other.init(), 1);
    EXPECT_EQ(other.openWorkbook(QStringLiteral("missing.xlsx")), 0);
}

TEST(OfficeExcel, CopiesARangeAsTabSeparatedText)
{
    OfficeExcel excel;
    ASSERT_EQ(excel.init(), 1);
    excel.setKeepForCopy(true);
    ASSERT_EQ(excel.newWorkbook(), 1);
    excel.writeToCell(u"B2", QStringLiteral("Title"));
    excel.writeToCell(u"C2", QStringLiteral("Fee"));
    excel.writeToCell(u"B3", QStringLiteral("'=SUM(A1)"));
    excel.writeToCell(u"C3", QStringLiteral("1,250.00"));
    ASSERT_EQ(excel.copy(u"B2", u"C3"), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Title\tFee\n=SUM(A1)\t1,250.00\n"));
    excel.closeWorkbook();
}
