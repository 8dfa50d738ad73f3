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
    ASSERT_EQ(file.open(), Level::Ok);
    EXPECT_TRUE(file.isUsed());
    EXPECT_TRUE(QFile::exists("TUNES.db"));
    EXPECT_TRUE(m_presenter->shown().isEmpty());

    RawFile raw("TUNES.db");
    EXPECT_EQ(raw.column("SELECT name FROM pragma_table_info('Tunes') ORDER BY cid"),
              QStringList({"ID", "Title", "Artist", "Code", "Price", "Step", "Day", "Mode", "Secret", "Status"}));
    EXPECT_EQ(raw.column("SELECT pk FROM pragma_table_info('Tunes') WHERE name = 'ID'"), QStringList({"1"}));
    const QStringList indexes = raw.column("SELECT sql FROM sqlite_master WHERE type = 'index' ORDER BY name");
    ASSERT_EQ(indexes.size(), 4);
    EXPECT_EQ(indexes[0], "CREATE UNIQUE INDEX \"Tunes_CodeKey\" ON \"Tunes\" (\"Code\") WHERE (\"Code\" <> '')");
    EXPECT_EQ(indexes[2], "CREATE UNIQUE INDEX \"Tunes_StatusKey\" ON \"Tunes\" (\"Status\" COLLATE NOCASE) "
                          "WHERE (\"Status\" <> '')");
    EXPECT_EQ(indexes[3], "CREATE INDEX \"Tunes_TitleSort\" ON \"Tunes\" (\"Title\" COLLATE NOCASE, \"Artist\" "
                          "COLLATE NOCASE) WHERE (\"Title\" <> '' OR \"Artist\" <> '')");
}

TEST_F(OpenTest, OpensAreCountedAndTheLastCloseClosesTheFile)
{
    FileManager file(tunes(), m_errors);
    ASSERT_EQ(file.open(), Level::Ok);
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
    RawFile("TUNES.db").exec("DROP INDEX \"Tunes_TitleSort\"; CREATE INDEX \"Tunes_TitleSort\" ON \"Tunes\" (\"Title\")");
    FileManager file(tunes(), m_errors);
    EXPECT_EQ(file.open(), Level::Ok);
    EXPECT_EQ(shownNumbers(), std::vector<int>{30});
    EXPECT_EQ(lastShown().text, "Tunes key file is invalid. Key must be rebuilt.");
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT sql FROM sqlite_master WHERE name = 'Tunes_TitleSort'").value(0),
              "CREATE INDEX \"Tunes_TitleSort\" ON \"Tunes\" (\"Title\" COLLATE NOCASE, \"Artist\" COLLATE NOCASE) "
              "WHERE (\"Title\" <> '' OR \"Artist\" <> '')");
}

TEST_F(OpenTest, AKeyThatCannotBeRebuiltIsFatal)
{
    {
        FileManager file(tunes(), m_errors);
        ASSERT_EQ(file.open(), Level::Ok);
    }
    // Without its index the file took two records that the unique key forbids.
    RawFile raw("TUNES.db");
    raw.exec("DROP INDEX \"Tunes_CodeKey\"; INSERT INTO Tunes (Code) VALUES ('AB'), ('AB')");
    FileManager file(tunes(), m_errors);
    EXPECT_EQ(file.open(), Level::Fatal);
    EXPECT_EQ(shownNumbers(), (std::vector<int>{30, 29}));
    EXPECT_TRUE(lastShown().text.startsWith("Error: (UNIQUE constraint failed"));
}

TEST_F(OpenTest, AFileThatCannotBeCreatedIsFatal)
{
    // The engine cannot write its journal where a folder of that name stands.
    ASSERT_TRUE(QDir().mkdir("TUNES.db-journal"));
    FileManager file(tunes(), m_errors);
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
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    FileManager file(tunes(), m_errors);
    file.setLockRecoverySeconds(0);
    EXPECT_EQ(file.open(), Level::Fatal);
    EXPECT_EQ(shownNumbers(), (std::vector<int>{2, 26}));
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
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    FileManager file(tunes(), m_errors);
    file.setLockRecoverySeconds(5);
    EXPECT_EQ(file.open(), Level::Ok);
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(m_presenter->shown().isEmpty());
    EXPECT_FALSE(file.isReadOnly());
}

} // namespace
} // namespace gig::platform
