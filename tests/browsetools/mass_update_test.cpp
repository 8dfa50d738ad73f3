#include "browse_tools_fixture.h"

#include "browsetools/mass_update_class.h"
#include "deadline_watch.h"
#include "full_disk.h"
#include "mass_update_saver.h"
#include "oversized_settings.h"
#include "platform/data/transaction.h"
#include "platform/data/view.h"
#include "platform/expr/sql_functions.h"
#include "platform/settings/settings_manager.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cstring>
#include <numeric>

#include <sqlite3.h>
#include <sys/stat.h>

namespace gig::test {
namespace {

using platform::Level;
using Refusal = system::MassUpdateRefusal;

// Answers refusals from a script (Stop once it is used up) and keeps what the run told it.
class ScriptedProgress : public system::MassUpdateProgress {
public:
    explicit ScriptedProgress(std::vector<Refusal> answers = {}) : m_answers(std::move(answers)) {}
    void started(qint64 total) override { m_total = total; }
    void advanced(qint64 read) override { m_advanced.push_back(read); }
    Refusal answerRefusal(const QString &errorText) override
    {
        const std::size_t asked = std::size_t(m_refusals.size());
        m_refusals << errorText;
        return asked < m_answers.size() ? m_answers[asked] : Refusal::Stop;
    }
    void finished(const system::MassUpdateOutcome &outcome) override { m_summary = outcome.summary(); }

    std::vector<Refusal> m_answers;
    qint64 m_total = -1;
    std::vector<qint64> m_advanced;
    QStringList m_refusals;
    QString m_summary;
};

class MassUpdateTest : public BrowseToolsTest {
protected:
    struct Song {
        QString title;
        QString artist;
        QString print = QStringLiteral("Yes");
        QString key = {};
    };

    static void addSongs(const std::vector<Song> &songs)
    {
        platform::FileManager &file = system::access(system::Table::Songlist);
        ASSERT_EQ(file.open(), Level::Ok);
        platform::Transaction all(file); // many songs need not wait for one disk write each
        for (const Song &song : songs) {
            file.buffer().clear();
            file.buffer().set(u"Son:Title", song.title);
            file.buffer().set(u"Son:Artist", song.artist);
            file.buffer().set(u"Son:Print", song.print);
            file.buffer().set(u"Son:Key", song.key);
            ASSERT_EQ(file.insert(), Level::Ok);
        }
        ASSERT_EQ(all.commit(), Level::Ok);
        file.close();
    }

    // Title -> the record as stored now.
    static std::map<QString, platform::Record> songsByTitle()
    {
        std::map<QString, platform::Record> songs;
        platform::FileManager &file = system::access(system::Table::Songlist);
        EXPECT_EQ(file.open(), Level::Ok);
        platform::View view(file);
        for (const platform::ViewRow &row : view.firstPage(1000))
            songs.emplace(row.record.value(u"Son:Title").toString(), row.record);
        file.close();
        return songs;
    }

    static void writeIni(const QByteArray &text)
    {
        QFile ini(QStringLiteral("massupdate.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    }

    static void setRow(system::MassUpdateClass &update, const char *label, const QString &expression,
                       const QString &condition = {})
    {
        const int row = update.findRow(QString::fromLatin1(label));
        ASSERT_GE(row, 0) << label;
        update.rows()[std::size_t(row)].expression = expression;
        update.rows()[std::size_t(row)].condition = condition;
        update.validateRow(row);
    }
    static int icon(system::MassUpdateClass &update, const char *label)
    {
        return update.rows()[std::size_t(update.findRow(QString::fromLatin1(label)))].icon;
    }

    // Runs `body` with a song-list view under `filter` and an engine attached to it as the song
    // list attaches its own.
    void withEngine(const QString &filter, int recs,
                    const std::function<void(system::MassUpdateClass &, platform::View &)> &body)
    {
        run([&] {
            platform::FileManager &file = system::access(system::Table::Songlist);
            ASSERT_EQ(file.open(), Level::Ok);
            platform::View view(file);
            view.setOrderKey(file.table().keyIndex(u"Son:SongSort"));
            ASSERT_EQ(view.setFilter(filter), Level::Ok) << view.errorText().toStdString();
            system::MassUpdateClass update;
            update.setLanguage(QStringLiteral("Default"));
            update.attachView(view);
            update.setId(QStringLiteral("BrowseSongList12"));
            update.setIni(QStringLiteral(".\\massupdate.ini"));
            update.setRecordsPerTransaction(recs);
            update.addExcludedField(QStringLiteral("Son:ID"));
            update.addExcludedField(QStringLiteral("Son:SonglistID"));
            update.loadFields();
            body(update, view);
            file.close();
        });
    }

    // Runs `body` with an engine over the changed songs, which hold one record.
    void withChangedSongEngine(const std::function<void(system::MassUpdateClass &, platform::FileManager &)> &body)
    {
        run([&] {
            platform::FileManager &file = system::access(system::Table::FixedSon);
            ASSERT_EQ(file.open(), Level::Ok);
            ASSERT_EQ(file.primeRecord(), Level::Ok);
            file.buffer().set(u"Fix:Title", QStringLiteral("Changed"));
            ASSERT_EQ(file.insert(), Level::Ok);
            platform::View view(file);
            system::MassUpdateClass update;
            update.attachView(view);
            update.loadFields();
            body(update, file);
            file.close();
        });
    }
};

// Two rows exchanging two fields swap them, since every value is computed before any is
// assigned, also when they are the fields of the view's order (no record is met twice); only
// the records the view shows change: those of its filter, even when the filter is far longer
// than the 2000 characters an older copy of it was cut to, and not a song with no title or
// artist, which the title order leaves out. A condition false everywhere is valid and changes
// nothing.
TEST_F(MassUpdateTest, SwapsTheFilteredRowsOnlyUnderTheWholeFilter)
{
    run([] {
        addSongs({{"Alpha", "Ann"}, {"Bravo", "Bob", "No"}, {"Charlie", "Cy"}, {"Delta", "Di", "No"}, {"", ""}});
    });
    // A filter whose deciding term stands after 2000 characters.
    const QString filter = QStringLiteral("Son:Title = '%1' OR Son:Print = 'Yes'").arg(QString(2100, u'x'));
    withEngine(filter, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        EXPECT_EQ(update.findRow(QStringLiteral("Son:ID")), -1);
        EXPECT_EQ(update.findRow(QStringLiteral("Son:SonglistID")), -1);
        setRow(update, "SON:TITLE", QStringLiteral("Son:Artist"));
        setRow(update, "SON:ARTIST", QStringLiteral("Son:Title"));
        setRow(update, "SON:GENRE", QStringLiteral("'Rock'"), QStringLiteral("1 > 2"));
        EXPECT_EQ(icon(update, "SON:GENRE"), 1);
        setRow(update, "SON:NOTES", QStringLiteral("'seen'"));
        ScriptedProgress progress;
        EXPECT_EQ(update.runUpdate(&progress), 0);
        EXPECT_EQ(progress.m_total, 2);
        EXPECT_EQ(update.lastOutcome().read, 2);
        EXPECT_EQ(update.lastOutcome().changed, 2);
        EXPECT_FALSE(update.lastOutcome().stopped);
    });
    run([] {
        const auto songs = songsByTitle();
        ASSERT_EQ(songs.size(), 5u);
        for (const char *title : {"Ann", "Cy"})
            EXPECT_EQ(songs.at(QString::fromLatin1(title)).value(u"Son:Notes").toString(), QStringLiteral("seen"));
        for (const char *title : {"Bravo", "Delta", ""})
            EXPECT_EQ(songs.at(QString::fromLatin1(title)).value(u"Son:Notes").toString(), QString()) << title;
        EXPECT_EQ(songs.at(QStringLiteral("Ann")).value(u"Son:Artist").toString(), QStringLiteral("Alpha"));
        EXPECT_EQ(songs.at(QStringLiteral("Cy")).value(u"Son:Artist").toString(), QStringLiteral("Charlie"));
        EXPECT_EQ(songs.at(QStringLiteral("Bravo")).value(u"Son:Artist").toString(), QStringLiteral("Bob"));
        EXPECT_EQ(songs.at(QStringLiteral("Delta")).value(u"Son:Artist").toString(), QStringLiteral("Di"));
        for (const auto &[title, record] : songs)
            EXPECT_EQ(record.value(u"Son:Genre").toString(), QString()) << title.toStdString();
    });
}

// A condition is one when it gives 0 or 1 on the record the grid shows; one that gives anything
// else (a number, a text) or does not evaluate makes its row invalid: its After is its Before,
// and the row is never run.
// A run applies a row to a record where its condition gives 1, and to no other; a record where
// it gives neither 0 nor 1 is counted as passed over, and the summary says so.
TEST_F(MassUpdateTest, ConditionsSelectWhereTheyGiveOneAndOthersAreNeverRun)
{
    run([] { addSongs({{"One", "A", "Yes", "1"}, {"Two", "B", "Yes", "D"}}); });
    struct Case {
        const char *condition;
        int icon;
        std::vector<const char *> selected;
        qint64 passedOver;
    };
    const Case cases[] = {
        {"1 > 2", 1, {}, 0},
        {"Son:Key = 'D'", 1, {"Two"}, 0},
        {"0", 1, {}, 0},
        {"5", 2, {}, 0},
        {"Son:Artist", 2, {}, 0},
        {"Son:Key", 1, {"One"}, 1}, // 1 on the record shown, a text on the other
        {"(Son:Key = 'D') * 2", 1, {}, 1}, // 0 on the record shown, 2 on the other
        {"Son:NoSuchField = 1", 2, {}, 0},
        {"UPPER(", 2, {}, 0},
    };
    for (const Case &c : cases) {
        const QString mark = QString::fromLatin1(c.condition);
        withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &view) {
            ASSERT_EQ(view.file().first(), Level::Ok); // the record the grid shows: One
            setRow(update, "SON:NOTES", QStringLiteral("'%1'").arg(QString(mark).replace(u'\'', QStringLiteral("''"))),
                   mark);
            EXPECT_EQ(icon(update, "SON:NOTES"), c.icon) << c.condition;
            const system::MassUpdateRow &row = update.rows()[std::size_t(update.findRow(QStringLiteral("SON:NOTES")))];
            EXPECT_EQ(row.after, c.icon == 1 ? mark : row.before) << "an invalid row shows it changes nothing";
            update.runUpdate();
            EXPECT_EQ(update.lastOutcome().passedOver, c.passedOver) << c.condition;
            EXPECT_EQ(update.lastOutcome().worthTelling(), c.passedOver > 0) << c.condition;
            if (c.icon == 1) {
                EXPECT_EQ(update.lastOutcome().summary(),
                          QStringLiteral("Records read: 2; changed and kept: %1; skipped: 0; passed over: %2.")
                              .arg(c.selected.size())
                              .arg(c.passedOver))
                    << c.condition;
            }
        });
        run([&] {
            QStringList selected;
            for (const auto &[title, record] : songsByTitle()) {
                if (record.value(u"Son:Notes").toString() == mark)
                    selected << title;
            }
            QStringList expected;
            for (const char *title : c.selected)
                expected << QString::fromLatin1(title);
            EXPECT_EQ(selected, expected) << c.condition;
        });
    }
}

// A refused record (a number its field cannot hold, a field check of the table) asks Skip, Skip
// all or Stop with no transaction open. Stop undoes the open batch and keeps the batches
// committed before it; Skip writes the batch again without the refused record and reads on
// after it, each record counted once. Skip all asks no more. The summary counts what happened.
TEST_F(MassUpdateTest, ARefusedRecordIsAskedAboutOnceAndWhatWasWrittenIsKept)
{
    std::vector<Song> songs;
    for (int i = 1; i <= 8; ++i)
        songs.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("A")});
    struct Case {
        const char *bpm; // DECIMAL(7,3) holds at most 9999.999
        std::vector<Refusal> answers;
        int firstRefused;
        qsizetype asked;
        qint64 read;
        std::vector<int> done;
        const char *summary;
    };
    // Song 5 is the second record of the second batch of three.
    const char *onlyFive = "INSTRING('5', Son:Title, 1, 1) * 100000";
    const char *allButOne = "(INSTRING('1', Son:Title, 1, 1) = 0) * 100000";
    const Case cases[] = {
        {onlyFive, {Refusal::Stop}, 5, 1, 5, {1, 2, 3},
         "The update was stopped. Records read: 5; changed and kept: 3; skipped: 0; passed over: 0."},
        {onlyFive, {Refusal::Skip}, 5, 1, 8, {1, 2, 3, 4, 6, 7, 8}, "Records read: 8; changed and kept: 7; skipped: 1; passed over: 0."},
        {allButOne, {Refusal::Skip, Refusal::SkipAll}, 2, 2, 8, {1}, "Records read: 8; changed and kept: 1; skipped: 7; passed over: 0."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.summary);
        run([&] {
            platform::FileManager &file = system::access(system::Table::Songlist);
            ASSERT_EQ(file.open(), Level::Ok);
            platform::View all(file);
            for (platform::ViewRow &row : all.firstPage(100)) {
                ASSERT_EQ(file.fetchPosition(row.position.position), Level::Ok);
                ASSERT_EQ(file.deleteRecord(), Level::Ok);
            }
            file.close();
            addSongs(songs);
        });
        withEngine({}, 3, [&](system::MassUpdateClass &update, platform::View &view) {
            setRow(update, "SON:NOTES", QStringLiteral("'done'"));
            // The values are checked on a record where they fit.
            view.file().buffer().clear();
            view.file().buffer().set(u"Son:Title", QStringLiteral("Song 1"));
            setRow(update, "SON:BPM", QString::fromLatin1(c.bpm));
            EXPECT_EQ(icon(update, "SON:BPM"), 1);
            ScriptedProgress progress(c.answers);
            EXPECT_EQ(update.runUpdate(&progress), 0);
            ASSERT_EQ(progress.m_refusals.size(), c.asked);
            EXPECT_TRUE(progress.m_refusals[0].startsWith(QStringLiteral("Record %1: SON:BPM").arg(c.firstRefused)))
                << progress.m_refusals[0].toStdString();
            std::vector<qint64> once(std::size_t(c.read));
            std::iota(once.begin(), once.end(), 1);
            EXPECT_EQ(progress.m_advanced, once) << "each record read once";
            EXPECT_EQ(update.lastOutcome().read, c.read);
            EXPECT_EQ(update.lastOutcome().changed, qint64(c.done.size()));
            EXPECT_EQ(progress.m_summary, QString::fromLatin1(c.summary));
        });
        run([&] {
            std::vector<int> done;
            for (const auto &[title, record] : songsByTitle()) {
                if (record.value(u"Son:Notes").toString() == QStringLiteral("done"))
                    done.push_back(title.mid(5).toInt());
                EXPECT_TRUE(record.value(u"Son:BPM").isBlankOrZero());
            }
            EXPECT_EQ(done, c.done);
        });
    }

    // A field check of the table refuses as a form would, with the check's own text.
    withChangedSongEngine([](system::MassUpdateClass &update, platform::FileManager &file) {
        setRow(update, "FIX:STEPCHANGES", QStringLiteral("20"));
        ScriptedProgress progress({Refusal::Stop});
        EXPECT_EQ(update.runUpdate(&progress), 5);
        ASSERT_EQ(progress.m_refusals.size(), 1);
        EXPECT_EQ(progress.m_refusals[0],
                  QStringLiteral("Record 1: The value of Half Step Changes must be in range -12 .. 12."));
        ASSERT_EQ(file.first(), Level::Ok);
        EXPECT_TRUE(file.buffer().value(u"Fix:StepChanges").isBlankOrZero());
    });
}

// A write that finds the disk full can make the file undo the whole open batch on its own (a
// trigger stands in for the disk here). Under Skip all the run then stops rather than write the
// records after it outside any batch: the summary counts as kept exactly what the file holds, the
// batches committed before, and a second run once there is room changes every record once.
TEST_F(MassUpdateTest, ABatchTheFileUndoesOnItsOwnIsCountedAsNotKept)
{
    std::vector<Song> songs;
    for (int i = 1; i <= 8; ++i)
        songs.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("A")});
    run([&] { addSongs(songs); });
    const auto exec = [](const char *sql) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open("SONGLIST.db", &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    exec("CREATE TRIGGER full BEFORE UPDATE ON Songlist WHEN NEW.Title IN ('Song 6', 'Song 7') "
         "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    // Batches of four: the second is undone at Song 6, written again without it, undone at Song 7.
    withEngine({}, 4, [&](system::MassUpdateClass &update, platform::View &) {
        setRow(update, "SON:BPM", QStringLiteral("SON:BPM + 1"));
        ScriptedProgress progress({Refusal::SkipAll});
        EXPECT_EQ(update.runUpdate(&progress), 0);
        EXPECT_EQ(progress.m_refusals, QStringList{QStringLiteral("Record 6: database or disk is full")});
        EXPECT_EQ(progress.m_summary, QStringLiteral("The update could not be saved: Record 7: database or disk is full\n"
                                                     "The update was stopped. Records read: 7; changed and kept: 4; "
                                                     "skipped: 1; passed over: 0."));
    });
    exec("DROP TRIGGER full");
    withEngine({}, 4, [&](system::MassUpdateClass &update, platform::View &) {
        setRow(update, "SON:BPM", QStringLiteral("SON:BPM + 1"));
        EXPECT_EQ(update.runUpdate(), 0);
        EXPECT_EQ(update.lastOutcome().changed, 8);
    });
    run([] {
        for (const auto &[title, record] : songsByTitle())
            EXPECT_EQ(record.value(u"Son:BPM").toInteger(), title.mid(5).toInt() <= 4 ? 2 : 1) << title.toStdString();
    });
}

// A record is passed over once, however many of its rows' conditions give neither 0 nor 1, and
// however often its batch is written again after a Skip.
TEST_F(MassUpdateTest, ARecordIsPassedOverOnce)
{
    run([] { addSongs({{"Song 1", "A", "Yes", "D"}, {"Song 2", "A", "Yes", "1"}, {"Song 3", "A", "Yes", "D"}}); });
    struct Case {
        bool refuseSong2;
        const char *summary;
    };
    const Case cases[] = {
        {false, "Records read: 3; changed and kept: 1; skipped: 0; passed over: 2."},
        {true, "Records read: 3; changed and kept: 2; skipped: 1; passed over: 2."},
    };
    for (const Case &c : cases) {
        withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &view) {
            // The rows are checked on a record where their conditions give 1 and their values fit.
            view.file().buffer().clear();
            view.file().buffer().set(u"Son:Title", QStringLiteral("Song 1"));
            view.file().buffer().set(u"Son:Key", QStringLiteral("1"));
            setRow(update, "SON:NOTES", QStringLiteral("'x'"), QStringLiteral("Son:Key"));
            setRow(update, "SON:GENRE", QStringLiteral("'y'"), QStringLiteral("Son:Key"));
            if (c.refuseSong2)
                setRow(update, "SON:BPM", QStringLiteral("INSTRING('2', Son:Title, 1, 1) * 100000"));
            ScriptedProgress progress({Refusal::Skip});
            update.runUpdate(&progress);
            EXPECT_EQ(progress.m_summary, QString::fromLatin1(c.summary));
        });
    }
}

// A value longer than its field is cut to the field's width, and one longer than the grid holds
// to that, never inside a character: an emoji, or a letter and its accent, that does not fit
// whole is left out whole.
TEST_F(MassUpdateTest, AValueCutToItsWidthKeepsWholeCharacters)
{
    run([] { addSongs({{"One", "A"}}); });
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        setRow(update, "SON:KEY", QStringLiteral("'ABCDE\U0001F600'"));   // 6 wide
        setRow(update, "SON:NEWKEY", QStringLiteral("'ABCDe\u0301'"));     // 5 wide
        EXPECT_EQ(update.runUpdate(), 0);
    });
    run([] {
        const platform::Record song = songsByTitle().at(QStringLiteral("One"));
        EXPECT_EQ(song.value(u"Son:Key").toString(), QStringLiteral("ABCDE"));
        EXPECT_EQ(song.value(u"Son:NewKey").toString(), QStringLiteral("ABCD"));
    });
    // Notes of a thousand characters: the value's cut to the grid's 255 decides.
    withChangedSongEngine([](system::MassUpdateClass &update, platform::FileManager &file) {
        setRow(update, "FIX:COMMENTS", QStringLiteral("LEFT('x', 254) & '\U0001F600'"));
        EXPECT_EQ(update.runUpdate(), 0);
        ASSERT_EQ(file.first(), Level::Ok);
        EXPECT_EQ(file.buffer().value(u"Fix:Comments").toString(), QStringLiteral("x"));
    });
}

// A set that cannot be written (a full disk) is refused with the reason, and the file keeps the
// sets it had.
TEST_F(MassUpdateTest, ASetThatCannotBeWrittenIsRefusedWithTheReason)
{
    run([] { addSongs({{"One", "A"}}); });
    writeIni("[BrowseSongList12]\nSaved=1\nSaved_1=Old,46000\nOld=0\n");
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        setRow(update, "SON:NOTES", QStringLiteral("'x'"));
        QString why;
        {
            const FullDisk full(64);
            EXPECT_FALSE(update.saveSet(QStringLiteral("Mine"), &why));
        }
        EXPECT_EQ(why, QStringLiteral("The set could not be written to .\\massupdate.ini: %1.")
                           .arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
        ASSERT_EQ(update.storedSets().size(), 1u);
        EXPECT_EQ(update.storedSets()[0].name, QStringLiteral("Old"));
    });
}

// When the batch's transaction cannot begin (another program holds the file), the run stops,
// writes nothing and says why.
TEST_F(MassUpdateTest, ATransactionThatCannotBeginIsReported)
{
    run([] { addSongs({{"One", "A"}, {"Two", "B"}}); });
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open("SONGLIST.db", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        setRow(update, "SON:NOTES", QStringLiteral("'x'"));
        ScriptedProgress progress;
        EXPECT_EQ(update.runUpdate(&progress), 5);
        EXPECT_TRUE(update.lastOutcome().stopped);
        EXPECT_EQ(update.lastOutcome().changed, 0);
        EXPECT_TRUE(progress.m_summary.startsWith(QStringLiteral("The update could not begin a transaction")))
            << progress.m_summary.toStdString();
    });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    run([] {
        for (const auto &[title, record] : songsByTitle())
            EXPECT_EQ(record.value(u"Son:Notes").toString(), QString());
    });
}

// Between batches the run lets the other windows have their turn. A record that another window
// (or program) changes then is computed from what it holds now, not from what the run had read
// ahead before.
TEST_F(MassUpdateTest, EachBatchComputesFromWhatItsRecordsHoldAfterOthersHadTheirTurn)
{
    std::vector<Song> songs;
    for (int i = 1; i <= 3000; ++i)
        songs.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("A")});
    run([&] { addSongs(songs); });
    const auto open = [] {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open("SONGLIST.db", &db), SQLITE_OK);
        platform::installSqlFunctions(db);
        return db;
    };
    bool running = false;
    bool finished = false;
    bool writerDone = false;
    withEngine({}, 100, [&](system::MassUpdateClass &update, platform::View &) {
        // Whenever it has a turn while the run goes on, another window renames the artist of
        // every song the run has not written yet.
        threads().start(
            [&] {
                sqlite3 *db = open();
                yieldUntil([&] { return running || finished; });
                while (!finished) {
                    sqlite3_exec(db, "UPDATE Songlist SET Artist = 'Z' || ID WHERE Notes = ''", nullptr, nullptr, nullptr);
                    platform::ThreadManager::instance().yield();
                }
                sqlite3_close(db);
                writerDone = true;
            },
            QStringLiteral("writer"), 25000);
        setRow(update, "SON:NOTES", QStringLiteral("CLIP(Son:Artist) & '!'"));
        running = true;
        EXPECT_EQ(update.runUpdate(), 0);
        EXPECT_EQ(update.lastOutcome().changed, 3000);
        finished = true;
        ASSERT_TRUE(yieldUntil([&] { return writerDone; }));
    });
    sqlite3 *db = open();
    sqlite3_stmt *stale = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM Songlist WHERE Notes <> Artist || '!'", -1, &stale, nullptr);
    ASSERT_EQ(sqlite3_step(stale), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stale, 0), 0);
    sqlite3_finalize(stale);
    sqlite3_close(db);
}

// Stored sets come back exactly, whatever commas, semicolons and edge blanks they hold (every
// text the builder inserts ends in a blank), also in a new object as after a restart; a name of
// 40 characters is taken and one of 41 refused, as is a name that would overwrite the count or
// another set's rows; a set written by an older file with ";" for "," reads back with ",".
TEST_F(MassUpdateTest, StoredSetsRoundTripAndCollidingNamesAreRefused)
{
    run([] { addSongs({{"One", "A"}}); });
    const QString expression = QStringLiteral("' a,b;c ' & Son:Title & ';' & ','");
    const QString condition = QStringLiteral("Son:Key <> ';,%2C'");
    const QString built = QStringLiteral(" CLIP( SON:TITLE ) ");
    const QString builtCondition = QStringLiteral(" SON:PRINT = 'Yes' ");
    const QString longest(40, u'n');
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        setRow(update, "SON:NOTES", expression, condition);
        setRow(update, "SON:ARTIST", built, builtCondition);
        QString why;
        EXPECT_TRUE(update.saveSet(QStringLiteral("Rock, live; loud"), &why)) << why.toStdString();
        EXPECT_TRUE(update.saveSet(QStringLiteral("Mine_2"), &why)) << why.toStdString();
        EXPECT_TRUE(update.saveSet(longest, &why)) << why.toStdString();
        for (const QString &name : {QStringLiteral("Saved"), QStringLiteral("saved_1"), QStringLiteral("Rock, live; loud_1"),
                                    QStringLiteral("Mine"), QString(), QStringLiteral("a=b"), longest + u'n'}) {
            EXPECT_FALSE(update.saveSet(name, &why)) << name.toStdString();
            EXPECT_FALSE(why.isEmpty()) << name.toStdString();
        }
        // The same name in another case is the same set.
        EXPECT_TRUE(update.saveSet(QStringLiteral("mine_2"), &why));
    });
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &view) {
        ASSERT_EQ(view.file().first(), Level::Ok); // the record the values are shown for
        const std::vector<system::MassUpdateSet> sets = update.storedSets();
        ASSERT_EQ(sets.size(), 3u);
        EXPECT_EQ(sets[0].name, QStringLiteral("Rock, live; loud"));
        EXPECT_EQ(sets[0].date, platform::today());
        EXPECT_EQ(sets[2].name, longest);
        ASSERT_TRUE(update.loadSet(QStringLiteral("Rock, live; loud")));
        const system::MassUpdateRow &row = update.rows()[std::size_t(update.findRow(QStringLiteral("SON:NOTES")))];
        EXPECT_EQ(row.expression, expression);
        EXPECT_EQ(row.condition, condition);
        EXPECT_EQ(row.icon, 1);
        EXPECT_EQ(row.after, QStringLiteral("a,b;c One;,"));
        const system::MassUpdateRow &builtRow = update.rows()[std::size_t(update.findRow(QStringLiteral("SON:ARTIST")))];
        EXPECT_EQ(builtRow.expression, built);
        EXPECT_EQ(builtRow.condition, builtCondition);
        update.deleteSet(QStringLiteral("Mine_2"));
        ASSERT_EQ(update.storedSets().size(), 2u);
        EXPECT_TRUE(update.readSet(QStringLiteral("Mine_2")).empty());
    });
    // An older file kept each "," as ";".
    writeIni("[BrowseSongList12]\nSaved=1\nSaved_1=Old,46000\nOld=1\nOld_1=SON:NOTES,Sub(Son:Title;1;2),\n");
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        ASSERT_TRUE(update.loadSet(QStringLiteral("Old")));
        EXPECT_EQ(update.rows()[std::size_t(update.findRow(QStringLiteral("SON:NOTES")))].expression,
                  QStringLiteral("Sub(Son:Title,1,2)"));
    });
}

// A count in the file is bounded by the entries the file holds: a list or a set that claims
// two thousand million entries reads as the entries there are, at once and in little memory,
// and saving or deleting writes the true counts back.
TEST_F(MassUpdateTest, CountsInTheFileAreBoundedByWhatItHolds)
{
    run([] { addSongs({{"One", "A"}}); });
    writeIni("[BrowseSongList12]\nSaved=2147483647\nSaved_1=Big,46000\nBig=2147483647\nBig_1=SON:NOTES,'x',\n"
             "Gone=2147483647\n");
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        // A count taken as the file states it would be read for a very long time.
        const DeadlineWatch watch("reading and writing sets whose counts claim two thousand million entries");
        const std::vector<system::MassUpdateSet> sets = update.storedSets();
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].name, QStringLiteral("Big"));
        ASSERT_EQ(update.readSet(QStringLiteral("Big")).size(), 1u);
        EXPECT_TRUE(update.readSet(QStringLiteral("Gone")).empty());
        ASSERT_TRUE(update.loadSet(QStringLiteral("Big")));
        EXPECT_EQ(update.rows()[std::size_t(update.findRow(QStringLiteral("SON:NOTES")))].expression, QStringLiteral("'x'"));

        QString why;
        ASSERT_TRUE(update.saveSet(QStringLiteral("Small"), &why)) << why.toStdString();
        update.deleteSet(QStringLiteral("Big"));
        ASSERT_EQ(update.storedSets().size(), 1u);
        const platform::SettingsManager ini(QStringLiteral("massupdate.ini"), system::MassUpdateClass::MaxIniBytes);
        EXPECT_EQ(ini.get(QStringLiteral("BrowseSongList12"), QStringLiteral("Saved")), QStringLiteral("1"));
        EXPECT_EQ(ini.get(QStringLiteral("BrowseSongList12"), QStringLiteral("Big")), QStringLiteral("0"));
        EXPECT_FALSE(ini.keys(QStringLiteral("BrowseSongList12")).contains(QStringLiteral("Big_1")));
    });
}

// A text in the file longer than the program saves there is not the program's and is dropped as
// it is read: a set's name of 41 or a million characters leaves the list (the one of 40 stays),
// and a set's row whose label, expression or condition is longer than the grid holds is left out.
TEST_F(MassUpdateTest, TextsLongerThanTheProgramSavesAreDroppedAsRead)
{
    run([] { addSongs({{"One", "A"}}); });
    const QByteArray fits(40, 'n');
    const QByteArray text(255, 'x');
    writeIni("[BrowseSongList12]\nSaved=3\nSaved_1=" + QByteArray(1'000'000, 'h') + ",46000\nSaved_2=" + fits
             + "n,46000\nSaved_3=" + fits + ",46000\n" + fits + "=5\n" + fits + "_1=SON:NOTES,'" + text + "',\n" + fits
             + "_2=SON:ARTIST,'a',1 = 1 " + text + "\n" + fits + "_3=SON:GENRE,'" + text.left(253) + "',\n" + fits
             + "_4=" + QByteArray(41, 'L') + ",'b',\n" + fits + "_5=SON:KEY,'C'," + text.left(250) + " = 1\n");
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        const std::vector<system::MassUpdateSet> sets = update.storedSets();
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].name, QString::fromLatin1(fits));
        QStringList labels;
        for (const system::MassUpdateSetRow &row : update.readSet(QString::fromLatin1(fits)))
            labels << row.label;
        EXPECT_EQ(labels, QStringList({"SON:GENRE", "SON:KEY"}));
    });
}

// A file of sets larger than the program ever makes it is set aside whole, the user is told where,
// and the list of sets starts empty.
TEST_F(MassUpdateTest, ASetsFileLargerThanItsBoundIsSetAsideAndNoSetListed)
{
    run([] { addSongs({{"One", "A"}}); });
    const QByteArray oversized =
        oversizedSettings("[BrowseSongList12]\nSaved=1\nSaved_1=Old,46000\nOld=1\nOld_1=SON:NOTES,'x',\n",
                          system::MassUpdateClass::MaxIniBytes);
    writeIni(oversized);
    withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &) {
        EXPECT_TRUE(update.storedSets().empty());
        EXPECT_FALSE(update.loadSet(QStringLiteral("Old")));
    });
    EXPECT_TRUE(setAsideWhole(QStringLiteral("massupdate.ini"), oversized, shownTexts()));
}

// Every occurrence, found case-blind, is replaced once and the scan goes on after the text put in
// its place, so a replacement that holds what is sought neither loops nor is replaced again; the
// result is cut to what the grid holds.
TEST(MassUpdateReplaceText, ReplacesEachOccurrenceOnceAndGoesOnAfterIt)
{
    const struct {
        QString text, find, replace, result;
    } cases[] = {
        {QStringLiteral("a,b,c"), QStringLiteral(","), QStringLiteral(",,"), QStringLiteral("a,,b,,c")},
        {QStringLiteral("100% of 50%"), QStringLiteral("%"), QStringLiteral("%25"), QStringLiteral("100%25 of 50%25")},
        {QStringLiteral("Sub(Son:Title;1;2)"), QStringLiteral(";"), QStringLiteral(","), QStringLiteral("Sub(Son:Title,1,2)")},
        {QStringLiteral("x%2Cy%2cz"), QStringLiteral("%2C"), QStringLiteral(","), QStringLiteral("x,y,z")},
        {QStringLiteral("AbabAB"), QStringLiteral("ab"), QString(), QString()},
        {QStringLiteral("abc"), QString(), QStringLiteral("x"), QStringLiteral("abc")},
        {QString(200, u','), QStringLiteral(","), QStringLiteral(",,"), QString(system::MassUpdateClass::MaxText, u',')},
    };
    for (const auto &c : cases) {
        const DeadlineWatch watch("replacing \"" + c.find.toStdString() + "\" in \"" + c.text.toStdString() + "\"");
        EXPECT_EQ(system::MassUpdateClass::replaceText(c.text, c.find, c.replace), c.result)
            << c.text.toStdString() << " / " << c.find.toStdString() << " / " << c.replace.toStdString();
    }
}

TEST_F(MassUpdateTest, LanguagesFallBackToDefault)
{
    run([] { addSongs({{"One", "A"}}); });
    for (const char *language : {"Danish", "Klingon"}) {
        withEngine({}, 1000, [&](system::MassUpdateClass &update, platform::View &view) {
            system::MassUpdateClass other;
            other.setLanguage(QString::fromLatin1(language));
            other.attachView(view);
            EXPECT_EQ(other.operators().size(), 7u);
            EXPECT_EQ(other.functions().size(), 13u);
            if (QByteArray(language) == "Klingon")
                EXPECT_EQ(other.translate(QStringLiteral("Apply")), QStringLiteral("Apply"));
            else
                EXPECT_NE(other.translate(QStringLiteral("Apply")), QStringLiteral("Apply"));
            EXPECT_EQ(update.translate(QStringLiteral("Confirm mass update")), QStringLiteral("Confirm mass update"));
        });
    }
    EXPECT_EQ(system::MassUpdateClass::languages(),
              (QStringList{"Default", "Danish", "Norwegian", "PortBrazil", "French", "Spanish", "German"}));
}

// ---- stored sets saved by other programs at the same time ----

class StoredSetsOfPrograms : public ::testing::Test {
protected:
    StoredSetsOfPrograms()
    {
        m_reader.setId(kSaverSection);
        m_reader.setIni(QStringLiteral(".\\massupdate.ini"));
    }
    ~StoredSetsOfPrograms() override
    {
        for (const std::unique_ptr<QProcess> &saver : m_savers) {
            saver->kill();
            saver->waitForFinished(30000);
        }
    }

    // The second program (mass_update_saver.cpp), started in the test's folder.
    QProcess &startSaver(const QStringList &arguments)
    {
        m_savers.push_back(std::make_unique<QProcess>());
        QProcess &saver = *m_savers.back();
        saver.start(QStringLiteral(GIG_MASS_UPDATE_SAVER), arguments);
        EXPECT_TRUE(saver.waitForStarted(30000)) << saver.errorString().toStdString();
        return saver;
    }
    // Waits until the file has been put in place `count` more times (each write puts a new file
    // over it); answers whether it was.
    static bool awaitWrites(const char *file, int count)
    {
        const auto stamp = [file] {
            struct stat info {};
            return ::stat(file, &info) == 0 ? std::pair(info.st_ino, info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec)
                                            : std::pair(ino_t(0), 0LL);
        };
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        for (auto seen = stamp(); count > 0 && !deadline.hasExpired(); QThread::yieldCurrentThread()) {
            if (const auto now = stamp(); now != seen) {
                seen = now;
                --count;
            }
        }
        return count == 0;
    }
    // Every listed set is whole: all its rows from one save.
    void expectEverySetWhole(std::size_t sets, int rows, int round = 0)
    {
        const std::vector<system::MassUpdateSet> stored = m_reader.storedSets();
        ASSERT_EQ(stored.size(), sets) << "round " << round;
        for (const system::MassUpdateSet &set : stored)
            EXPECT_TRUE(isWholeSet(m_reader.readSet(set.name), rows)) << set.name.toStdString() << ", round " << round;
    }

    system::MassUpdateClass m_reader;
    std::vector<std::unique_ptr<QProcess>> m_savers;
};

// A program killed while it saves sets over and over leaves each set as one save wrote it
// (the last before the kill, or the one under way), 40 times in a row.
TEST_F(StoredSetsOfPrograms, AKillDuringSaveLeavesEverySetWhole)
{
    constexpr int kSets = 3;
    constexpr int kRows = 12;
    QProcess &first = startSaver({QStringLiteral("add"), QStringLiteral("Set "), QString::number(kSets),
                                  QString::number(kRows)});
    ASSERT_TRUE(first.waitForFinished(30000));
    expectEverySetWhole(kSets, kRows);
    for (int round = 1; round <= 40; ++round) {
        QProcess &saver = startSaver({QStringLiteral("rewrite"), QString::number(round * 1000),
                                      QString::number(kSets), QString::number(kRows)});
        // The kill comes after a number of writes of the file that differs from round to round,
        // so that it falls at every step of a save.
        ASSERT_TRUE(awaitWrites("massupdate.ini", 1 + round % 16)) << saver.readAllStandardError().toStdString();
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished(30000));
        expectEverySetWhole(kSets, kRows, round);
    }
}

// Two programs saving sets at the same time keep each other's: no set goes missing from the
// list, and none mixes rows.
TEST_F(StoredSetsOfPrograms, TwoProgramsSavingAtOnceLoseNoSet)
{
    constexpr int kSets = 15;
    constexpr int kRows = 12;
    QProcess &first = startSaver({QStringLiteral("add"), QStringLiteral("A"), QString::number(kSets), QString::number(kRows)});
    QProcess &second = startSaver({QStringLiteral("add"), QStringLiteral("B"), QString::number(kSets), QString::number(kRows)});
    for (QProcess *saver : {&first, &second}) {
        ASSERT_TRUE(saver->waitForFinished(30000));
        EXPECT_EQ(saver->exitCode(), 0) << saver->readAllStandardError().toStdString();
    }
    expectEverySetWhole(2 * kSets, kRows);
}

} // namespace
} // namespace gig::test
