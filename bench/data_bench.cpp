// Keyset paging over a growing song list: the time to open the first page in title order and a
// page in the middle by key value, at 10k, 100k and 1M songs. Both should stay flat as the table
// grows. Runs in a temporary folder; prints its figures.
#include "dictionary/tables.h"
#include "platform/data/file_manager.h"
#include "platform/data/transaction.h"
#include "platform/data/view.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace gig::platform;
using gig::system::Table;
using gig::system::tableDef;

namespace {

// Rows each view query asks for; the check after the timings expects every timed page to come back
// full.
constexpr int PageRows = 60;
constexpr int Batch = 10000;

// Builds a capitalized word of two to five syllables drawn from twelve: count is 2 plus
// bounded(4), which is 0 to 3, so text is never empty when its first letter is raised.
QString word(QRandomGenerator &random)
{
    static const char *syllables[] = {"la", "mo", "ri", "ven", "ka", "sol", "tu", "bre", "ne", "dor", "fa", "gil"};
    QString text;
    const int count = 2 + int(random.bounded(4));
    for (int i = 0; i < count; ++i)
        text += QString::fromLatin1(syllables[random.bounded(12)]);
    text[0] = text[0].toUpper();
    return text;
}

// The median of several runs, in microseconds.
double median(const std::function<void()> &run)
{
    std::vector<double> times;
    // Fifteen runs, so after sorting the median is the eighth time, index 7.
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    FileManager songs(tableDef(Table::Songlist));
    if (songs.open() != Level::Ok)
        return 1;
    const int titleKey = songs.table().keyIndex(u"Son:SongSort");
    QRandomGenerator random(42);

    std::printf("%10s %12s %14s %16s %14s\n", "songs", "insert s", "first page us", "middle page us", "next page us");
    // count carries over between sizes, so each pass inserts only the difference: 10000, then
    // 90000, then 900000 songs.
    int count = 0;
    for (int size : {10000, 100000, 1000000}) {
        QElapsedTimer inserting;
        inserting.start();
        while (count < size) {
            Transaction batch(songs);
            // Both conditions end a batch, so the last transaction of a size can hold fewer than
            // Batch songs.
            for (int i = 0; i < Batch && count < size; ++i, ++count) {
                Record &song = songs.buffer();
                song.clear();
                song.set(u"Son:Title", word(random) + QLatin1Char(' ') + word(random));
                song.set(u"Son:Artist", word(random));
                song.set(u"Son:Genre", QStringLiteral("Genre %1").arg(random.bounded(12)));
                if (songs.insert() != Level::Ok)
                    return 1;
            }
            if (batch.commit() != Level::Ok)
                return 1;
        }
        const double insertSeconds = double(inserting.elapsed()) / 1000.0;

        View view(songs);
        view.setOrderKey(titleKey);
        std::size_t rows = 0;
        const double first = median([&] { rows += view.firstPage(PageRows).size(); });
        const double middle = median([&] { rows += view.pageAt({Value("M")}, PageRows).size(); });
        // The last row of the page at "M" gives the position the next-page timing starts after;
        // this untimed call adds nothing to rows.
        const ViewPosition after = view.pageAt({Value("M")}, PageRows).back().position;
        const double next = median([&] { rows += view.pageAfter(after, PageRows).size(); });
        // Three timings of 15 runs each make 45 pages; any page shorter than PageRows makes the
        // total fall short and the program exit with 1.
        if (rows != std::size_t(45 * PageRows))
            return 1;
        std::printf("%10d %12.1f %14.0f %16.0f %14.0f\n", size, insertSeconds, first, middle, next);
        // Flushed so each size's figures show before the much longer fill of the next size.
        std::fflush(stdout);
    }
    return 0;
}
