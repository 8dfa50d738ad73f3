/*
 * Exercises RelationManager, which wraps a FileManager and carries changes between the tunes table
 * and its child table, parts. The fixture sets each manager's relation loader. The tune side
 * declares parts as a child linked from Tun:ID to Par:TuneID through the Par:TuneKey key, and the
 * part side names the tune side as related. SetUp opens both managers, adds tunes 1 and 2, and
 * adds three parts linked to 1, 1 and 2. Tests update or delete through the managers and read both
 * files back with RawFile to check that they agree, including when a write fails, when the parent
 * was changed elsewhere, and when a writer is killed.
 */
#include "data_test_support.h"

#include "platform/data/relation_manager.h"

#include <QRandomGenerator>

namespace gig::platform {
namespace {

using test::DataTest;
using test::parts;
using test::RawFile;
using test::tunes;

class RelationTest : public DataTest {
protected:
    RelationTest()
    {
        // Loaders run on the first open only, as the next test shows by counting calls, so they
        // can refer to the other manager before it has been opened.
        m_tuneRelations.setRelationLoader([this](RelationManager &self) {
            self.addChild(m_partRelations, "Par:TuneKey", {{"Tun:ID", "Par:TuneID"}}, true, true);
        });
        m_partRelations.setRelationLoader([this](RelationManager &self) { self.addRelated(m_tuneRelations); });
    }

    void SetUp() override
    {
        ASSERT_EQ(m_tuneRelations.open(), Level::Ok);
        ASSERT_EQ(m_partRelations.open(), Level::Ok);
        addTune(m_tunes, "one");
        addTune(m_tunes, "two");
        // The parts get IDs in insert order, so an untouched file reads 1, 1, 2 through partLinks.
        for (int tune : {1, 1, 2}) {
            m_parts.buffer().clear();
            m_parts.buffer().set(u"Par:TuneID", tune);
            ASSERT_EQ(m_parts.insert(), Level::Ok);
        }
    }

    QStringList partLinks() { return RawFile("PARTS.db").column("SELECT TuneID FROM Parts ORDER BY ID"); }

    // The file managers are declared before the relation managers, because members are built in
    // declaration order and each RelationManager takes its FileManager at construction.
    FileManager m_tunes{tunes(), m_errors};
    FileManager m_parts{parts(), m_errors};
    RelationManager m_tuneRelations{m_tunes};
    RelationManager m_partRelations{m_parts};
};

TEST_F(RelationTest, RelationsAreAddedOnFirstNeed)
{
    RelationManager fresh(m_tunes);
    int loaded = 0;
    fresh.setRelationLoader([&](RelationManager &) { ++loaded; });
    EXPECT_FALSE(fresh.relationsAdded());
    ASSERT_EQ(fresh.open(), Level::Ok);
    ASSERT_EQ(fresh.open(), Level::Ok);
    // Two opens ran the loader once.
    EXPECT_EQ(loaded, 1);
    fresh.close();
    fresh.close();
    EXPECT_EQ(m_partRelations.related(), std::vector<RelationManager *>{&m_tuneRelations});
}

TEST_F(RelationTest, ChangingTheLinkCarriesToEveryChild)
{
    ASSERT_EQ(m_tunes.fetchPosition(1), Level::Ok);
    m_tunes.buffer().set(u"Tun:ID", 5);
    ASSERT_EQ(m_tuneRelations.update(), Level::Ok);
    // Both parts that pointed to tune 1 now point to 5, while the part of tune 2 is left alone.
    EXPECT_EQ(partLinks(), QStringList({"5", "5", "2"}));
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT ID FROM Tunes ORDER BY ID"), QStringList({"2", "5"}));

    m_tunes.buffer().set(u"Tun:Title", "uno"); // no link change: children untouched
    ASSERT_EQ(m_tuneRelations.update(), Level::Ok);
    EXPECT_EQ(partLinks(), QStringList({"5", "5", "2"}));
}

TEST_F(RelationTest, ACarriedChangeIsWrittenWhollyOrNotAtAll)
{
    // The trigger refuses any update of Parts, so carrying the new link to the children must fail.
    RawFile("PARTS.db").exec("CREATE TRIGGER refuse BEFORE UPDATE ON Parts BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_EQ(m_tunes.fetchPosition(1), Level::Ok);
    m_tunes.buffer().set(u"Tun:ID", 5);
    m_tunes.buffer().set(u"Tun:Title", "changed");
    EXPECT_EQ(m_tuneRelations.update(), Level::Notify);
    EXPECT_EQ(shownNumbers(), std::vector<int>{24});
    EXPECT_EQ(lastShown().text, "Error: (refused) attempting to frame the transaction on Tunes.");
    // Neither the new ID nor the new title of the tune was written, so the parent and child writes
    // fall or stand together.
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT ID || Title FROM Tunes ORDER BY ID"), QStringList({"1one", "2two"}));
    EXPECT_EQ(partLinks(), QStringList({"1", "1", "2"}));
}

TEST_F(RelationTest, AParentWithChildrenIsNotDeleted)
{
    ASSERT_EQ(m_tunes.fetchPosition(2), Level::Ok);
    // Tune 2 still has part 3, so the delete is refused with message 33 and the record stays.
    EXPECT_EQ(m_tuneRelations.deleteRecord(), Level::Notify);
    ASSERT_EQ(shownNumbers(), std::vector<int>{33});
    EXPECT_EQ(lastShown().text, "This record is referenced from the file Parts. This record cannot be deleted while "
                                "these references exist.");
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT count(*) FROM Tunes"), QStringList({"2"}));

    // Deleting the only child first lets the parent be deleted next.
    ASSERT_EQ(m_parts.fetchPosition(3), Level::Ok);
    ASSERT_EQ(m_partRelations.deleteRecord(), Level::Ok);
    ASSERT_EQ(m_tunes.fetchPosition(2), Level::Ok);
    EXPECT_EQ(m_tuneRelations.deleteRecord(), Level::Ok);
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes"), QStringList({"one"}));
}

// A parent changed elsewhere since it was read is neither written nor deleted, and nothing is
// carried to its children.
TEST_F(RelationTest, AParentChangedElsewhereIsLeftAsItIsWithItsChildren)
{
    ASSERT_EQ(m_tunes.fetchPosition(2), Level::Ok);
    // Another connection changes the row after it was fetched, so the buffer's copy is stale.
    RawFile("TUNES.db").exec("UPDATE Tunes SET Title = 'theirs' WHERE ID = 2");
    m_tunes.buffer().set(u"Tun:ID", 7);
    // With OnConflict::Answer the stale update is answered with Conflict::Changed and Notify
    // instead of overwriting; across both refusals only message 49 is shown.
    EXPECT_EQ(m_tuneRelations.update(FileManager::OnConflict::Answer), Level::Notify);
    EXPECT_EQ(m_tunes.lastConflict(), FileManager::Conflict::Changed);
    EXPECT_EQ(m_tuneRelations.deleteRecord(), Level::Notify);
    EXPECT_EQ(m_tunes.lastConflict(), FileManager::Conflict::Changed);
    EXPECT_EQ(shownNumbers(), std::vector<int>{49});
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT ID || Title FROM Tunes ORDER BY ID"), QStringList({"1one", "2theirs"}));
    EXPECT_EQ(partLinks(), QStringList({"1", "1", "2"}));
}

TEST_F(RelationTest, OpenRelatedOpensAndClosesTheRelatedFilesToo)
{
    FileManager tunes2(tunes(), m_errors);
    FileManager parts2(parts(), m_errors);
    RelationManager tuneRelations(tunes2);
    RelationManager partRelations(parts2);
    partRelations.setRelationLoader([&](RelationManager &self) { self.addRelated(tuneRelations); });
    partRelations.setOpenRelated(true);
    ASSERT_EQ(partRelations.open(), Level::Ok);
    EXPECT_TRUE(tunes2.isOpen());
    partRelations.close();
    EXPECT_FALSE(tunes2.isOpen());
    EXPECT_FALSE(parts2.isOpen());
}

TEST_F(RelationTest, ATransactionThatCannotStartWritesNothing)
{
    sqlite3 *other = nullptr;
    sqlite3_open("PARTS.db", &other);
    // An immediate transaction holds the write lock on PARTS, which the carried update also needs.
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    m_tunes.setLockRecoverySeconds(0);
    ASSERT_EQ(m_tunes.fetchPosition(1), Level::Ok);
    m_tunes.buffer().set(u"Tun:ID", 5);
    // With no recovery time the transaction cannot start, so update returns Notify with message 24
    // and neither file changes.
    EXPECT_EQ(m_tuneRelations.update(), Level::Notify);
    sqlite3_close(other);
    EXPECT_EQ(shownNumbers(), std::vector<int>{24});
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT ID FROM Tunes ORDER BY ID"), QStringList({"1", "2"}));
}

TEST_F(RelationTest, AWriterKilledAtAnyMomentLeavesBothFilesAgreeing)
{
    m_tuneRelations.close();
    m_partRelations.close();
    // Another tool left both files with a write-ahead log, which commits each file on its own.
    ASSERT_EQ(RawFile("TUNES.db").column("PRAGMA journal_mode = WAL"), QStringList({"wal"}));
    ASSERT_EQ(RawFile("PARTS.db").column("PRAGMA journal_mode = WAL"), QStringList({"wal"}));
    for (int round = 0; round < 40; ++round) {
        const std::unique_ptr<QProcess> writer = test::startHelper("renumber");
        // Killed after a few changes, somewhere inside the next one.
        const int changes = 1 + QRandomGenerator::global()->bounded(4);
        ASSERT_EQ(test::awaitLines(*writer, changes), changes) << "round " << round << ": " << writer->readAllStandardError().toStdString();
        writer->kill();
        ASSERT_TRUE(writer->waitForFinished(30000));
        const QStringList tune = RawFile("TUNES.db").column("SELECT ID FROM Tunes WHERE Title = 'one'");
        ASSERT_EQ(tune.size(), 1) << "round " << round;
        // Whatever the tune's ID is now, both of its parts must carry it and the other part must
        // still point to 2.
        ASSERT_EQ(partLinks(), QStringList({tune[0], tune[0], "2"})) << "round " << round;
    }
}

} // namespace
} // namespace gig::platform
