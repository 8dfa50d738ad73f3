// The engagement browse over 1,000,000 engagements: how long its list takes to show its first
// page when it opens, to jump to the end and to a locator's position, next to the same
// first-page query run directly against SQLite in this process.
#include "dictionary/dictionary.h"
#include "maintenance/browsegigdates.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/browse_window.h"
#include "platform/ui/control_event.h"
#include "platform/ui/window_event.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using namespace gig;
using platform::ControlEvent;
using platform::ThreadEvent;

namespace {

constexpr int kEngagements = 1'000'000;
constexpr int kOpenings = 15;
constexpr int kJumps = 100;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Writes the engagements straight into the data file the dictionary created.
void fillEngagements()
{
    sqlite3 *db = nullptr;
    sqlite3_open("GIGDATES.db", &db);
    sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO gigdates (Date, Venue, BeginningMileage, MilesDriven, EndingMileage, Status, "
                       "Revenue, Rent, Misc, Mileage, Lodging, Commission, Meals, NetRevenue) "
                       "VALUES (?1, ?2, ?3, ?4, ?3 + ?4, 'Definite', ?5, ?6, 0, ?4 * 5 / 100, 0, 30, 0, ?5 - ?6)",
                       -1, &insert, nullptr);
    QRandomGenerator random(12);
    for (int i = 0; i < kEngagements; ++i) {
        const QByteArray venue = QByteArray(1, char('A' + random.bounded(26))) + "venue " + QByteArray::number(random.bounded(5000));
        sqlite3_bind_int64(insert, 1, 70000 + random.bounded(20000));
        sqlite3_bind_text(insert, 2, venue.constData(), int(venue.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, random.bounded(10'000'000));
        sqlite3_bind_int64(insert, 4, random.bounded(50'000));
        sqlite3_bind_int64(insert, 5, random.bounded(100'000));
        sqlite3_bind_int64(insert, 6, random.bounded(10'000));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The browse's own first-page query, run directly: every column of a page in date order.
// `fresh`: each run on a newly opened connection, as a browse that opens its table meets it
// (the statement is prepared and the connection's cache is empty); otherwise one prepared
// statement run again and again.
double directFirstPage(int rows, bool fresh)
{
    const char *sql = "SELECT rowid, ID, Date, Venue, BeginningMileage, MilesDriven, EndingMileage, Status, "
                      "Revenue, Rent, Misc, Mileage, Lodging, Commission, Meals, NetRevenue FROM gigdates "
                      "WHERE (Date <> 0) ORDER BY Date, rowid LIMIT ?1";
    sqlite3 *db = nullptr;
    sqlite3_stmt *query = nullptr;
    std::vector<double> times;
    for (int run = 0; run < 200; ++run) {
        if (!db)
            sqlite3_open("GIGDATES.db", &db);
        QElapsedTimer timer;
        timer.start();
        if (!query)
            sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
        sqlite3_bind_int(query, 1, rows);
        while (sqlite3_step(query) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(query); ++column) {
                if (sqlite3_column_type(query, column) == SQLITE_TEXT)
                    (void)QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, column)));
                else
                    (void)sqlite3_column_int64(query, column);
            }
        }
        sqlite3_reset(query);
        times.push_back(double(timer.nsecsElapsed()) / 1000.0);
        if (fresh) {
            sqlite3_finalize(query);
            query = nullptr;
            sqlite3_close(db);
            db = nullptr;
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return median(times);
}

// The engagement browse with a stopwatch on the handling of its list's events.
class TimedBrowse : public platform::BrowseWindow {
public:
    TimedBrowse()
        : BrowseWindow(QStringLiteral("Browsegigdates"), system::browsegigdatesWindow(),
                       system::browsegigdatesSetup(), system::relate(system::Table::Gigdates),
                       {&system::relate(system::Table::Gigdates)})
    {
    }

    platform::Level takeWindowEvent(const ThreadEvent &event) override
    {
        QElapsedTimer timer;
        timer.start();
        const platform::Level level = BrowseWindow::takeWindowEvent(event);
        if (event.code == ControlEvent::OpenWindow)
            opening = double(timer.nsecsElapsed()) / 1000.0;
        return level;
    }
    platform::Level takeFieldEvent(const ThreadEvent &event) override
    {
        QElapsedTimer timer;
        timer.start();
        const platform::Level level = BrowseWindow::takeFieldEvent(event);
        times[event.code].push_back(double(timer.nsecsElapsed()) / 1000.0);
        ++handled;
        return level;
    }

    double opening = 0;
    std::map<int, std::vector<double>> times;
    int handled = 0;
};

struct Figures {
    int pageRows = 0;
    std::vector<double> openings;
    double end = 0;
    double top = 0;
    double locator = 0;
    double thumb = 0;
};

bool yieldUntil(const std::function<bool()> &done)
{
    for (int turn = 0; turn < 100000 && !done(); ++turn)
        platform::ThreadManager::instance().yield();
    return done();
}

Figures measure()
{
    platform::ThreadManager &threads = platform::ThreadManager::instance();
    Figures figures;
    for (int opening = 0; opening < kOpenings; ++opening) {
        TimedBrowse *browse = nullptr;
        bool ended = false;
        threads.start(
            [&] {
                TimedBrowse window;
                browse = &window;
                window.run();
                browse = nullptr;
                ended = true;
            },
            QStringLiteral("Browsegigdates"), 50000);
        yieldUntil([&] { return browse && browse->opening > 0; });
        figures.openings.push_back(browse->opening);
        figures.pageRows = int(browse->browse().queue().size());

        if (opening == 0) {
            // Jumps, alternating so that each one really moves the page.
            const auto jump = [&](int code, const QVariant &payload = {}) {
                const int before = browse->handled;
                browse->post(code, 1, payload);
                yieldUntil([&] { return browse->handled > before; });
            };
            for (int i = 0; i < kJumps; ++i) {
                jump(ControlEvent::ScrollBottom);
                jump(ControlEvent::ScrollTop);
            }
            for (int i = 0; i < kJumps; ++i)
                jump(ControlEvent::ScrollDrag, 10 + i % 80);
            const int before = browse->handled;
            browse->control<QTabWidget>(6)->setCurrentIndex(1); // by venue: step locators on letters
            yieldUntil([&] { return browse->handled > before; });
            for (int i = 0; i < kJumps; ++i)
                jump(ControlEvent::Locate, QString(QChar(u'A' + i % 26)));
            figures.end = median(browse->times[ControlEvent::ScrollBottom]);
            figures.top = median(browse->times[ControlEvent::ScrollTop]);
            figures.thumb = median(browse->times[ControlEvent::ScrollDrag]);
            figures.locator = median(browse->times[ControlEvent::Locate]);
        }
        browse->post(platform::WindowEvent::CloseWindow);
        yieldUntil([&] { return ended; });
    }
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    Figures figures;
    double direct = 0;
    double directFresh = 0;
    platform::ThreadManager::instance().runMainThread([&] {
        system::installDictionaryHook();
        system::SetupDictionary();
        system::access(system::Table::Gigdates).open();
        system::access(system::Table::Gigdates).close();
        QElapsedTimer filling;
        filling.start();
        fillEngagements();
        std::printf("engagements written: %d in %.1f s\n", kEngagements, double(filling.elapsed()) / 1000.0);
        figures = measure();
        direct = directFirstPage(figures.pageRows, false);
        directFresh = directFirstPage(figures.pageRows, true);
    });

    const double opening = median(figures.openings);
    std::printf("page of %d rows, medians in microseconds:\n", figures.pageRows);
    std::printf("  direct first-page query          %9.1f  (prepared once, run again)\n", direct);
    std::printf("  direct, on a fresh connection    %9.1f  (prepared and run once)\n", directFresh);
    std::printf("  browse opens on its first page   %9.1f  (%.2f x direct on a fresh connection)\n", opening,
                opening / directFresh);
    std::printf("  jump to the top                  %9.1f  (%.2f x direct)\n", figures.top, figures.top / direct);
    std::printf("  jump to the end                  %9.1f  (%.2f x top)\n", figures.end, figures.end / figures.top);
    std::printf("  locator on the venue tab         %9.1f  (%.2f x top)\n", figures.locator, figures.locator / figures.top);
    std::printf("  thumb dragged on the date tab    %9.1f  (%.2f x top)\n", figures.thumb, figures.thumb / figures.top);
    return 0;
}
