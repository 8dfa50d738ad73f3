// The song list browse over 1,000,000 songs (or the number given as the first argument) with
// its browse tools: how long the list takes to show its rows after an Equate and an Instring
// quick filter, after a click on the header of a column without an index, and after Esc takes
// the newest filter off again, each next to the same page queries run directly on a connection
// of their own; and the longest the main loop went without a turn while each ran.
//
// "Direct" runs the statements the browse ran for the step (caught by a trace on the browse's
// connection, with their values) on another connection to the same file, prepared as the
// browse's were: the browse's cost over what the engine itself needs for the same rows. The
// time the trace takes to catch them is not counted as the browse's.
#include "bench_support.h"
#include "freeze_watch.h"
#include "dictionary/dictionary.h"
#include "maintenance/browsesonglist.h"
#include "maintenance/tool_browse_window.h"
#include "maintenance/updatesonglist.h"
#include "platform/data/sqlite_database.h"
#include "platform/expr/sql_functions.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/control_event.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/window_event.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

using namespace gig;
using platform::ControlEvent;
using platform::ThreadEvent;
using platform::WindowEvent;
namespace Key = platform::KeyCode;

namespace {

using bench::median;
using bench::microseconds;

constexpr int kRounds = 15;
constexpr int kArtists = 20000;

// Writes the songs straight into the data file the dictionary created.
void fillSongs(int songs)
{
    QRandomGenerator random(21);
    const char *const words[] = {"Moon", "River", "Blue", "Night", "Heart", "Road", "Fire", "Rain", "Love", "Town"};
    bench::insertRows(
        "SONGLIST.db",
        "INSERT INTO Songlist (Title, Artist, Genre, Vocalist, BPM, Key, Status, RecordingStatus, "
        "AlbumName, Print, Notes) VALUES (?1, ?2, ?3, ?4, ?5, 'C', 'Current', 'None', ?6, 'No', '')",
        songs, [&](sqlite3_stmt *insert, int) {
            const QByteArray title = QByteArray(words[random.bounded(10)]) + ' ' + words[random.bounded(10)] + ' '
                                     + QByteArray::number(random.bounded(1'000'000));
            const QByteArray artist = "Artist " + QByteArray::number(random.bounded(kArtists));
            const QByteArray genre = "Genre " + QByteArray::number(random.bounded(20));
            const QByteArray vocalist = "Singer " + QByteArray::number(random.bounded(500));
            const QByteArray album = "Album " + QByteArray::number(random.bounded(5000));
            bench::bindText(insert, 1, title);
            bench::bindText(insert, 2, artist);
            bench::bindText(insert, 3, genre);
            bench::bindText(insert, 4, vocalist);
            sqlite3_bind_int64(insert, 5, 60000 + random.bounded(120000));
            bench::bindText(insert, 6, album);
        });
}

// The statements the program's connections run, with their values, while catching: every
// connection opened after install() is traced (the direct one is left out).
class StatementTrace {
public:
    static StatementTrace &instance()
    {
        static StatementTrace trace;
        return trace;
    }
    void install() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&StatementTrace::opened)); }
    void ignore(sqlite3 *db) { m_ignored = db; }
    void start() { m_caught.clear(); }
    std::vector<QByteArray> caught() const { return m_caught; }
    // Microseconds spent catching so far: the browse's time does not include them.
    double spent() const { return double(m_spentNs) / 1000.0; }

private:
    static int opened(sqlite3 *db, char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementTrace::traced, &instance());
        return SQLITE_OK;
    }
    static int traced(unsigned, void *context, void *statement, void *)
    {
        auto *trace = static_cast<StatementTrace *>(context);
        auto *query = static_cast<sqlite3_stmt *>(statement);
        if (sqlite3_db_handle(query) == trace->m_ignored)
            return 0;
        QElapsedTimer timer;
        timer.start();
        char *sql = sqlite3_expanded_sql(query);
        if (sql && qstrncmp(sql, "SELECT", 6) == 0)
            trace->m_caught.push_back(QByteArray(sql));
        sqlite3_free(sql);
        trace->m_spentNs += timer.nsecsElapsed();
        return 0;
    }

    sqlite3 *m_ignored = nullptr;
    std::vector<QByteArray> m_caught;
    qint64 m_spentNs = 0;
};

// Another connection to the song file, opened as the data layer opens its own (its SQL
// functions and collations installed), statements prepared on first use and kept.
class DirectQuery {
public:
    DirectQuery()
    {
        m_db.open(QStringLiteral("SONGLIST.db"), false, false);
        StatementTrace::instance().ignore(m_db.handle());
    }

    // Microseconds to run the statements, every column of each row read.
    double run(const std::vector<QByteArray> &statements)
    {
        QElapsedTimer timer;
        timer.start();
        for (const QByteArray &sql : statements) {
            platform::detail::SqliteStatement *query = m_db.statement(QString::fromUtf8(sql));
            if (!query)
                continue;
            sqlite3_stmt *handle = query->handle();
            while (sqlite3_step(handle) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(handle); ++column) {
                    if (sqlite3_column_type(handle, column) == SQLITE_TEXT)
                        (void)QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(handle, column)));
                    else
                        (void)sqlite3_column_int64(handle, column);
                }
            }
            sqlite3_reset(handle);
        }
        return microseconds(timer);
    }

private:
    platform::detail::SqliteDatabase m_db;
};

// The song list browse with a stopwatch on the handling of each event.
class TimedSongs : public system::ToolBrowseWindow {
public:
    TimedSongs()
        : ToolBrowseWindow(QStringLiteral("BrowseSongList"), system::browseSongListWindow(),
                           system::browseSongListSetup(), system::relate(system::Table::Songlist), {},
                           &system::UpdateSonglist, system::browseSongListFilter())
    {
    }

    platform::Level takeEvent(const ThreadEvent &event) override
    {
        const double caught = StatementTrace::instance().spent();
        QElapsedTimer timer;
        timer.start();
        const platform::Level level = ToolBrowseWindow::takeEvent(event);
        last = microseconds(timer) - (StatementTrace::instance().spent() - caught);
        ++handled;
        return level;
    }

    double last = 0;
    int handled = 0;
};

struct Step {
    const char *what;
    std::vector<double> browse;
    std::vector<double> direct;
    std::vector<double> freeze;
};

bool yieldUntil(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 600'000)
        platform::ThreadManager::instance().yield();
    return done();
}

void line(const Step &step, double direct)
{
    const double browse = median(step.browse);
    std::printf("  %-44s %10.1f %10.1f %7.2f %9.1f\n", step.what, browse, direct, browse / direct,
                *std::max_element(step.freeze.begin(), step.freeze.end()));
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const int songs = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    Step equate{"Equate on an artist (no index)", {}, {}, {}};
    Step instring{"Instring on a title (no row matches but one)", {}, {}, {}};
    Step header{"header click on Vocalist (no index)", {}, {}, {}};
    // Esc after each filter apart: after a full scan (the Equate) the page Esc reads is no
    // longer in the connection's cache, after the Instring's walk of the order it mostly is.
    Step cancelEquate{"Esc back to no filter, after the Equate", {}, {}, {}};
    Step cancelInstring{"Esc back to no filter, after the Instring", {}, {}, {}};
    Step restore{"Shift+click back to the tab's order", {}, {}, {}};
    int pageRows = 0;
    platform::ThreadManager::instance().runMainThread([&] {
        system::installDictionaryHook();
        system::SetupDictionary();
        system::access(system::Table::Songlist).open();
        system::access(system::Table::Songlist).close();
        QElapsedTimer filling;
        filling.start();
        fillSongs(songs);
        std::printf("songs written: %d in %.1f s\n", songs, double(filling.elapsed()) / 1000.0);

        StatementTrace &trace = StatementTrace::instance();
        trace.install();
        test::FreezeWatch freeze;
        TimedSongs *browse = nullptr;
        bool ended = false;
        platform::ThreadManager::instance().start(
            [&] {
                TimedSongs window;
                browse = &window;
                window.run();
                browse = nullptr;
                ended = true;
            },
            QStringLiteral("BrowseSongList"), 50000);
        yieldUntil([&] { return browse && browse->isWindowOpened() && !browse->browse().queue().empty(); });
        platform::BrowseList *list = browse->browse().list();
        pageRows = list->visibleRows();
        DirectQuery direct;

        // One step: the event posted to the browse, timed there; then the statements it ran,
        // run directly (before the browse on odd rounds, with the last round's statements).
        std::map<const Step *, std::vector<QByteArray>> statements;
        int round = 0;
        const auto step = [&](Step &measured, int code, int control, const QVariant &payload) {
            const bool directFirst = round % 2 == 1 && statements.contains(&measured);
            if (directFirst)
                measured.direct.push_back(direct.run(statements[&measured]));
            trace.start();
            freeze.start();
            const int before = browse->handled;
            browse->post(code, control, payload);
            yieldUntil([&] { return browse->handled > before; });
            measured.freeze.push_back(freeze.longestMs());
            measured.browse.push_back(browse->last);
            statements[&measured] = trace.caught();
            if (!directFirst)
                measured.direct.push_back(direct.run(statements[&measured]));
        };
        // Where a double click on a cell of the first row would have gone down.
        const auto pressOn = [&](int column) {
            const QRect cell = list->visualRect(list->model()->index(0, column - 1));
            list->noteMouseDown(list->viewport()->mapToGlobal(cell.center()));
        };
        for (round = 0; round < kRounds; ++round) {
            pressOn(2);
            step(equate, WindowEvent::AlertKey, Key::Alt + Key::MouseLeft2, 1);
            step(cancelEquate, WindowEvent::AlertKey, Key::Esc, 1);
            pressOn(1);
            step(instring, WindowEvent::AlertKey, Key::Shift + Key::MouseLeft2, 1);
            step(cancelInstring, WindowEvent::AlertKey, Key::Esc, 1);
            step(header, ControlEvent::HeaderClicked, 1, QPoint(4, Key::MouseLeft));
            // Back to the tab's own order: its first page run directly is what Esc is held to.
            // It too runs before the browse on odd rounds, as every step does: the one of the
            // two that reads a page second finds it in the system's cache.
            step(restore, ControlEvent::HeaderClicked, 1, QPoint(4, Key::Shift + Key::MouseLeft));
        }
        browse->post(WindowEvent::CloseWindow);
        yieldUntil([&] { return ended; });
    });

    std::printf("pages of %d rows; medians in microseconds of %d rounds; longest main-loop gap in ms\n",
                pageRows, kRounds);
    std::printf("%-46s %10s %10s %7s %9s\n", "", "browse", "direct", "ratio", "gap ms");
    std::printf("after each step, against the same page queries run directly (target: ratio at most 2)\n");
    for (const Step *measured : {&equate, &instring, &header, &cancelEquate, &cancelInstring})
        line(*measured, median(measured->direct));
    std::printf("Esc against the unfiltered first page run directly (target: at most 2)\n");
    line(cancelEquate, median(restore.direct));
    line(cancelInstring, median(restore.direct));
    std::printf("(target: no gap over 250 ms while a filter that translates to SQL runs)\n");
    return 0;
}
