// Send To over the song list: 1,000,000 songs (or the number given as the first argument), all
// the list's columns in the order of its title tab.
//   - CSV written through the exporter, against a reference reader that reads the same columns
//     of the same rows in the same order the same way, along the title-order index with the
//     program's collation, and writes them as CSV (target: within 1.5 times);
//   - HTML written through the exporter, against the same (target: within 2 times);
//   - peak memory of a CSV export of all the songs against one of a tenth of them, each in a
//     process of its own (target: within 1.2 times: the rows are streamed, never all held).
// Each time is the median of three rounds, each round timing all three in turn, so that a
// passing slowdown of the machine decides neither side.
#include "bench_support.h"
#include "song_list_columns.h"

#include "dictionary/dictionary.h"
#include "export/sendto_csv.h"
#include "export/sendto_html.h"
#include "export/sendto_list.h"
#include "platform/data/view.h"
#include "platform/expr/sql_functions.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/thread_manager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace gig;

namespace {


void fillSongs(int songs)
{
    QRandomGenerator random(16);
    const char *genres[] = {"Rock", "Pop", "Blues", "Jazz", "Country"};
    bench::insertRows(
        "SONGLIST.db",
        "INSERT INTO Songlist (Title, Artist, Genre, Vocalist, Key, Print, Status, RecordingStatus, "
        "AlbumName, Notes) VALUES (?1, ?2, ?3, ?4, 'C#', ?5, 'Current', 'Recorded', ?6, ?7)",
        songs, [&](sqlite3_stmt *insert, int i) {
            const QByteArray title = QByteArray(1, char('A' + random.bounded(26))) + "song \""
                                     + QByteArray::number(random.bounded(1'000'000)) + "\"";
            const QByteArray artist = "Artist " + QByteArray::number(random.bounded(20000));
            const QByteArray album = "Album " + QByteArray::number(random.bounded(3000));
            const QByteArray notes = "Notes, with a comma " + QByteArray::number(i);
            bench::bindText(insert, 1, title);
            bench::bindText(insert, 2, artist);
            sqlite3_bind_text(insert, 3, genres[i % 5], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, i % 2 ? "Ann" : "Bob", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, i % 3 ? "No" : "Yes", -1, SQLITE_STATIC);
            bench::bindText(insert, 6, album);
            bench::bindText(insert, 7, notes);
        });
}

// A timed output goes once timed: the system then drops it rather than write it to the disk
// while the next runs are timed.
void forget(const QString &fileName)
{
    QFile::remove(fileName);
}

// Exports the songs of the current folder in title order; answers the seconds taken.
double exportSongs(system::SendToBase &exporter, const QString &fileName)
{
    platform::FileManager &file = system::access(system::Table::Songlist);
    file.open();
    platform::View view(file);
    view.setOrderKey(system::tableDef(system::Table::Songlist).keyIndex(u"Son:SongSort"));
    std::vector<int> fields;
    for (const QString &column : bench::songListColumns())
        fields.push_back(file.table().fieldIndex(QStringLiteral("Son:") + column));
    // The queue row as the browse fills it: each coloured column's four colours after its field.
    system::ViewRows rows(view, [&fields](platform::QueueRow &row, const platform::Record &record) {
        row.fields.assign(46, platform::Value(-1));
        for (std::size_t i = 0; i < fields.size(); ++i)
            row.fields[i * 5] = record.value(fields[i]);
    });
    system::ListBoxProperties list;
    list.format = bench::songListFormat();
    list.fontName = QStringLiteral("Tahoma");
    list.fontSize = 8;
    system::SendToOptions options;
    options.header = QStringLiteral("The Songlist File");
    options.delimiter = QStringLiteral(",");
    QElapsedTimer clock;
    clock.start();
    exporter.init(rows, list, &options);
    exporter.fileName = fileName;
    exporter.header = options.header;
    exporter.open();
    exporter.createHeader();
    while (exporter.next() == 0)
        exporter.setDetail();
    exporter.kill();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    file.close();
    forget(fileName);
    return seconds;
}

// Whether SQLite would sort the rows of `select` rather than read them in the index's order.
bool sortsRows(sqlite3 *db, const QByteArray &select)
{
    const QByteArray explain = "EXPLAIN QUERY PLAN " + select;
    sqlite3_stmt *plan = nullptr;
    sqlite3_prepare_v2(db, explain.constData(), int(explain.size()), &plan, nullptr);
    bool sorts = false;
    while (sqlite3_step(plan) == SQLITE_ROW)
        sorts = sorts || std::strstr(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)), "TEMP B-TREE");
    sqlite3_finalize(plan);
    return sorts;
}

// The reference: the same columns of the same rows, read in the same order and the same way as
// the program reads them (along the title-order index, the program's collation registered on
// the connection), written as CSV through the C library, each value quoted with its quotes
// doubled.
double referenceCsv(const QString &fileName)
{
    QStringList columns;
    for (const QString &column : bench::songListColumns())
        columns << column;
    const QByteArray select = QStringLiteral("SELECT %1 FROM Songlist INDEXED BY Songlist_SongSort "
                                             "WHERE (Title <> '' OR Artist <> '') "
                                             "ORDER BY Title COLLATE gig_nocase, Artist COLLATE gig_nocase, rowid")
                                  .arg(columns.join(QStringLiteral(", ")))
                                  .toUtf8();
    QElapsedTimer clock;
    clock.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2("SONGLIST.db", &db, SQLITE_OPEN_READONLY, nullptr);
    platform::installSqlFunctions(db);
    sqlite3_stmt *rows = nullptr;
    if (sqlite3_prepare_v2(db, select.constData(), int(select.size()), &rows, nullptr) != SQLITE_OK
        || sortsRows(db, select)) {
        std::fprintf(stderr, "the reference does not walk the index: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    FILE *out = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    std::string line;
    const auto addField = [&line](const char *text, int bytes) {
        line += '"';
        for (const char *c = text; c != text + bytes; ++c) {
            if (*c == '"')
                line += '"';
            line += *c;
        }
        line += "\",";
    };
    const auto endLine = [&line, out] {
        line.back() = '\r'; // in place of the last delimiter
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
        line.clear();
    };
    for (const QString &column : columns) {
        const QByteArray name = column.toUtf8();
        addField(name.constData(), int(name.size()));
    }
    endLine();
    const int count = sqlite3_column_count(rows);
    while (sqlite3_step(rows) == SQLITE_ROW) {
        for (int column = 0; column < count; ++column)
            addField(reinterpret_cast<const char *>(sqlite3_column_text(rows, column)),
                     sqlite3_column_bytes(rows, column));
        endLine();
    }
    std::fclose(out);
    sqlite3_finalize(rows);
    sqlite3_close(db);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    forget(fileName);
    return seconds;
}

// A child process: exports the songs of `folder` as CSV and prints its peak memory.
int measureMemory(const QString &folder)
{
    QDir::setCurrent(folder);
    int result = 0;
    platform::ThreadManager::instance().runMainThread([&] {
        system::SetupDictionary();
        system::SendToCSV csv;
        exportSongs(csv, QStringLiteral("memory.csv"));
        std::printf("%ld\n", bench::peakKilobytes());
    });
    return result;
}

long childPeak(const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), folder});
    child.waitForFinished(-1);
    return child.readAllStandardOutput().trimmed().toLong();
}

} // namespace

int main(int argc, char **argv)
{
    bench::useOffscreenUnlessNamed();
    QApplication app(argc, argv);
    platform::appSettings().init(QStringLiteral("Gigdates.INI"), platform::AppSettingsMaxBytes);
    system::installDictionaryHook();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 2 && arguments[1] == QStringLiteral("--memory"))
        return measureMemory(arguments[2]);

    const int songs = arguments.size() > 1 ? arguments[1].toInt() : 1'000'000;
    QTemporaryDir all, tenth;
    for (const auto &[folder, count] : {std::pair{&tenth, songs / 10}, std::pair{&all, songs}}) {
        QDir::setCurrent(folder->path());
        platform::ThreadManager::instance().runMainThread([&] {
            system::SetupDictionary();
            system::access(system::Table::Songlist).open();
            system::access(system::Table::Songlist).close();
        });
        fillSongs(count);
    }

    QDir::setCurrent(all.path());
    constexpr int kRuns = 3;
    std::vector<double> csvRuns, htmlRuns, referenceRuns;
    platform::ThreadManager::instance().runMainThread([&] {
        system::SetupDictionary();
        for (int run = 0; run < kRuns; ++run) {
            system::SendToCSV csv;
            csvRuns.push_back(exportSongs(csv, QStringLiteral("songs.csv")));
            system::SendToHTML html;
            htmlRuns.push_back(exportSongs(html, QStringLiteral("songs.htm")));
            referenceRuns.push_back(referenceCsv(QStringLiteral("reference.csv")));
        }
    });
    const double csvSeconds = bench::median(csvRuns);
    const double htmlSeconds = bench::median(htmlRuns);
    const double referenceSeconds = bench::median(referenceRuns);
    std::printf("songs: %d\n", songs);
    for (int run = 0; run < kRuns; ++run)
        std::printf("round %d: reference %.3f s, CSV %.3f s, HTML %.3f s\n", run + 1, referenceRuns[std::size_t(run)],
                    csvRuns[std::size_t(run)], htmlRuns[std::size_t(run)]);
    std::printf("reference:    %.3f s\n", referenceSeconds);
    std::printf("CSV export:   %.3f s  ratio %.2f (target <= 1.5)\n", csvSeconds, csvSeconds / referenceSeconds);
    std::printf("HTML export:  %.3f s  ratio %.2f (target <= 2)\n", htmlSeconds, htmlSeconds / referenceSeconds);

    const long peakAll = childPeak(all.path());
    const long peakTenth = childPeak(tenth.path());
    std::printf("peak memory: %d songs %ld kB, %d songs %ld kB, ratio %.2f (target <= 1.2)\n", songs, peakAll,
                songs / 10, peakTenth, double(peakAll) / double(peakTenth));
    return 0;
}
