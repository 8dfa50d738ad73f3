#pragma once

#include "package_part.h"

#include "platform/office/zip_package.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <xlsxwriter.h>

namespace gig::test {

// Reading a written workbook back, and a template to write into.

inline const QString kFirstSheet = QStringLiteral("xl/worksheets/sheet1.xml");

// The <c> element of one cell in a sheet's XML, empty when the cell is not there.
inline QString cellXml(const QByteArray &sheet, const QString &cell)
{
    const QRegularExpression pattern(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(cell),
                                     QRegularExpression::DotMatchesEverythingOption); // a text may hold line feeds
    return pattern.match(QString::fromUtf8(sheet)).captured(0);
}

// The style number a cell carries (0 when it has none).
inline int cellStyle(const QByteArray &sheet, const QString &cell)
{
    return QRegularExpression(QStringLiteral(" s=\"(\\d+)\"")).match(cellXml(sheet, cell)).captured(1).toInt();
}

// The n-th (from 0) entry of a list of the style sheet.
inline QString styleEntry(const QByteArray &styles, const QString &list, const QString &entry, int n)
{
    const QString inner = QRegularExpression(QStringLiteral("<%1[^>]*>(.*?)</%1>").arg(list),
                                             QRegularExpression::DotMatchesEverythingOption)
                              .match(QString::fromUtf8(styles))
                              .captured(1);
    QRegularExpressionMatchIterator entries =
        QRegularExpression(QStringLiteral("<%1\\b[^>]*?(/>|>.*?</%1>)").arg(entry)).globalMatch(inner);
    for (int i = 0; entries.hasNext(); ++i) {
        const QString found = entries.next().captured(0);
        if (i == n)
            return found;
    }
    return {};
}

// The font entry of a cell of the first sheet.
inline QString fontOf(const QString &book, const QString &cell)
{
    const QByteArray styles = packagePart(book, QStringLiteral("xl/styles.xml"));
    const QString xf = styleEntry(styles, QStringLiteral("cellXfs"), QStringLiteral("xf"),
                                  cellStyle(packagePart(book, kFirstSheet), cell));
    const int font = QRegularExpression(QStringLiteral("fontId=\"(\\d+)\"")).match(xf).captured(1).toInt();
    return styleEntry(styles, QStringLiteral("fonts"), QStringLiteral("font"), font);
}

// A workbook of two sheets: "Report" with a bold red title merged over A1:D1, a yellow cell in
// A2, a formula in F2, column A widened, and the name Fees; then "Notes".
inline void makeTwoSheetTemplate(const QString &file)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet *report = workbook_add_worksheet(book, "Report");
    lxw_worksheet *notes = workbook_add_worksheet(book, "Notes");
    lxw_format *title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_color(title, LXW_COLOR_RED);
    lxw_format *yellow = workbook_add_format(book);
    format_set_pattern(yellow, LXW_PATTERN_SOLID);
    format_set_bg_color(yellow, LXW_COLOR_YELLOW);
    worksheet_merge_range(report, 0, 0, 0, 3, "Gig Report", title);
    worksheet_write_string(report, 1, 0, "Prepared for the band", yellow);
    worksheet_write_formula(report, 1, 5, "=SUM(B5:B9)", nullptr);
    worksheet_set_column(report, 0, 0, 25, nullptr);
    worksheet_write_string(notes, 0, 0, "Bring the spare strings", nullptr);
    workbook_define_name(book, "Fees", "=Report!$B$5:$B$9");
    workbook_close(book);
}

// The two-sheet workbook as a template with macros: a macro project signed, typed by its
// extension. False when it could not be written.
inline bool makeMacroTemplate(const QString &file)
{
    makeTwoSheetTemplate(QStringLiteral("plain.xlsx"));
    QByteArray types = packagePart(QStringLiteral("plain.xlsx"), QStringLiteral("\\[Content_Types\\].xml"));
    QByteArray rels = packagePart(QStringLiteral("plain.xlsx"), QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!types.contains("spreadsheetml.sheet.main+xml") || !rels.contains("</Relationships>"))
        return false;
    types.replace("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
                  "application/vnd.ms-excel.template.macroEnabled.main+xml");
    types.replace("</Types>", "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
                              "<Override PartName=\"/xl/vbaProjectSignature.bin\" "
                              "ContentType=\"application/vnd.ms-office.vbaProjectSignature\"/></Types>");
    rels.replace("</Relationships>", "<Relationship Id=\"rId90\" Type=\"http://schemas.microsoft.com/office/2006/"
                                     "relationships/vbaProject\" Target=\"vbaProject.bin\"/></Relationships>");
    using gig::platform::PackageChange;
    QString error;
    return gig::platform::rewritePackage(
        QStringLiteral("plain.xlsx"), file,
        {PackageChange::replaced(QStringLiteral("[Content_Types].xml"), types),
         PackageChange::replaced(QStringLiteral("xl/_rels/workbook.xml.rels"), rels),
         PackageChange::replaced(QStringLiteral("xl/vbaProject.bin"), "macro project"),
         PackageChange::replaced(QStringLiteral("xl/_rels/vbaProject.bin.rels"),
                                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" Type=\"http://schemas.microsoft.com/office/2006/relationships/"
                                 "vbaProjectSignature\" Target=\"vbaProjectSignature.bin\"/></Relationships>"),
         PackageChange::replaced(QStringLiteral("xl/vbaProjectSignature.bin"), "signature")},
        error);
}

} // namespace gig::test
