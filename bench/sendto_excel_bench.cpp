// The whole Excel export of 200,000 rows x 10 columns (or the number given): the list read, each
// record's cells formatted through their pictures, laid out by the header and detail grids and
// written by the workbook writer, next to a bare constant-memory libxlsxwriter loop writing the
// same cells with the same formats. The gap is what the export does beyond writing cells.
#include "export/sendto_excel.h"
#include "export/sendto_file.h"

#include "platform/core/decimal.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace gig::system;
using gig::platform::Decimal;
using gig::platform::QueueRow;
using gig::platform::Value;

namespace {

constexpr int kColumns = 10;
constexpr int kRounds = 7;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Rows made as they are asked for: eight texts and two amounts of money.
class GeneratedRows : public SendToRows {
public:
    explicit GeneratedRows(qint64 count) : m_count(count) {}
    qint64 count() override { return m_count; }
    void rewind() override { m_next = 0; }
    bool next(QueueRow &row) override
    {
        if (m_next >= m_count)
            return false;
        row.fields.resize(kColumns);
        for (int c = 0; c < kColumns; ++c)
            row.fields[size_t(c)] = c == 2 || c == 5 ? Value(Decimal::fromScaled(100000 + m_next % 9973 * 125, 2))
                                                     : Value(QStringLiteral("Song title %1 col %2").arg(m_next % 997).arg(c));
        ++m_next;
        return true;
    }

private:
    qint64 m_count;
    qint64 m_next = 0;
};

ListBoxProperties list()
{
    QString format;
    for (int c = 0; c < kColumns; ++c)
        format += c == 2 || c == 5 ? QStringLiteral("60R(2)|M~Fee %1~@n10.2@").arg(c)
                                   : QStringLiteral("80L(2)|M~Column %1~@s40@").arg(c);
    ListBoxProperties properties;
    properties.format = gig::platform::ListFormat::parse(format);
    properties.fontName = QStringLiteral("DejaVu Sans");
    properties.fontSize = 9;
    return properties;
}

double exportAll(const QString &file, qint64 rows)
{
    const auto start = std::chrono::steady_clock::now();
    GeneratedRows source(rows);
    SendToExcel excel;
    SendToFile driver;
    if (driver.init(excel, file, source, list(), 0, SendToOptions{}) == 0) {
        qint64 done = 0;
        int progress = 0;
        while (driver.next(done, progress, nullptr, nullptr) == 0)
            excel.setDetail();
    }
    driver.kill();
    return seconds(start);
}

// The same cells in the same looks as the export gives them, in the same writer mode: the
// headings shaded grey in black type over columns as wide as the list's, the data in the
// list's font, the amounts with grouping and two places.
double bareLoop(const QString &file, qint64 rows)
{
    const auto start = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *heading = workbook_add_format(book);
    format_set_font_color(heading, 0x000000);
    format_set_pattern(heading, LXW_PATTERN_SOLID);
    format_set_bg_color(heading, 0xE1E1E1);
    lxw_format *text = workbook_add_format(book);
    format_set_font_name(text, "DejaVu Sans");
    format_set_font_size(text, 9);
    lxw_format *amount = workbook_add_format(book);
    format_set_font_name(amount, "DejaVu Sans");
    format_set_font_size(amount, 9);
    format_set_num_format(amount, "#,##0.00");
    for (int c = 0; c < kColumns; ++c) {
        const bool money = c == 2 || c == 5;
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), money ? 15 : 20, nullptr);
        const QString title = money ? QStringLiteral("Fee %1").arg(c) : QStringLiteral("Column %1").arg(c);
        worksheet_write_string(sheet, 0, lxw_col_t(c), title.toUtf8().constData(), heading);
    }
    for (qint64 r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c == 2 || c == 5)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), 1000 + double(r % 9973) * 1.25, amount);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                       QStringLiteral("Song title %1 col %2").arg(r % 997).arg(c).toUtf8().constData(),
                                       text);
        }
    }
    workbook_close(book);
    return seconds(start);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    QTemporaryDir folder;
    // Rounds alternate which side goes first, so that the machine's load falls on both alike.
    std::vector<double> bare, exported;
    for (int round = 0; round < kRounds; ++round) {
        const auto runBare = [&] { bare.push_back(bareLoop(folder.filePath(QStringLiteral("bare.xlsx")), rows)); };
        const auto runExport = [&] {
            exported.push_back(exportAll(folder.filePath(QStringLiteral("export.xlsx")), rows));
        };
        if (round % 2 == 0) {
            runBare();
            runExport();
        } else {
            runExport();
            runBare();
        }
    }
    std::printf("Excel export %lld rows x %d columns, medians of %d rounds: bare loop %.3f s, export %.3f s, "
                "ratio %.2f (target: at most 1.20)\n",
                rows, kColumns, kRounds, median(bare), median(exported), median(exported) / median(bare));
    return 0;
}
