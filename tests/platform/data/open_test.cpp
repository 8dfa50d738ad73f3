/*
 * Exercises how FileManager opens a table's database file. It covers creating a missing file with
 * its columns and partial indexes, counted opens and closes, and rebuilding or failing on indexes
 * that differ from the declared ones. It also covers waiting on a lock or falling back to
 * read-only, several processes creating the same file at once, and forcing rollback journal mode.
 * Each test builds a FileManager from a table definition and the fixture's m_errors, calls open,
 * and checks the returned Level and the message numbers the presenter recorded. It then checks the
 * file as read back through RawFile, a separate connection. Inner scopes close a first manager so
 * that a second open starts from the file as it was left on disk.
 */
#include "data_test_support.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace gig::platform {
namespace {

using test::atlas;
using test::DataTest;
using test::RawFile;
using test::tunes;

using OpenTest = DataTest;

TEST_F(OpenTest, CreatesAMissingFileWithItsColumnsAndPartialIndexes)
{
    FileManager file(tunes(), m_errors);
    EXPECT_FALSE(file.isUsed());
    // Open on a missing file creates it and reports Ok with no message; isUsed turns true only
    // once the open has happened.
    ASSERT_EQ(file.open(), Level::Ok);
    EXPECT_TRUE(file.isUsed());
    EXPECT_TRUE(QFile::exists("TUNES.db"));
    EXPECT_TRUE(m_presenter->shown().isEmpty());

    // RawFile reads through its own connection, so these checks see what reached disk rather than
    // the manager's own view.
    RawFile raw("TUNES.db");
    EXPECT_EQ(raw.column("SELECT name FROM pragma_table_info('Tunes') ORDER BY cid"),
              QStringList({"ID", "Title", "Artist", "Code", "Price", "Step", "Day", "Mode", "Secret", "Status"}));
    EXPECT_EQ(raw.column("SELECT pk FROM pragma_table_info('Tunes') WHERE name = 'ID'"), QStringList({"1"}));
    // Ordering by name gives the four indexes a fixed order; position 1 is not inspected here.
    const QStringList indexes = raw.column("SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name");
    ASSERT_EQ(indexes.size(), 4);
    // The WHERE clause makes the unique key partial, so any number of records may leave Code blank
    // and only non-blank values must differ.
    EXPECT_EQ(indexes[0], "CREATE UNIQUE INDEX \"Tunes_CodeKey\" ON \"Tunes\" (\"Code\") WHERE (\"Code\" <> '')");
    // Status is compared through gig_nocase, so two values that differ only in case collide in
    // this unique index.
    EXPECT_EQ(indexes[2], "CREATE UNIQUE INDEX \"Tunes_StatusKey\" ON \"Tunes\" (\"Status\" COLLATE gig_nocase) "
                          "WHERE (\"Status\" <> '')");
    // The sort index is not unique and covers only records with a non-blank title or artist.
    EXPECT_EQ(indexes[3], "CREATE INDEX \"Tunes_TitleSort\" ON \"Tunes\" (\"Title\" COLLATE gig_nocase, \"Artist\" "
                          "COLLATE gig_nocase) WHERE (\"Title\" <> '' OR \"Artist\" <> '')");
}

TEST_F(OpenTest, OpensAreCountedAndTheLastCloseClosesTheFile)
{
    FileManager file(tunes(), m_errors);
    ASSERT_EQ(file.open(), Level::Ok);
    // Opens nest, so the first close below must leave the file open and only the second may close
    // it.
    ASSERT_EQ(file.open(), Level::Ok);
    file.close();
    EXPECT_TRUE(file.isOpen());
    file.close();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.first(), Level::Notify); // nothing is read from a closed file
}

TEST_F(OpenTest, AFileThatIsNeverCreatedIsAFatalAccessErrorWhenMissing)
{
    FileManager file(atlas(), m_errors);
    // The atlas table is not created when its file is missing, so open fails as Fatal, leaves no
    // file behind and shows only message 26.
    EXPECT_EQ(file.open(), Level::Fatal);
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(QFile::exists("ATLAS.db"));
    ASSERT_EQ(shownNumbers(), std::vector<int>{26});
    EXPECT_EQ(lastShown().text,
              "File Atlas could not be opened.  Error: File not found.  Press OK to end this application");
}

TEST_F(OpenTest, AnInvalidKeyIsRebuilt)
{
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
    }
    // Replaces the sort index with one that lacks the collation and the partial WHERE clause, so
    // its stored definition no longer matches the declared one.
    RawFile("TUNES.db").exec("DROP INDEX \"Tunes_TitleSort\"; CREATE INDEX \"Tunes_TitleSort\" ON \"Tunes\" (\"Title\")");
    FileManager file(tunes(), m_errors);
    EXPECT_EQ(file.open(), Level::Ok);
    // The mismatch is reported with message 30, the index is recreated as declared, and open still
    // returns Ok.
    EXPECT_EQ(shownNumbers(), std::vector<int>{30});
    EXPECT_EQ(lastShown().text, "Tunes key file is invalid. Key must be rebuilt.");
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT sql FROM sqlite_master WHERE name = 'Tunes_TitleSort'").value(0),
              "CREATE INDEX \"Tunes_TitleSort\" ON \"Tunes\" (\"Title\" COLLATE gig_nocase, \"Artist\" COLLATE gig_nocase) "
              "WHERE (\"Title\" <> '' OR \"Artist\" <> '')");
}

TEST_F(OpenTest, AFileMadeWithTheOlderCaseBlindIndexesGetsNewOnesSilently)
{
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
    }
    {
        RawFile older("TUNES.db");
        const detail::TableSchema schema(tunes());
        // The loop starts at key 1, leaving key 0, which the record tests show is the primary key,
        // as it was.
        for (int key = 1; key < int(tunes().keys.size()); ++key) {
            ASSERT_EQ(older.exec("DROP INDEX " + schema.indexName(key)), SQLITE_OK);
            ASSERT_EQ(older.exec(schema.legacyIndexSql(key)), SQLITE_OK);
        }
        // Two records the older key let through and the new folding calls equal.
        ASSERT_EQ(older.exec("INSERT INTO Tunes (Title, Status) VALUES ('x', 'Caf\xc3\xa9'), ('y', 'CAF\xc3\x89')"), SQLITE_OK);
    }
    FileManager file(tunes(), m_errors);
    ASSERT_EQ(file.open(), Level::Ok);
    // Unlike a mismatched index, a legacy one is replaced without any message being shown.
    EXPECT_TRUE(m_presenter->shown().isEmpty());
    const detail::TableSchema schema(tunes());
    const QStringList indexes = RawFile("TUNES.db").column("SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name");
    EXPECT_TRUE(indexes.contains(schema.createIndexSql(tunes().keyIndex(u"Tun:TitleSort"))));
    // The unique Status index keeps its legacy form while the file holds the two values that fold
    // equal, whereas the non-unique TitleSort is brought to the current definition.
    EXPECT_TRUE(indexes.contains(schema.legacyIndexSql(tunes().keyIndex(u"Tun:StatusKey"))));
    // The repeated value is still refused on a new write.
    file.buffer().clear();
    // The lower-case form differs from a stored value by case only, so refusing it depends on the
    // case-folding comparison and not on exact bytes.
    file.buffer().set(u"Tun:Status", QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(file.insert(), Level::Notify);
    EXPECT_EQ(shownNumbers(), std::vector<int>{15});
}

TEST_F(OpenTest, AKeyThatCannotBeRebuiltIsFatal)
{
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
    }
    // Without its index the file took two records that the unique key forbids.
    RawFile raw("TUNES.db");
    // With two identical non-blank Codes present, the rebuild of CodeKey cannot succeed.
    raw.exec("DROP INDEX \"Tunes_CodeKey\"; INSERT INTO Tunes (Code) VALUES ('AB'), ('AB')");
    FileManager file(tunes(), m_errors);
    EXPECT_EQ(file.open(), Level::Fatal);
    // The rebuild is announced with message 30, and the constraint failure that follows is shown
    // as message 29 before open returns Fatal.
    EXPECT_EQ(shownNumbers(), (std::vector<int>{30, 29}));
    EXPECT_TRUE(lastShown().text.startsWith("Error: (UNIQUE constraint failed"));
}

TEST_F(OpenTest, AFileThatCannotBeCreatedIsFatal)
{
    // The engine cannot write its journal where a folder of that name stands.
    ASSERT_TRUE(QDir().mkdir("TUNES.db-journal"));
    FileManager file(tunes(), m_errors);
    // Creation fails because the journal cannot be written, so open returns Fatal with message 12,
    // naming the engine's reason and the table.
    EXPECT_EQ(file.open(), Level::Fatal);
    EXPECT_EQ(shownNumbers(), std::vector<int>{12});
    EXPECT_EQ(lastShown().text, "Error: (unable to open database file) creating Tunes.  Press OK to end this application");
}

TEST_F(OpenTest, ALockHeldLongerThanTheRecoveryTimeFallsBackToReadOnlyThenFails)
{
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
    }
    RawFile other("TUNES.db");
    // An exclusive transaction on another connection blocks readers as well as writers.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    FileManager file(tunes(), m_errors);
    // With zero recovery seconds the manager stops waiting at once: it shows message 2, tries
    // read-only, and that also fails with message 26.
    file.setLockRecoverySeconds(0);
    EXPECT_EQ(file.open(), Level::Fatal);
    ASSERT_EQ(shownNumbers(), (std::vector<int>{2, 26}));
    EXPECT_EQ(m_presenter->shown()[0].text, "Could not get write access to Tunes so trying read-only.");
}

TEST_F(OpenTest, ALockReleasedWithinTheRecoveryTimeIsWaitedFor)
{
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
    }
    sqlite3 *other = nullptr;
    sqlite3_open("TUNES.db", &other);
    // A raw sqlite3 handle is used so that another thread can end the transaction while open is
    // still waiting.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        // 300 ms is well within the 5 seconds allowed below, so open should outlast the lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    FileManager file(tunes(), m_errors);
    file.setLockRecoverySeconds(5);
    EXPECT_EQ(file.open(), Level::Ok);
    release.join();
    sqlite3_close(other);
    // Waiting it out shows no message and leaves the file writable rather than read-only.
    EXPECT_TRUE(m_presenter->shown().isEmpty());
    EXPECT_FALSE(file.isReadOnly());
}

TEST_F(OpenTest, ProgramsCreatingAMissingFileAtOnceAllOpenIt)
{
    // Thirty rounds of three helper processes race to create the file from nothing; each round
    // starts by removing it.
    for (int round = 0; round < 30; ++round) {
        QFile::remove("TUNES.db");
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < 3; ++i)
            programs.push_back(test::startHelper("open"));
        for (const auto &program : programs)
            ASSERT_EQ(test::awaitLines(*program, 1), 1) << "round " << round;
        for (const auto &program : programs) {
            program->write("go\n");
            ASSERT_TRUE(program->waitForBytesWritten(30000));
        }
        for (const auto &program : programs) {
            ASSERT_TRUE(program->waitForFinished(30000)) << "round " << round;
            EXPECT_EQ(program->exitCode(), 0) << "round " << round << ": " << program->readAllStandardError().toStdString();
        }
    }
    RawFile file("TUNES.db");
    // After all the races the file must hold exactly the four declared indexes.
    EXPECT_EQ(file.column("SELECT count(*) FROM sqlite_master WHERE type = 'index'"), QStringList({"4"}));
}

TEST_F(OpenTest, EveryOpenPutsTheFileBackInRollbackJournalMode)
{
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
    }
    // Another tool switched the file to a write-ahead log, which a commit over two files does
    // not keep atomic.
    ASSERT_EQ(RawFile("TUNES.db").column("PRAGMA journal_mode = WAL"), QStringList({"wal"}));
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
        // Open alone puts the file back in delete mode, the engine's default rollback journal.
        EXPECT_EQ(RawFile("TUNES.db").column("PRAGMA journal_mode"), QStringList({"delete"}));
        // Switched again while open: the next write puts it back before it begins.
        ASSERT_EQ(RawFile("TUNES.db").column("PRAGMA journal_mode = WAL"), QStringList({"wal"}));
        // This write must find WAL again and switch back before the write begins.
        addTune(file, "Blue");
        EXPECT_EQ(RawFile("TUNES.db").column("PRAGMA journal_mode"), QStringList({"delete"}));
    }
    EXPECT_TRUE(m_presenter->shown().isEmpty());

    // While another connection keeps the log open the mode cannot change: the file is still
    // read, and writing is refused with the engine's reason.
    ASSERT_EQ(RawFile("TUNES.db").column("PRAGMA journal_mode = WAL"), QStringList({"wal"}));
    // While keeper holds the write-ahead log open, the journal mode cannot be changed.
    RawFile keeper("TUNES.db");
    ASSERT_EQ(keeper.column("SELECT count(*) FROM Tunes"), QStringList({"1"}));
    FileManager file(tunes(), m_errors);
    file.setLockRecoverySeconds(0);
    // Open still succeeds for reading, but the failed switch is shown as message 24 with the
    // engine's reason.
    ASSERT_EQ(file.open(), Level::Ok);
    EXPECT_EQ(shownNumbers(), std::vector<int>{24});
    EXPECT_EQ(lastShown().text, "Error: (database is locked) attempting to frame the transaction on Tunes.");
    EXPECT_EQ(file.first(), Level::Ok);
    file.buffer().set(u"Tun:Title", "Green");
    // The update is refused with a second message 24, and keeper still reads the old title.
    EXPECT_EQ(file.update(), Level::Notify);
    EXPECT_EQ(shownNumbers(), (std::vector<int>{24, 24}));
    EXPECT_EQ(keeper.column("SELECT Title FROM Tunes"), QStringList({"Blue"}));
}

} // namespace
} // namespace gig::platform
