// Office writers against their floor:
//  - 200,000 rows x 10 columns to .xlsx through the spreadsheet writer (cells named and typed as
//    the exporter hands them over) against a bare constant-memory libxlsxwriter loop writing the
//    same values with the same formats;
//  - peak memory of the .xlsx run for a quarter of the rows and for all of them (flat when the
//    writer streams);
//  - a .docx of 20,000 rows through the word-processor writer against writing its document XML
//    alone.
// Usage: office_bench [rows] [docx rows]
#include "platform/office/cell_address.h"
#include "platform/office/office_excel.h"
#include "platform/office/office_word.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace gig::platform;

namespace {

constexpr int kColumns = 10;
// Output row r takes pool row r % 997, so 200,000 rows reuse the same 997 distinct rows and the
// pool's memory stays fixed.
constexpr int kPoolRows = 997;

// Seconds elapsed on the steady clock since the given start point.
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One row's cells as the exporter has them (texts) and as a bare loop would write them.
struct PoolCell {
    QString text;
    // Bytes the bare loop writes for a text cell; left empty for number cells, which write number
    // instead.
    QByteArray utf8;
    bool isNumber = false;
    double number = 0;
    int format = 0; // 0 none, 1 grouped with 2 places, 2 date
};

// Builds the pool once, outside any timing: column 2 is a grouped two-place number, column 5 a
// plain count, column 7 apostrophe-protected date text, and the rest plain text.
std::vector<std::vector<PoolCell>> makePool()
{
    std::vector<std::vector<PoolCell>> pool(kPoolRows);
    for (int r = 0; r < kPoolRows; ++r) {
        auto &row = pool[size_t(r)];
        for (int c = 0; c < kColumns; ++c) {
            PoolCell cell;
            switch (c) {
            case 2: // a fee, "1,250.00"
                // For r = 200 the fee is 1250, shown in the English locale as "1,250.00".
                cell.number = 1000 + r * 1.25;
                cell.text = QLocale(QLocale::English).toString(cell.number, 'f', 2);
                cell.isNumber = true;
                cell.format = 1;
                break;
            case 5: // a count
                cell.number = r;
                cell.text = QString::number(r);
                cell.isNumber = true;
                break;
            case 7: // a date shown as text, protected with an apostrophe
                // For r = 13 this gives "'2/14/2026".
                cell.text = QStringLiteral("'%1/%2/2026").arg(r % 12 + 1).arg(r % 28 + 1);
                // The bare loop writes the text without its leading apostrophe, so both files hold
                // the same visible value.
                cell.utf8 = cell.text.mid(1).toUtf8();
                break;
            default:
                cell.text = QStringLiteral("Song title %1 col %2").arg(r).arg(c);
                cell.utf8 = cell.text.toUtf8();
            }
            row.push_back(cell);
        }
    }
    return pool;
}

double writeBare(const QString &file, int rows, const std::vector<std::vector<PoolCell>> &pool)
{
    const auto start = std::chrono::steady_clock::now();
    // In constant-memory mode libxlsxwriter flushes each row once a later row is started, so rows
    // must go in ascending order, as the loop below writes them.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *grouped = workbook_add_format(book);
    format_set_num_format(grouped, "#,##0.00");
    for (int r = 0; r < rows; ++r) {
        const auto &row = pool[size_t(r % kPoolRows)];
        for (int c = 0; c < kColumns; ++c) {
            const PoolCell &cell = row[size_t(c)];
            // Only format 1 gets the grouped format; the date column is a text cell, so no number
            // cell here ever carries format 2.
            if (cell.isNumber)
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), cell.number,
                                       cell.format == 1 ? grouped : nullptr);
            else
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.utf8.constData(), nullptr);
        }
    }
    workbook_close(book);
    return seconds(start);
}

// The writer gets only each cell's text, the way the exporter hands it over, and must work out
// number or text on its own; its cell addresses are one-based, so pool cell (0, 0) goes to column
// 1, row 1.
double writeOurs(const QString &file, int rows, const std::vector<std::vector<PoolCell>> &pool)
{
    const auto start = std::chrono::steady_clock::now();
    OfficeExcel excel;
    excel.init();
    excel.newWorkbook();
    for (int r = 0; r < rows; ++r) {
        const auto &row = pool[size_t(r % kPoolRows)];
        for (int c = 0; c < kColumns; ++c)
            excel.writeToCell(CellAddress{c + 1, r + 1}, row[size_t(c)].text);
    }
    excel.saveAs(file);
    return seconds(start);
}

// Peak resident size, in MiB, of a child that writes the given rows.
double peakMemoryOf(int rows, const QString &file, const std::vector<std::vector<PoolCell>> &pool)
{
    // The work runs in a forked child, so ru_maxrss reports that child's peak alone, unaffected by
    // earlier rounds in the parent.
    const pid_t child = fork();
    if (child == 0) {
        writeOurs(file, rows, pool);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // On Linux ru_maxrss is in kilobytes; dividing by 1024 gives MiB, and the cap of 250 keeps
        // it within an exit status's 0 to 255. For example, 80,000 kB exits as 78.
        _exit(int(std::min<long>(usage.ru_maxrss / 1024, 250)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Returns -1 when the child did not exit normally, for example when it was killed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString cellText(int column, int row)
{
    return QStringLiteral("Cell %1 of row %2").arg(column).arg(row);
}

// The same document's XML written by hand, straight to its file: the floor of the .docx writer.
void writeXmlAlone(const QString &file, int rows)
{
    // Title paragraph and table grid in the same form fillWord produces, written with no zip
    // packaging and no other document parts.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:body><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:sz w:val=\"28\"/>"
                     "</w:rPr><w:t>Song List</w:t></w:r></w:p><w:p/><w:tbl><w:tblGrid>";
    for (int c = 1; c <= kColumns; ++c)
        xml += "<w:gridCol w:w=\"900\"/>";
    xml += "</w:tblGrid>";
    // r = -1 is the shaded heading row; rows 0 to rows - 1 take the same cellText values that
    // fillWord writes.
    for (int r = -1; r < rows; ++r) {
        xml += "<w:tr>";
        for (int c = 1; c <= kColumns; ++c) {
            xml += "<w:tc><w:tcPr><w:tcW w:w=\"900\" w:type=\"dxa\"/>";
            if (r < 0)
                xml += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"C0C0C0\"/>";
            xml += "</w:tcPr><w:p><w:r><w:t xml:space=\"preserve\">";
            xml += (r < 0 ? QStringLiteral("Heading %1").arg(c) : cellText(c, r)).toUtf8();
            xml += "</w:t></w:r></w:p></w:tc>";
        }
        xml += "</w:tr>";
    }
    xml += "</w:tbl><w:p/><w:sectPr/></w:body></w:document>";
    QFile out(file);
    // The whole document is built in memory first and written in a single call, so the timing
    // covers both building and writing.
    out.open(QIODevice::WriteOnly);
    out.write(xml);
}

void fillWord(OfficeWord &word, int rows)
{
    word.newDoc();
    word.setFontName(QStringLiteral("DejaVu Sans"));
    word.setFontSize(9);
    word.setFontSize(14);
    word.alignCenter();
    word.insertText(QStringLiteral("Song List\r\n\r\n"));
    word.setFontSize(9);
    // One table row more than the data, for the headings; cells are addressed by column and then
    // row, both one-based, so data row r goes to table row r + 2.
    const int table = word.insertTable(kColumns, rows + 1);
    for (int c = 1; c <= kColumns; ++c) {
        word.tableWriteToCell(QStringLiteral("Heading %1").arg(c), table, c, 1);
        word.tableSetColumnWidth(table, c, 45);
        word.tableSetCellBackgroundColor(table, c, 1, 0xC0C0C0);
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            word.tableWriteToCell(cellText(c, r), table, c, r + 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi returns 0 for text it cannot parse, and max turns that into one row.
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    const int docxRows = argc > 2 ? std::max(1, atoi(argv[2])) : 20000;
    QTemporaryDir folder;
    const auto pool = makePool();
    const QString bare = folder.filePath(QStringLiteral("bare.xlsx"));
    const QString ours = folder.filePath(QStringLiteral("ours.xlsx"));

    // Each size keeps the fastest of five rounds, and every round overwrites the same two files.
    double bestBare = 1e9, bestOurs = 1e9;
    for (int round = 0; round < 5; ++round) {
        bestBare = std::min(bestBare, writeBare(bare, rows, pool));
        bestOurs = std::min(bestOurs, writeOurs(ours, rows, pool));
    }
    std::printf("xlsx %d rows x %d columns: bare loop %.3f s, writer %.3f s, ratio %.2f (target <= 1.20)\n",
                rows, kColumns, bestBare, bestOurs, bestOurs / bestBare);

    // Each size runs in a child of its own; with the default 200,000 rows the quarter is 50,000,
    // and a ratio near 1 means memory does not grow with the rows.
    const double quarter = peakMemoryOf(rows / 4, ours, pool);
    const double whole = peakMemoryOf(rows, ours, pool);
    std::printf("xlsx peak memory: %d rows %.0f MiB, %d rows %.0f MiB, ratio %.2f (flat: about 1)\n",
                rows / 4, quarter, rows, whole, whole / quarter);

    const QString xmlFile = folder.filePath(QStringLiteral("document.xml"));
    const QString docx = folder.filePath(QStringLiteral("ours.docx"));
    double bestXml = 1e9, bestDocx = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        writeXmlAlone(xmlFile, docxRows);
        bestXml = std::min(bestXml, seconds(start));

        start = std::chrono::steady_clock::now();
        // A fresh writer each round, so building, filling and saving are all inside the timed
        // span.
        OfficeWord full;
        fillWord(full, docxRows);
        full.saveAs(docx);
        bestDocx = std::min(bestDocx, seconds(start));
    }
    std::printf("docx %d rows x %d columns: document XML alone %.3f s, writer %.3f s, ratio %.2f (target <= 2.00)\n",
                docxRows, kColumns, bestXml, bestDocx, bestDocx / bestXml);
    return 0;
}
