// A mass update of the song list over 1,000,000 songs (or the number given as the first
// argument): Son:Genre := 'Rock' on the songs the browse shows under the filter
// Son:Print = 'Yes' (about half), committed every 1000 records read; next to a loop of prepared
// statements on a connection of its own, set up as the data layer's (rollback journal,
// synchronous FULL), that reads the same songs in the same order and writes the same value in
// the same batches. Each runs on its own copy of the same file; the figures are medians of
// three rounds, and the resident memory before and at its peak during the engine's run shows
// that it streams the rows.
#include "bench_support.h"
#include "browsetools/mass_update_class.h"
#include "dictionary/dictionary.h"
#include "platform/data/view.h"
#include "platform/expr/sql_functions.h"
#include "platform/threads/thread_manager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace gig;

namespace {

using bench::median;

constexpr int kRounds = 3;
constexpr int kRecs = 1000;

// Resident memory in kB: now (VmRSS) or at its peak since the last resetPeak() (VmHWM).
long residentKb(const char *which = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(which))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Writes the songs straight into the data file the dictionary created; every second one (at
// random) is to be printed.
void fillSongs(int songs)
{
    QRandomGenerator random(13);
    const char *const words[] = {"Moon", "River", "Blue", "Night", "Heart", "Road", "Fire", "Rain", "Love", "Town"};
    bench::insertRows(
        "SONGLIST.db",
        "INSERT INTO Songlist (Title, Artist, Genre, Vocalist, BPM, Key, Status, RecordingStatus, "
        "AlbumName, Print, Notes) VALUES (?1, ?2, ?3, 'Singer', 120000, 'C', 'Current', 'None', "
        "'Album', ?4, '')",
        songs, [&](sqlite3_stmt *insert, int) {
            const QByteArray title = QByteArray(words[random.bounded(10)]) + ' ' + words[random.bounded(10)] + ' '
                                     + QByteArray::number(random.bounded(1'000'000));
            const QByteArray artist = "Artist " + QByteArray::number(random.bounded(20000));
            const QByteArray genre = "Genre " + QByteArray::number(random.bounded(20));
            const char *print = random.bounded(2) ? "Yes" : "No";
            bench::bindText(insert, 1, title);
            bench::bindText(insert, 2, artist);
            bench::bindText(insert, 3, genre);
            sqlite3_bind_text(insert, 4, print, -1, SQLITE_STATIC);
        });
}

// The same assignments with prepared statements: the filtered songs read in stored order, the
// genre written to each, a commit every kRecs records read. Answers the songs changed.
qint64 directUpdate(const char *file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file, &db);
    platform::installSqlFunctions(db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt *select = nullptr;
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM Songlist WHERE Print = 'Yes' ORDER BY rowid", -1, &select, nullptr);
    sqlite3_prepare_v2(db, "UPDATE Songlist SET Genre = ?1 WHERE rowid = ?2", -1, &update, nullptr);
    qint64 read = 0;
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        ++read;
        sqlite3_bind_text(update, 1, "Rock", 4, SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, sqlite3_column_int64(select, 0));
        sqlite3_step(update);
        sqlite3_reset(update);
        if (read % kRecs == 0) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    sqlite3_close(db);
    return read;
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    const int songs = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());

    std::vector<double> engineSeconds;
    std::vector<double> directSeconds;
    long memoryBefore = 0;
    long memoryAfter = 0;
    qint64 changed = 0;
    qint64 directChanged = 0;
    platform::ThreadManager::instance().runMainThread([&] {
        system::installDictionaryHook();
        system::SetupDictionary();
        platform::FileManager &file = system::access(system::Table::Songlist);
        file.open();
        file.close();
        fillSongs(songs);
        QFile::copy(QStringLiteral("SONGLIST.db"), QStringLiteral("original.db"));
        std::printf("songs written: %d\n", songs);

        for (int round = 0; round < kRounds; ++round) {
            QFile::remove(QStringLiteral("SONGLIST.db"));
            QFile::copy(QStringLiteral("original.db"), QStringLiteral("SONGLIST.db"));
            QFile::remove(QStringLiteral("direct.db"));
            QFile::copy(QStringLiteral("original.db"), QStringLiteral("direct.db"));

            file.open();
            {
                // The song list's view as its quick filter leaves it: by title, Print = 'Yes'.
                platform::View view(file);
                view.setOrderKey(file.table().keyIndex(u"Son:SongSort"));
                view.setFilter(QStringLiteral("Son:Print = 'Yes'"));
                system::MassUpdateClass update;
                update.setLanguage(QStringLiteral("Default"));
                update.attachView(view);
                update.setRecordsPerTransaction(kRecs);
                update.addExcludedField(QStringLiteral("Son:ID"));
                update.addExcludedField(QStringLiteral("Son:SonglistID"));
                update.loadFields();
                const int row = update.findRow(QStringLiteral("SON:GENRE"));
                update.rows()[std::size_t(row)].expression = QStringLiteral("'Rock'");
                update.validateRow(row);
                resetPeak();
                memoryBefore = residentKb();
                QElapsedTimer timer;
                timer.start();
                update.runUpdate();
                engineSeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
                memoryAfter = residentKb("VmHWM:");
                changed = update.lastOutcome().changed;
            }
            file.close();

            QElapsedTimer timer;
            timer.start();
            directChanged = directUpdate("direct.db");
            directSeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        }
    });
    const double engine = median(engineSeconds);
    const double direct = median(directSeconds);
    std::printf("songs changed: %lld (direct loop: %lld)\n", static_cast<long long>(changed),
                static_cast<long long>(directChanged));
    std::printf("mass update %.2f s, prepared statements %.2f s, ratio %.2f (target <= 2)\n", engine, direct,
                engine / direct);
    std::printf("resident memory before the run %ld kB, peak during it %ld kB (growth %ld kB)\n", memoryBefore, memoryAfter,
                memoryAfter - memoryBefore);
    return 0;
}
