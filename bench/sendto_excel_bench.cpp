// The whole Excel export of 200,000 rows x 10 columns (or the number given): the list read, each
// record's cells formatted through their pictures, laid out by the header and detail grids and
// written by the workbook writer, next to a bare constant-memory libxlsxwriter loop writing the
// same values. The gap is what the export does beyond writing cells.
#include "export/sendto_excel.h"
#include "export/sendto_file.h"

#include "platform/core/decimal.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>

using namespace gig::system;
using gig::platform::Decimal;
using gig::platform::QueueRow;
using gig::platform::Value;

namespace {

constexpr int kColumns = 10;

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

double bareLoop(const QString &file, qint64 rows)
{
    const auto start = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *grouped = workbook_add_format(book);
    format_set_num_format(grouped, "#,##0.00");
    for (int c = 0; c < kColumns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), QStringLiteral("Column %1").arg(c).toUtf8().constData(), nullptr);
    for (qint64 r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c == 2 || c == 5)
                worksheet_write_number(sheet, lxw_row_t(r + 1), lxw_col_t(c), 1000 + double(r % 9973) * 1.25, grouped);
            else
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c),
                                       QStringLiteral("Song title %1 col %2").arg(r % 997).arg(c).toUtf8().constData(),
                                       nullptr);
        }
    }
    workbook_close(book);
    return seconds(start);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc > 1 ? std::max(1, atoi(argv[1])) : 200000;
    QTemporaryDir folder;
    double bestBare = 1e9, bestExport = 1e9;
    for (int round = 0; round < 3; ++round) {
        bestBare = std::min(bestBare, bareLoop(folder.filePath(QStringLiteral("bare.xlsx")), rows));
        bestExport = std::min(bestExport, exportAll(folder.filePath(QStringLiteral("export.xlsx")), rows));
    }
    std::printf("Excel export %lld rows x %d columns: bare loop %.3f s, export %.3f s, ratio %.2f\n",
                rows, kColumns, bestBare, bestExport, bestExport / bestBare);
    return 0;
}
