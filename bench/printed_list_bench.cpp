// The printed list of the song list (its ten list columns) to a PDF file: 10,000 rows against
// the first 1,000 of them (target: within 11 times; the work per row must not grow with the
// rows already printed). Each size is printed three times; the median counts.
#include "bench_support.h"
#include "song_list_columns.h"

#include "export/sendto_list.h"
#include "export/sendto_printer.h"
#include "platform/report/default_printer.h"
#include "platform/threads/thread_manager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace gig;

namespace {

// Builds count rows in the queue layout the printed list reads: 46 values per row, with the ten
// texts at every fifth slot.
platform::ListQueue songs(int count)
{
    const char *genres[] = {"Rock", "Pop", "Blues", "Jazz", "Country"};
    platform::ListQueue queue;
    queue.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Each coloured column is followed by its four colours, -1: the list's own.
        std::vector<platform::Value> fields(46, platform::Value(-1));
        const QString texts[] = {QStringLiteral("Song %1").arg(i, 6, 10, QLatin1Char('0')),
                                 QStringLiteral("Artist %1").arg(i % 2000),
                                 QString::fromLatin1(genres[i % 5]),
                                 i % 2 ? QStringLiteral("Ann") : QStringLiteral("Bob"),
                                 QStringLiteral("C#"),
                                 i % 3 ? QStringLiteral("No") : QStringLiteral("Yes"),
                                 QStringLiteral("Current"),
                                 QStringLiteral("Recorded"),
                                 QStringLiteral("Album %1").arg(i % 300),
                                 QStringLiteral("Notes, with a comma %1").arg(i)};
        // Text c goes to slot c * 5, so the last of the ten texts lands at 45, the final slot; the
        // slots between keep -1.
        for (std::size_t c = 0; c < std::size(texts); ++c)
            fields[c * 5] = platform::Value(texts[c]);
        queue.push_back(platform::QueueRow{std::move(fields), 0, {}});
    }
    return queue;
}

// Prints the rows to `file`; answers the seconds taken and the file's size.
double printRows(const platform::ListQueue &queue, const QString &file, qint64 *bytes)
{
    // Wraps the already built queue, so the time below covers printing only, not building rows.
    system::QueueRows rows(queue);
    system::ListBoxProperties list;
    list.format = bench::songListFormat();
    list.fontName = QStringLiteral("Tahoma");
    list.fontSize = 8;
    list.fontColorFg = 0;
    list.fontColorBg = 0xFFFFFF;
    // The same printer object is configured again on every call, so each run writes to its own
    // file and replaces the file from the previous round.
    QPrinter &printer = platform::defaultPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QElapsedTimer clock;
    clock.start();
    // Only the print call is timed; the file's size is read after the clock stops.
    system::SendTo_Printer(rows, list, 0, false, 0, QStringLiteral("The Songlist File"));
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    *bytes = QFileInfo(file).size();
    return seconds;
}

// Sorts a copy and takes the middle value: {2.1, 1.9, 3.0} gives 2.1, so one slow run does not
// move the result.
double median(std::array<double, 3> times)
{
    std::sort(times.begin(), times.end());
    return times[1];
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    const platform::ListQueue all = songs(10'000);
    // The smaller size is the first 1,000 rows of the same data, so the two runs differ only in
    // row count.
    const platform::ListQueue cut(all.begin(), all.begin() + 1'000);
    std::array<double, 3> small{}, large{};
    qint64 smallBytes = 0, largeBytes = 0;
    platform::ThreadManager::instance().runMainThread([&] {
        // Both sizes are printed in every round, so a change in machine load during the runs
        // affects both of them.
        for (std::size_t run = 0; run < 3; ++run) {
            small[run] = printRows(cut, QStringLiteral("cut.pdf"), &smallBytes);
            large[run] = printRows(all, QStringLiteral("all.pdf"), &largeBytes);
        }
    });
    const double smallSeconds = median(small), largeSeconds = median(large);
    std::printf("printed list, 1,000 rows:  %.3f s, %lld bytes\n", smallSeconds, static_cast<long long>(smallBytes));
    std::printf("printed list, 10,000 rows: %.3f s, %lld bytes\n", largeSeconds, static_cast<long long>(largeBytes));
    // With ten times the rows, a ratio near 10 means the work per row stays constant; a ratio well
    // above that shows it grows with the rows already printed.
    std::printf("ratio %.2f (target <= 11)\n", largeSeconds / smallSeconds);
    return 0;
}
