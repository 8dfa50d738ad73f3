// The engagement browse over 1,000,000 engagements (or the number given as the first argument):
// how long its list takes to show its first page when it opens, to jump to the end and to a
// locator's position, next to the same first-page query run directly against SQLite in this
// process on a connection in the same state.
#include "bench_support.h"
#include "dictionary/dictionary.h"
#include "maintenance/browsegigdates.h"
#include "platform/expr/sql_functions.h"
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
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <vector>

using namespace gig;
using platform::ControlEvent;
using platform::ThreadEvent;

namespace {

using bench::median;
using bench::microseconds;

constexpr int kOpenings = 41;
constexpr int kJumps = 201;

// Writes the engagements straight into the data file the dictionary created.
void fillEngagements(int engagements)
{
    QRandomGenerator random(12);
    bench::insertRows(
        "GIGDATES.db",
        "INSERT INTO gigdates (Date, Venue, BeginningMileage, MilesDriven, EndingMileage, Status, "
        "Revenue, Rent, Misc, Mileage, Lodging, Commission, Meals, NetRevenue) "
        "VALUES (?1, ?2, ?3, ?4, ?3 + ?4, 'Definite', ?5, ?6, 0, ?4 * 5 / 100, 0, 30, 0, ?5 - ?6)",
        engagements, [&random](sqlite3_stmt *insert, int) {
            const QByteArray venue = QByteArray(1, char('A' + random.bounded(26))) + "venue "
                                     + QByteArray::number(random.bounded(5000));
            sqlite3_bind_int64(insert, 1, 70000 + random.bounded(20000));
            bench::bindText(insert, 2, venue);
            sqlite3_bind_int64(insert, 3, random.bounded(10'000'000));
            sqlite3_bind_int64(insert, 4, random.bounded(50'000));
            sqlite3_bind_int64(insert, 5, random.bounded(100'000));
            sqlite3_bind_int64(insert, 6, random.bounded(10'000));
        });
}

// The browse's own page queries, run directly on a connection of their own. A new one is in
// the state the browse's connection is in when the browse opens: the file open and its schema
// read, nothing prepared, no page of the table read yet.
const char *const kColumns = "SELECT rowid, ID, Date, Venue, BeginningMileage, MilesDriven, EndingMileage, Status, "
                             "Revenue, Rent, Misc, Mileage, Lodging, Commission, Meals, NetRevenue FROM gigdates ";
const QByteArray kFirstByDate = QByteArray(kColumns) + "WHERE (Date <> 0) ORDER BY Date, rowid LIMIT ?1";
const QByteArray kLastByDate = QByteArray(kColumns) + "WHERE (Date <> 0) ORDER BY Date DESC, rowid DESC LIMIT ?1";
const QByteArray kFirstByVenue = QByteArray(kColumns) + "WHERE (Venue <> '') ORDER BY Venue COLLATE gig_nocase, rowid LIMIT ?1";
const QByteArray kVenueAt = QByteArray(kColumns)
                            + "WHERE (Venue <> '') AND (Venue) >= (?2 COLLATE gig_nocase) ORDER BY Venue COLLATE gig_nocase, "
                              "rowid LIMIT ?1";

class DirectQuery {
public:
    DirectQuery()
    {
        sqlite3_open_v2("GIGDATES.db", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        gig::platform::installSqlFunctions(m_db);
        sqlite3_stmt *schema = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT type, name, sql FROM sqlite_master", -1, &schema, nullptr);
        while (sqlite3_step(schema) == SQLITE_ROW) {
        }
        sqlite3_finalize(schema);
    }
    ~DirectQuery()
    {
        for (const auto &[sql, query] : m_queries)
            sqlite3_finalize(query);
        sqlite3_close(m_db);
    }
    DirectQuery(const DirectQuery &) = delete;
    DirectQuery &operator=(const DirectQuery &) = delete;

    // Microseconds to read a page, every column of each row; the first run of a query prepares
    // it. `from`: the text a locator starts at.
    double page(const QByteArray &sql, int rows, const QByteArray &from = {})
    {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt *&query = m_queries[sql];
        if (!query)
            sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &query, nullptr);
        sqlite3_bind_int(query, 1, rows);
        if (!from.isNull())
            sqlite3_bind_text(query, 2, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(query) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(query); ++column) {
                if (sqlite3_column_type(query, column) == SQLITE_TEXT)
                    (void)QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, column)));
                else
                    (void)sqlite3_column_int64(query, column);
            }
        }
        sqlite3_reset(query);
        return microseconds(timer);
    }

private:
    sqlite3 *m_db = nullptr;
    std::map<QByteArray, sqlite3_stmt *> m_queries;
};

// The engagement browse with a stopwatch on the handling of its list's events. When it opens,
// the direct query runs on a fresh connection too, just before or just after the browse shows
// its first page (alternately, so that neither always finds the other's code and data cached).
class TimedBrowse : public platform::BrowseWindow {
public:
    TimedBrowse(DirectQuery &direct, bool directFirst)
        : BrowseWindow(QStringLiteral("Browsegigdates"), system::browsegigdatesWindow(),
                       system::browsegigdatesSetup(), system::relate(system::Table::Gigdates),
                       {&system::relate(system::Table::Gigdates)})
        , m_direct(direct)
        , m_directFirst(directFirst)
    {
    }

    platform::Level takeWindowEvent(const ThreadEvent &event) override
    {
        if (event.code != ControlEvent::OpenWindow)
            return BrowseWindow::takeWindowEvent(event);
        const int rows = browse().list()->visibleRows();
        if (m_directFirst)
            directOpening = m_direct.page(kFirstByDate, rows);
        QElapsedTimer timer;
        timer.start();
        const platform::Level level = BrowseWindow::takeWindowEvent(event);
        opening = microseconds(timer);
        if (!m_directFirst)
            directOpening = m_direct.page(kFirstByDate, rows);
        return level;
    }
    platform::Level takeFieldEvent(const ThreadEvent &event) override
    {
        QElapsedTimer timer;
        timer.start();
        const platform::Level level = BrowseWindow::takeFieldEvent(event);
        times[event.code].push_back(microseconds(timer));
        ++handled;
        return level;
    }

    double opening = 0;
    double directOpening = 0;
    std::map<int, std::vector<double>> times;
    int handled = 0;

private:
    DirectQuery &m_direct;
    bool m_directFirst;
};

// Medians of a kind of jump, in the browse and of the same query run directly.
struct Jump {
    double browse = 0;
    double direct = 0;
};

struct Figures {
    int pageRows = 0;
    std::vector<double> openings;
    std::vector<double> directOpenings;
    Jump top;
    Jump end;
    Jump venueTop;
    Jump locator;
    double thumb = 0;
};

bool yieldUntil(const std::function<bool()> &done)
{
    for (int turn = 0; turn < 100000 && !done(); ++turn)
        platform::ThreadManager::instance().yield();
    return done();
}

// One jump, and the same query to run directly (none for a thumb drag).
struct Move {
    int code;
    QVariant payload;
    QByteArray sql;
    QByteArray from;
};

// Jumps around an open browse: in each round every kind once, in a shuffled order, so that no
// kind always follows the same other; each jump is followed or preceded (alternately) by the
// same query run directly on a connection whose statements are prepared.
void jump(TimedBrowse &browse, Figures &figures)
{
    DirectQuery direct;
    std::map<int, std::vector<double>> directTimes;
    std::mt19937 random(7);
    int moves = 0;
    const auto round = [&](std::vector<Move> round) {
        std::shuffle(round.begin(), round.end(), random);
        for (const Move &move : round) {
            const bool directFirst = ++moves % 2 == 0;
            if (!move.sql.isEmpty() && directFirst)
                directTimes[move.code].push_back(direct.page(move.sql, figures.pageRows, move.from));
            const int before = browse.handled;
            browse.post(move.code, 1, move.payload);
            yieldUntil([&] { return browse.handled > before; });
            if (!move.sql.isEmpty() && !directFirst)
                directTimes[move.code].push_back(direct.page(move.sql, figures.pageRows, move.from));
        }
    };
    const auto medians = [&](int code) {
        return Jump{median(browse.times[code]), median(directTimes[code])};
    };
    for (const QByteArray &sql : {kFirstByDate, kLastByDate, kFirstByVenue})
        direct.page(sql, figures.pageRows);
    direct.page(kVenueAt, figures.pageRows, "A");

    for (int i = 0; i < kJumps; ++i) {
        round({{ControlEvent::ScrollBottom, {}, kLastByDate, {}},
               {ControlEvent::ScrollTop, {}, kFirstByDate, {}},
               {ControlEvent::ScrollDrag, 10 + i % 80, {}, {}}});
    }
    figures.top = medians(ControlEvent::ScrollTop);
    figures.end = medians(ControlEvent::ScrollBottom);
    figures.thumb = median(browse.times[ControlEvent::ScrollDrag]);
    browse.times.clear();
    directTimes.clear();

    const int before = browse.handled;
    browse.control<QTabWidget>(6)->setCurrentIndex(1); // by venue: step locators on letters
    yieldUntil([&] { return browse.handled > before; });
    for (int i = 0; i < kJumps; ++i) {
        const char letter = char('A' + i % 26);
        round({{ControlEvent::Locate, QString(QLatin1Char(letter)), kVenueAt, QByteArray(1, letter)},
               {ControlEvent::ScrollTop, {}, kFirstByVenue, {}}});
    }
    figures.venueTop = medians(ControlEvent::ScrollTop);
    figures.locator = medians(ControlEvent::Locate);
}

Figures measure()
{
    platform::ThreadManager &threads = platform::ThreadManager::instance();
    Figures figures;
    for (int opening = 0; opening < kOpenings; ++opening) {
        DirectQuery direct;
        TimedBrowse *browse = nullptr;
        bool ended = false;
        threads.start(
            [&] {
                TimedBrowse window(direct, opening % 2 == 0);
                browse = &window;
                window.run();
                browse = nullptr;
                ended = true;
            },
            QStringLiteral("Browsegigdates"), 50000);
        yieldUntil([&] { return browse && browse->opening > 0; });
        figures.openings.push_back(browse->opening);
        figures.directOpenings.push_back(browse->directOpening);
        figures.pageRows = int(browse->browse().queue().size());
        if (opening == 0)
            jump(*browse, figures);
        browse->post(platform::WindowEvent::CloseWindow);
        yieldUntil([&] { return ended; });
    }
    return figures;
}

void line(const char *what, const Jump &jump)
{
    std::printf("  %-34s %9.1f %9.1f %9.2f\n", what, jump.browse, jump.direct, jump.browse / jump.direct);
}

// How much more one kind of jump costs than another, in the browse and directly.
void ratioLine(const char *what, const Jump &jump, const Jump &base)
{
    std::printf("  %-34s %9.2f %9.2f\n", what, jump.browse / base.browse, jump.direct / base.direct);
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const int engagements = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    Figures figures;
    platform::ThreadManager::instance().runMainThread([&] {
        system::installDictionaryHook();
        system::SetupDictionary();
        system::access(system::Table::Gigdates).open();
        system::access(system::Table::Gigdates).close();
        QElapsedTimer filling;
        filling.start();
        fillEngagements(engagements);
        std::printf("engagements written: %d in %.1f s\n", engagements, double(filling.elapsed()) / 1000.0);
        figures = measure();
    });

    const double directOpening = median(figures.directOpenings);
    const double opening = median(figures.openings);
    std::printf("pages of %d rows; medians in microseconds of %d openings and %d jumps of each kind\n",
                figures.pageRows, kOpenings, kJumps);
    std::printf("%-36s %9s %9s %9s\n", "", "browse", "direct", "ratio");
    std::printf("opening (target: at most 2 x direct, on a connection in the same state)\n");
    line("shows its first page", Jump{opening, directOpening});
    std::printf("jumping in an open browse\n");
    line("first page (date tab)", figures.top);
    line("end (date tab)", figures.end);
    line("first page (venue tab)", figures.venueTop);
    line("locator (venue tab)", figures.locator);
    std::printf("  %-34s %9.1f\n", "thumb dragged (date tab)", figures.thumb);
    std::printf("(target: the end and a locator cost what the first page costs)\n");
    ratioLine("end / first page", figures.end, figures.top);
    ratioLine("locator / first page (venue tab)", figures.locator, figures.venueTop);
    return 0;
}
