/*
 * Exercises FileManager on the shared Tunes table: priming and numbering, unique-key refusals,
 * field checks, reads by key and by position, writes over records changed elsewhere, and
 * transactions. Each test opens the file in SetUp and sees it through m_file, while RawFile
 * connections read or change TUNES.db on their own, as another program would. Messages land in the
 * fixture's recording presenter, and tests that need another answer swap the presenter on
 * m_errors. Lock and crash cases use a Locker connection and a forked child.
 */
#include "data_test_support.h"

#include "platform/core/date.h"
#include "platform/data/transaction.h"
#include "platform/expr/expression.h"

#include <sys/wait.h>
#include <unistd.h>

namespace gig::platform {
namespace {

using test::DataTest;
using test::RawFile;
using test::tunes;

// Every test starts with the Tunes file open through m_file.
class FileManagerTest : public DataTest {
protected:
    void SetUp() override { ASSERT_EQ(m_file.open(), Level::Ok); }

    // Primes a record and answers the number it was given. A failed prime is recorded as a
    // failure, but the test goes on with whatever ID the buffer holds.
    qint64 idOfPrimed()
    {
        EXPECT_EQ(m_file.primeRecord(), Level::Ok);
        return m_file.buffer().value(u"Tun:ID").toInteger();
    }

    FileManager m_file{tunes(), m_errors};
};

TEST_F(FileManagerTest, PrimingSetsTheInsertDefaultsOnACleanBuffer)
{
    // Priming without an argument clears the buffer first, so this left-over title must be gone
    // afterwards.
    m_file.buffer().set(u"Tun:Title", "left over");
    ASSERT_EQ(m_file.primeRecord(), Level::Ok);
    const Record &r = m_file.buffer();
    EXPECT_EQ(r.value(u"Tun:Title").toString(), "");
    EXPECT_EQ(r.value(u"Tun:Artist").toString(), "Unknown");
    // The fixed default 0.3 equals 0.30 as a Decimal, and the Today default is today's day number.
    EXPECT_EQ(r.value(u"Tun:Price").toDecimal(), Decimal::fromString(u"0.30"));
    EXPECT_EQ(r.value(u"Tun:Day").toInteger(), today());

    m_file.buffer().set(u"Tun:Title", "kept");
    // With true, the values already in the buffer are kept.
    ASSERT_EQ(m_file.primeRecord(true), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Title").toString(), "kept");
}

TEST_F(FileManagerTest, ANewRecordIsNumberedOneAboveTheHighestAndAddedAtOnce)
{
    // Priming an empty file gives 1 and writes that record at once, as the raw read shows.
    EXPECT_EQ(idOfPrimed(), 1);
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT ID FROM Tunes"), QStringList({"1"}));
    m_file.buffer().set(u"Tun:Title", "first");
    ASSERT_EQ(m_file.insert(), Level::Ok); // writes over the primed record
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes"), QStringList({"first"}));

    addTune(m_file, "second");
    addTune(m_file, "seventh", {}, 7);
    // After IDs 1, 2 and 7, the next is the highest plus one, which is 8, not the one after 2.
    EXPECT_EQ(idOfPrimed(), 8);
    // cancelAutoInc takes the primed record 8 back out of the file.
    ASSERT_EQ(m_file.cancelAutoInc(), Level::Ok);
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT ID FROM Tunes ORDER BY ID"), QStringList({"1", "2", "7"}));
    // With 8 gone, the highest is 7 again, so the next prime gives 8 once more.
    EXPECT_EQ(idOfPrimed(), 8);
}

// Holds the file's write lock until asked, as another program in a long write would.
class Locker {
public:
    // A connection apart from m_file, so its lock stands against the manager's as another
    // program's would.
    Locker()
    {
        sqlite3_open("TUNES.db", &m_db);
        installSqlFunctions(m_db);
    }
    ~Locker() { sqlite3_close(m_db); }
    // BEGIN IMMEDIATE takes the write lock at once, before any write, and holds it until unlock
    // commits.
    void lock() { sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }
    void unlock() { sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3 *m_db = nullptr;
};

// Answers message 35 after releasing the lock, so that the next round of attempts succeeds.
class ReleasingPresenter : public MessagePresenter {
public:
    explicit ReleasingPresenter(Locker &locker) : m_locker(locker) {}
    // Records the number, frees the lock, then answers Yes so the manager tries again.
    MessageAnswer show(const PresentedMessage &message) override
    {
        shown.push_back(message.number);
        m_locker.unlock();
        return MessageAnswer::Yes;
    }
    std::vector<int> shown;

private:
    Locker &m_locker;
};

TEST_F(FileManagerTest, NumberingThatKeepsFailingAsksWhetherToTryAgain)
{
    // Zero lock-recovery seconds, so numbering under the held lock gives up and asks.
    m_file.setLockRecoverySeconds(0);
    Locker locker;
    locker.lock();
    // Answering No to message 35 ends priming as Cancelled.
    m_presenter->answerNext(MessageAnswer::No);
    EXPECT_EQ(m_file.primeRecord(), Level::Cancelled);
    ASSERT_EQ(shownNumbers(), std::vector<int>{35});
    EXPECT_EQ(lastShown().text, "Attempts to automatically number this record have failed.\nFile: Tunes\nKey: "
                                "Tun:Primary\nError: database is locked.\nTry Again?");

    // This presenter releases the lock before it says Yes, so the next round of attempts succeeds
    // and the record gets number 1.
    auto releasing = std::make_shared<ReleasingPresenter>(locker);
    m_errors.setPresenter(releasing);
    EXPECT_EQ(m_file.primeRecord(), Level::Ok);
    EXPECT_EQ(releasing->shown, std::vector<int>{35});
    EXPECT_EQ(m_file.buffer().value(u"Tun:ID").toInteger(), 1);
}

TEST_F(FileManagerTest, AUniqueKeyRefusesARepeatedValueNamingTheKey)
{
    struct Case {
        const char *field;
        const char *first;
        const char *second;
        bool refused;
        const char *key;
    };
    // Status has a case-blind unique key and Code a case-sensitive one. Each row inserts first,
    // then second, and says whether the second is refused and which key label the message names.
    const Case cases[] = {
        {"Tun:Status", "Gold", "GOLD", true, "Status"}, // case-blind key
        {"Tun:Code", "ab", "AB", false, nullptr},       // case-sensitive key
        {"Tun:Code", "ab", "ab", true, "Code"},
        {"Tun:Code", "", "", false, nullptr},           // blank values are not in the key
    };
    for (const Case &c : cases) {
        // Each case starts from an empty table and a fresh recorder, so shownNumbers holds only
        // this case's messages.
        RawFile("TUNES.db").exec("DELETE FROM Tunes");
        m_presenter = std::make_shared<RecordingPresenter>();
        m_errors.setPresenter(m_presenter);
        m_file.buffer().clear();
        m_file.buffer().set(QString::fromLatin1(c.field), c.first);
        ASSERT_EQ(m_file.insert(), Level::Ok);
        m_file.buffer().clear();
        m_file.buffer().set(QString::fromLatin1(c.field), c.second);
        // A refusal comes back as Notify with message 15, and the table still holds just the first
        // record.
        EXPECT_EQ(m_file.insert(), c.refused ? Level::Notify : Level::Ok) << c.field << c.second;
        if (c.refused) {
            ASSERT_EQ(shownNumbers(), std::vector<int>{15});
            EXPECT_EQ(lastShown().text, QStringLiteral("Adding this record creates a duplicate entry for the key: %1")
                                            .arg(QString::fromLatin1(c.key)));
            EXPECT_EQ(RawFile("TUNES.db").column("SELECT count(*) FROM Tunes"), QStringList({"1"}));
        }
    }
}

TEST_F(FileManagerTest, AChangeMayKeepItsOwnUniqueValueButNotTakeAnother)
{
    m_file.buffer().set(u"Tun:Status", "Gold");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    m_file.buffer().clear();
    m_file.buffer().set(u"Tun:Status", "Silver");
    ASSERT_EQ(m_file.insert(), Level::Ok);
    // The buffer still holds the Silver record, whose own unique value does not count against it.
    m_file.buffer().set(u"Tun:Title", "renamed");
    EXPECT_EQ(m_file.update(), Level::Ok);
    // gold clashes with the other record's Gold without regard to case. The refused update leaves
    // both stored values as they were.
    m_file.buffer().set(u"Tun:Status", "gold");
    EXPECT_EQ(m_file.update(), Level::Notify);
    EXPECT_EQ(shownNumbers(), std::vector<int>{15});
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Status FROM Tunes ORDER BY ID"), QStringList({"Gold", "Silver"}));

    // Taking record 1's ID is refused through the primary key, which the message names by its
    // label.
    m_file.buffer().set(u"Tun:ID", 1); // the primary key is unique as well
    m_file.buffer().set(u"Tun:Status", "Silver");
    EXPECT_EQ(m_file.update(), Level::Notify);
    EXPECT_EQ(lastShown().text, "Adding this record creates a duplicate entry for the key: Tun:Primary");
}

TEST_F(FileManagerTest, FieldChecksFailWithTheirMessageOnlyWhenAsked)
{
    struct Case {
        const char *field;
        int value;
        bool passes;
    };
    const Case cases[] = {
        {"Tun:Step", -12, true}, {"Tun:Step", 0, true}, {"Tun:Step", 12, true},
        {"Tun:Step", -13, false}, {"Tun:Step", 13, false},
        {"Tun:Mode", 0, true}, {"Tun:Mode", 1, true}, {"Tun:Mode", 2, false},
    };
    for (const Case &c : cases) {
        const int field = tunes().fieldIndex(QString::fromLatin1(c.field));
        m_file.buffer().clear();
        // Each case sets one field alone in a cleared buffer. Both -12 and 12 pass, so the range
        // includes its ends.
        m_file.buffer().set(field, c.value);
        const std::size_t before = m_presenter->shown().size();
        // With false, the check only answers and nothing is shown. With true, the same answer
        // comes with the check's message, once per failure.
        EXPECT_EQ(m_file.validateField(field, false), c.passes ? Level::Ok : Level::Notify) << c.field << c.value;
        EXPECT_EQ(m_presenter->shown().size(), before);
        EXPECT_EQ(m_file.validateField(field, true), c.passes ? Level::Ok : Level::Notify) << c.field << c.value;
        EXPECT_EQ(m_presenter->shown().size(), before + (c.passes ? 0 : 1));
    }
    ASSERT_FALSE(m_presenter->shown().isEmpty());
    // Messages are built from the check's field text and message text. The range check names Half
    // Steps, and the list check names the field label itself.
    EXPECT_EQ(m_presenter->shown()[0].text, "The value of Half Steps must be in range -12 .. 12.");
    EXPECT_EQ(lastShown().text, "The value of Tun:Mode must be in the list : 'Passive','Active'.");

    // A record that fails a check is not written.
    m_file.buffer().clear();
    m_file.buffer().set(u"Tun:Step", 13);
    int failed = -1;
    // validateRecord hands back the failing field's index through the pointer.
    EXPECT_EQ(m_file.validateRecord(false, &failed), Level::Notify);
    EXPECT_EQ(failed, tunes().fieldIndex(u"Tun:Step"));
    // insert runs the same checks and writes nothing.
    EXPECT_EQ(m_file.insert(), Level::Notify);
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT count(*) FROM Tunes"), QStringList({"0"}));
}

TEST_F(FileManagerTest, ACaseBlindUniqueKeyRefusesTextsThatDifferOnlyInCase)
{
    const struct {
        const char *first;
        const char *second;
        bool refused;
    } cases[] = {
        {"Caf\xc3\xa9 Tacvba", "CAF\xc3\x89 TACVBA", true},
        {"\xc3\x84rger", "\xc3\xa4rger", true},
        {"abc", "ABC", true},
        {"Caf\xc3\xa9", "Cafe", false},
    };
    // Each pair's first is written. The second is refused or let in as its flag says, and when let
    // in it stays in the table.
    for (const auto &c : cases) {
        m_file.buffer().clear();
        m_file.buffer().set(u"Tun:Status", QString::fromUtf8(c.first));
        ASSERT_EQ(m_file.insert(), Level::Ok) << c.first;
        m_file.buffer().clear();
        m_file.buffer().set(u"Tun:Status", QString::fromUtf8(c.second));
        EXPECT_EQ(m_file.insert(), c.refused ? Level::Notify : Level::Ok) << c.second;
        if (c.refused) {
            EXPECT_EQ(lastShown().number, 15);
            EXPECT_EQ(lastShown().text, "Adding this record creates a duplicate entry for the key: Status");
        }
    }
    // Four firsts and the one second that was let in make 5.
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT count(*) FROM Tunes"), QStringList({"5"}));
}

TEST_F(FileManagerTest, ReadsFindRecordsByKeyAndByPosition)
{
    addTune(m_file, "Blue", "Kim");
    addTune(m_file, "blue", "kim");
    addTune(m_file, "Red", "Lee");
    m_file.buffer().clear();
    m_file.buffer().set(u"Tun:Title", "BLUE");
    m_file.buffer().set(u"Tun:Artist", "KIM");
    // TitleSort matches Title and Artist without regard to case. So BLUE/KIM finds both Blue/Kim
    // and blue/kim and reads the first of them, ID 1, at position 1.
    ASSERT_EQ(m_file.fetch(tunes().keyIndex(u"Tun:TitleSort")), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:ID").toInteger(), 1); // the first of the equals
    EXPECT_EQ(m_file.position(), 1);

    m_file.buffer().clear();
    EXPECT_EQ(m_file.fetch(tunes().keyIndex(u"Tun:TitleSort")), Level::Notify); // blank: not in the key
    // Position 3 reads Red, and position 9, past the three records, gives Notify.
    ASSERT_EQ(m_file.fetchPosition(3), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Title").toString(), "Red");
    EXPECT_EQ(m_file.fetchPosition(9), Level::Notify);
    EXPECT_TRUE(m_presenter->shown().isEmpty()); // not finding is no error
    EXPECT_EQ(m_file.recordCount(), 3);

    ASSERT_EQ(m_file.first(), Level::Ok);
    // first reads Blue, so deleting it leaves the other two.
    ASSERT_EQ(m_file.deleteRecord(), Level::Ok);
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes ORDER BY ID"), QStringList({"blue", "Red"}));
}

// A write goes only over the record as it was read. One that another program (or another
// thread, on a connection of its own) changed or deleted since is left as it is now, and the
// caller learns which: Report tells the user with message 49 or 50, Answer leaves that to the
// caller, and the quiet write used by the mass update gives the text. The manager's own writes
// are what it last read, so a second write after one goes on; so does a write after a new read.
TEST_F(FileManagerTest, AWriteLeavesARecordChangedOrDeletedElsewhereSinceItWasRead)
{
    using Conflict = FileManager::Conflict;
    using OnConflict = FileManager::OnConflict;
    // TryUpdate is the quiet write, which answers the reason as text rather than showing it.
    enum class Op { Update, Delete, TryUpdate };
    struct Case {
        const char *elsewhere;
        Op op;
        OnConflict on;
        Conflict conflict;
        std::vector<int> shown;
        QStringList stored; // title/artist
    };
    const char *changed = "UPDATE Tunes SET Artist = 'Them'";
    const char *deleted = "DELETE FROM Tunes";
    // Each row changes the record elsewhere after m_file read it, then writes with one op and
    // expects the conflict, the messages and what the file then holds. Deleted rows leave the
    // table empty. The last row rewrites Artist with itself, which is no change, so the write goes
    // on.
    const Case cases[] = {
        {changed, Op::Update, OnConflict::Report, Conflict::Changed, {49}, {"first/Them"}},
        {changed, Op::Delete, OnConflict::Answer, Conflict::Changed, {}, {"first/Them"}},
        {changed, Op::TryUpdate, OnConflict::Answer, Conflict::Changed, {}, {"first/Them"}},
        // The table's last field, and a change of letter case alone, are changes all the same.
        {"UPDATE Tunes SET Status = 'Sold'", Op::Update, OnConflict::Answer, Conflict::Changed, {}, {"first/Us"}},
        {"UPDATE Tunes SET Artist = 'US'", Op::Update, OnConflict::Answer, Conflict::Changed, {}, {"first/US"}},
        {deleted, Op::Update, OnConflict::Answer, Conflict::Deleted, {}, {}},
        {deleted, Op::Delete, OnConflict::Report, Conflict::Deleted, {50}, {}},
        {"UPDATE Tunes SET Artist = Artist", Op::Update, OnConflict::Report, Conflict::None, {}, {"mine/Us"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.elsewhere) + " then " + std::to_string(int(c.op)));
        RawFile("TUNES.db").exec("DELETE FROM Tunes");
        addTune(m_file, "first", "Us");
        // Messages from earlier cases are skipped in the comparison below.
        const std::size_t before = shownNumbers().size();
        ASSERT_EQ(m_file.first(), Level::Ok);
        // The change comes through another connection, between the read and the write.
        RawFile("TUNES.db").exec(QString::fromLatin1(c.elsewhere));
        m_file.buffer().set(u"Tun:Title", "mine");
        const Level level = c.op == Op::Update   ? m_file.update(c.on)
                            : c.op == Op::Delete ? m_file.deleteRecord(c.on)
                                                 : m_file.tryUpdate();
        EXPECT_EQ(level, c.conflict == Conflict::None ? Level::Ok : Level::Notify);
        EXPECT_EQ(m_file.lastConflict(), c.conflict);
        const std::vector<int> all = shownNumbers();
        EXPECT_EQ(std::vector<int>(all.begin() + std::ptrdiff_t(before), all.end()), c.shown);
        EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title || '/' || Artist FROM Tunes"), c.stored);
        if (c.op == Op::TryUpdate) {
            EXPECT_EQ(m_file.lastErrorText(), "This record of Tunes was changed in another window or program after it "
                                              "was read here.\nIt was left as it is now: read it again before changing it.");
        }
        // A deleted record leaves nothing to write to again.
        if (c.conflict == Conflict::Deleted)
            continue;
        // After a Changed conflict the record must be read again before it is written. After a
        // clean write, the manager's own write is what it last read, so it goes on with no reread.
        if (c.conflict == Conflict::Changed) {
            ASSERT_EQ(m_file.first(), Level::Ok);
        }
        m_file.buffer().set(u"Tun:Title", "again");
        EXPECT_EQ(m_file.update(), Level::Ok);
        EXPECT_EQ(m_file.lastConflict(), Conflict::None);
    }
}

TEST_F(FileManagerTest, ExpressionsReadTheBufferByFieldLabel)
{
    m_file.buffer().set(u"Tun:Title", "Blue");
    m_file.buffer().set(u"Tun:Price", Value(Decimal::fromString(u"2.5")));
    // Labels match without regard to case, & joins as text, and 2.5 * 2 shows as 5.
    EXPECT_EQ(Expression::evaluate("TUN:TITLE & ' ' & Tun:Price * 2").value.toString(), "Blue 5");
}

TEST_F(FileManagerTest, AWriteIsInTheFileWhenTheCallReturns)
{
    addTune(m_file, "durable");
    // A fresh connection sees the write as soon as addTune returns, with m_file still open.
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes"), QStringList({"durable"}));
}

TEST_F(FileManagerTest, AnUnfinishedTransactionLeavesTheFileAsBefore)
{
    addTune(m_file, "before");
    {
        // Leaving the block without a commit drops the insert made inside it.
        Transaction transaction(m_file);
        ASSERT_EQ(transaction.status(), Level::Ok);
        addTune(m_file, "abandoned");
    }
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes"), QStringList({"before"}));
    {
        Transaction batch(m_file, 5);
        addTune(m_file, "one");
        addTune(m_file, "two");
        // Once committed, both inserts are in the file together.
        ASSERT_EQ(batch.commit(), Level::Ok);
    }
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes"), QStringList({"before", "one", "two"}));
    // Back to the single before record for the crash case.
    RawFile("TUNES.db").exec("DELETE FROM Tunes WHERE Title <> 'before'");

    // A program that dies in the middle of a transaction.
    const pid_t child = fork();
    // The child writes through a connection of its own and ends without committing.
    if (child == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open("TUNES.db", &db);
        installSqlFunctions(db);
        // A one-page cache pushes changed pages out to the file before any commit, so the file
        // itself is touched mid-transaction.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE Tunes SET Title = 'torn';"
                         "INSERT INTO Tunes (Title) SELECT 'torn' FROM Tunes",
                     nullptr, nullptr, nullptr);
        // _exit ends the child at once, with no commit, no close and no test teardown from the
        // copied process.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Once the child is gone, the file reads as before, both through a raw connection and through
    // m_file.
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title FROM Tunes"), QStringList({"before"}));
    ASSERT_EQ(m_file.first(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Title").toString(), "before");
}

// A write that finds the disk full can make the engine roll the whole open transaction back on
// its own (a trigger stands in for the disk here). The transaction then knows it holds nothing:
// it says so, its commit is refused with a reason, and a record read inside it is checked
// against the file again before it is written, since another program may have changed it since.
TEST_F(FileManagerTest, ATransactionTheEngineRolledBackIsKnownToBeGone)
{
    addTune(m_file, "kept", "Us");
    // The trigger rolls back the whole open transaction with the disk-full text when Artist
    // becomes full.
    RawFile("TUNES.db").exec("CREATE TRIGGER full BEFORE UPDATE ON Tunes WHEN NEW.Artist = 'full' "
                             "BEGIN SELECT RAISE(ROLLBACK, 'database or disk is full'); END");
    {
        Transaction batch(m_file);
        ASSERT_EQ(batch.status(), Level::Ok);
        // This insert lives only in the batch, so the rollback takes it too.
        addTune(m_file, "lost");
        ASSERT_EQ(m_file.first(), Level::Ok);
        m_file.buffer().set(u"Tun:Artist", "full");
        // The trigger's text comes back as the error, and the batch now knows it is gone.
        EXPECT_EQ(m_file.tryUpdate(), Level::Notify);
        EXPECT_EQ(m_file.lastErrorText(), "database or disk is full");
        EXPECT_EQ(batch.status(), Level::Notify);

        // Another connection changes the record that was read inside the gone batch.
        RawFile("TUNES.db").exec("UPDATE Tunes SET Status = 'Sold'");
        m_file.buffer().set(u"Tun:Artist", "mine");
        // Since the batch holds nothing, the record read inside it is checked against the file
        // again and found Changed.
        EXPECT_EQ(m_file.tryUpdate(), Level::Notify);
        EXPECT_EQ(m_file.lastConflict(), FileManager::Conflict::Changed);

        // The commit is refused, with a reason in the error text.
        EXPECT_EQ(batch.commit(), Level::Notify);
        EXPECT_FALSE(m_file.lastErrorText().isEmpty());
    }
    // Only kept remains, with the other connection's Sold, and neither artist set here was
    // written.
    EXPECT_EQ(RawFile("TUNES.db").column("SELECT Title || '/' || Artist || '/' || Status FROM Tunes"),
              QStringList({"kept/Us/Sold"}));
}

} // namespace
} // namespace gig::platform
