#include "data_test_support.h"
#include "deadline_watch.h"
#include "failing_temporary_folder.h"

#include "platform/core/text.h"
#include "platform/data/view.h"
#include "platform/expr/bound_names.h"

#include <QDir>

#include <functional>
#include <memory>

namespace gig::platform {
namespace {

using test::DataTest;
using test::tunes;

QStringList column(const std::vector<ViewRow> &rows, const char *field)
{
    QStringList values;
    for (const ViewRow &row : rows)
        values << row.record.value(QString::fromLatin1(field)).toString();
    return values;
}

class ViewTest : public DataTest {
protected:
    void SetUp() override { ASSERT_EQ(m_file.open(), Level::Ok); }

    // Every row of the view read forwards in pages of `size`, or backwards from the end.
    QStringList pagedForwards(View &view, int size, const char *field = "Tun:Title")
    {
        QStringList all;
        std::vector<ViewRow> page = view.firstPage(size);
        for (int guard = 0; !page.empty() && guard < 100; ++guard) {
            all << column(page, field);
            page = view.pageAfter(page.back().position, size);
        }
        return all;
    }
    QStringList pagedBackwards(View &view, int size, const char *field = "Tun:Title")
    {
        QStringList all;
        std::vector<ViewRow> page = view.lastPage(size);
        for (int guard = 0; !page.empty() && guard < 100; ++guard) {
            all = column(page, field) + all;
            page = view.pageBefore(page.front().position, size);
        }
        return all;
    }

    // The records of a snapshot walk to its end, each as `describe` puts it once it is read into
    // the buffer; `meanwhile` then runs with the number read so far. A walk cannot meet more
    // records than the file held when it began: one that does would never end, and is stopped
    // there as a failure, as is one whose read of a record never comes back.
    QStringList walk(View &view, View::Snapshot kept, const std::function<QString(const Record &)> &describe,
                     const std::function<void(int)> &meanwhile = {})
    {
        const gig::test::DeadlineWatch watch("a snapshot walk");
        const qint64 held = View(m_file).count();
        QStringList seen;
        EXPECT_EQ(view.resetSnapshot(kept), Level::Ok) << view.errorText().toStdString();
        while (view.next() == Level::Ok) {
            if (seen.size() == held) {
                ADD_FAILURE() << "the walk met more records than the file held (" << held << "): it does not end";
                break;
            }
            seen << describe(m_file.buffer());
            if (meanwhile)
                meanwhile(int(seen.size()));
        }
        return seen;
    }
    static QString title(const Record &record) { return record.value(u"Tun:Title").toString(); }

    FileManager m_file{tunes(), m_errors};
};

TEST_F(ViewTest, AKeyOrderIsCaseBlindAndLeavesOutRecordsNotInTheKey)
{
    for (const char *title : {"banana", "Apple", "", "cherry", "apple", "APPLE"})
        addTune(m_file, QString::fromLatin1(title));
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    // Equal titles (case-blind) keep the order in which they were added.
    EXPECT_EQ(column(view.firstPage(10), "Tun:Title"), QStringList({"Apple", "apple", "APPLE", "banana", "cherry"}));
    view.setOrderKey(-1);
    EXPECT_EQ(view.firstPage(10).size(), 6u); // the stored order has every record
}

TEST_F(ViewTest, ACaseSensitiveKeyOrdersAsTyped)
{
    for (const char *code : {"b", "B", "a"}) {
        m_file.buffer().clear();
        m_file.buffer().set(u"Tun:Code", QString::fromLatin1(code));
        ASSERT_EQ(m_file.insert(), Level::Ok);
    }
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:CodeKey"));
    EXPECT_EQ(column(view.firstPage(10), "Tun:Code"), QStringList({"B", "a", "b"}));
}

TEST_F(ViewTest, PagesJoinUpToTheWholeOrderInEitherDirection)
{
    // Many equal key values, so that pages must break ties by position.
    QStringList expected;
    for (int i = 0; i < 23; ++i) {
        // Titles equal but for case must page as equals of the case-blind key.
        const QString title = QStringLiteral("%1%2").arg(i % 3 ? "t" : "T").arg(i % 4);
        const QString artist = QStringLiteral("a%1").arg(i % 3);
        addTune(m_file, title, artist);
    }
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    const QStringList whole = column(view.firstPage(100), "Tun:ID");
    ASSERT_EQ(whole.size(), 23);
    for (int size : {1, 4, 5, 23}) {
        EXPECT_EQ(pagedForwards(view, size, "Tun:ID"), whole) << size;
        EXPECT_EQ(pagedBackwards(view, size, "Tun:ID"), whole) << size;
    }

    // Mixed directions go the same way.
    ASSERT_EQ(view.setOrder("+UPPER(Tun:Title),-TUN:ARTIST"), Level::Ok);
    const std::vector<ViewRow> mixed = view.firstPage(100);
    for (std::size_t i = 1; i < mixed.size(); ++i) {
        const Record &a = mixed[i - 1].record;
        const Record &b = mixed[i].record;
        const int byTitle = compareText(a.value(u"Tun:Title").toString(), b.value(u"Tun:Title").toString(),
                                        Qt::CaseInsensitive);
        EXPECT_TRUE(byTitle < 0 || (byTitle == 0 && Value::compare(a.value(u"Tun:Artist"), b.value(u"Tun:Artist")) >= 0));
    }
    for (int size : {1, 3, 7})
        EXPECT_EQ(pagedForwards(view, size, "Tun:ID"), column(mixed, "Tun:ID")) << size;
    EXPECT_EQ(pagedBackwards(view, 4, "Tun:ID"), column(mixed, "Tun:ID"));
}

TEST_F(ViewTest, ALocatorFindsTheFirstRowAtOrAfterItsText)
{
    for (const char *title : {"Alpha", "beta", "Bravo", "charlie"})
        addTune(m_file, QString::fromLatin1(title));
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    EXPECT_EQ(column(view.pageAt({Value("B")}, 2), "Tun:Title"), QStringList({"beta", "Bravo"}));
    EXPECT_EQ(column(view.pageAt({Value("bz")}, 2), "Tun:Title"), QStringList({"charlie"}));
    EXPECT_TRUE(view.pageAt({Value("d")}, 2).empty());

    const std::vector<ViewRow> all = view.firstPage(10);
    EXPECT_EQ(column(view.pageFrom(all[1].position, 2), "Tun:Title"), QStringList({"beta", "Bravo"}));
}

TEST_F(ViewTest, ACaseBlindKeyFoldsAccentedLettersAsUpperDoes)
{
    for (const char *title : {"Zebra", "\xc3\x84rger", "Apfel", "\xc3\xa4rger 2"})
        addTune(m_file, QString::fromUtf8(title));
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    // Ordered as the expression language compares UPPER texts: "Ä" comes after "Z".
    EXPECT_EQ(pagedForwards(view, 2), QStringList({"Apfel", "Zebra", "\u00c4rger", "\u00e4rger 2"}));
    EXPECT_EQ(column(view.pageAt({Value(QString::fromUtf8("\xc3\xa4r"))}, 1), "Tun:Title"), QStringList({"\u00c4rger"}));
    m_file.buffer().clear();
    m_file.buffer().set(u"Tun:Title", QString::fromUtf8("\xc3\xa4rger"));
    ASSERT_EQ(m_file.fetch(tunes().keyIndex(u"Tun:TitleSort")), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Title").toString(), QString::fromUtf8("\xc3\x84rger"));
}

TEST_F(ViewTest, AnOrderTextNamesOnlyFieldsOfItsTable)
{
    View view(m_file);
    EXPECT_EQ(view.setOrder("+Tun:Title,-Son:Artist"), Level::Notify);
    EXPECT_EQ(view.errorText(), "Invalid order: -Son:Artist");
    EXPECT_EQ(view.setOrder("-Tun:Day"), Level::Ok);
    EXPECT_EQ(view.orderText(), "-Tun:Day");
}

TEST_F(ViewTest, AFilterIsAppliedInTheEngineOrRowByRow)
{
    for (int i = 0; i < 150; ++i) {
        m_file.buffer().clear();
        m_file.buffer().set(u"Tun:Title", QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')));
        m_file.buffer().set(u"Tun:Artist", i % 50 == 7 ? "Kim" : "Lee");
        m_file.buffer().set(u"Tun:Secret", i % 50 == 7 ? "k" : "x");
        ASSERT_EQ(m_file.insert(), Level::Ok);
    }
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    const QStringList kim{"t007", "t057", "t107"};
    // Translated to SQL; and a protected field, which only the row read can tell.
    for (const char *filter : {"TUN:ARTIST = 'kim' OR Tun:Artist = 'Kim'", "Tun:Secret = 'k'"}) {
        ASSERT_EQ(view.setFilter(QString::fromLatin1(filter)), Level::Ok) << filter;
        EXPECT_EQ(pagedForwards(view, 2), kim) << filter;
        EXPECT_EQ(pagedBackwards(view, 2), kim) << filter;
    }

    EXPECT_EQ(view.setFilter("Tun:Artist = "), Level::Notify);
    EXPECT_FALSE(view.errorText().isEmpty());
    EXPECT_EQ(view.filter(), "Tun:Secret = 'k'"); // the last good filter stays

    // A product past 2^63 stops the evaluator ("Number too large") where SQLite would go on with
    // a real: such a term is left to the evaluator, so the rows are the evaluator's (IDs 8, 58, 108).
    ASSERT_EQ(view.setFilter("Tun:Artist = 'Kim' AND Tun:ID * 100000000000000000 > 0"), Level::Ok);
    EXPECT_EQ(pagedForwards(view, 2), QStringList({"t007", "t057"}));
    ASSERT_EQ(view.setFilter(""), Level::Ok);
    EXPECT_EQ(view.firstPage(1000).size(), 150u);
}

// Rows the filter lets through lie further apart than one batch read: each batch goes on after
// the last row read, not after the last row kept, which would read the same batch for ever.
TEST_F(ViewTest, ARowByRowFilterFindsMatchesBatchesApart)
{
    for (int i = 0; i < 200; ++i) {
        m_file.buffer().clear();
        m_file.buffer().set(u"Tun:Title", QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')));
        m_file.buffer().set(u"Tun:Secret", i == 7 || i == 190 ? "k" : "x");
        ASSERT_EQ(m_file.insert(), Level::Ok);
    }
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    ASSERT_EQ(view.setFilter("Tun:Secret = 'k'"), Level::Ok); // a protected field: tested row by row
    const gig::test::DeadlineWatch watch("reading rows 7 and 190 of 200");
    EXPECT_EQ(pagedForwards(view, 10), QStringList({"t007", "t190"}));
    EXPECT_EQ(pagedBackwards(view, 10), QStringList({"t007", "t190"}));
}

TEST_F(ViewTest, ALongFilterShowsItsRows)
{
    for (int i = 0; i < 30; ++i)
        addTune(m_file, QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    QStringList anyOf;
    for (int i = 0; i < 2000; ++i)
        anyOf << QStringLiteral("Tun:Title = 't%1'").arg(i * 10, 2, 10, QLatin1Char('0'));
    ASSERT_EQ(view.setFilter(anyOf.join(" OR ")), Level::Ok);
    EXPECT_EQ(pagedForwards(view, 2), QStringList({"t00", "t10", "t20"}));
    QStringList allOf;
    for (int i = 0; i < 1001; ++i)
        allOf << QStringLiteral("Tun:Title <> 'x%1'").arg(i);
    ASSERT_EQ(view.setFilter(allOf.join(" AND ") + " AND Tun:Title < 't03'"), Level::Ok);
    EXPECT_EQ(pagedForwards(view, 2), QStringList({"t00", "t01", "t02"}));
}

TEST_F(ViewTest, AFilterSeesTheThreadsBoundNames)
{
    for (const char *title : {"one", "two"})
        addTune(m_file, QString::fromLatin1(title));
    BoundNames::current().openScope().bindField("wanted", [] { return Value("two"); });
    View view(m_file);
    ASSERT_EQ(view.setFilter("Tun:Title = wanted"), Level::Ok);
    EXPECT_EQ(column(view.firstPage(10), "Tun:Title"), QStringList({"two"}));
    BoundNames::current().closeScope();
}

TEST_F(ViewTest, WalkingReadsIntoTheBufferWhereChangesApply)
{
    for (int i = 0; i < 70; ++i) // more than one read-ahead batch
        addTune(m_file, QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    View view(m_file);
    view.setOrderKey(tunes().keyIndex(u"Tun:TitleSort"));
    int seen = 0;
    for (view.reset(); seen <= 70 && view.next() == Level::Ok; ++seen) {
        m_file.buffer().set(u"Tun:Price", Value(seen + 1)); // not part of the order
        ASSERT_EQ(m_file.update(), Level::Ok);
    }
    EXPECT_EQ(seen, 70);
    ASSERT_EQ(view.setFilter("Tun:Price = 0"), Level::Ok);
    EXPECT_TRUE(view.firstPage(10).empty());
    ASSERT_EQ(view.setFilter(""), Level::Ok);

    view.resetTo({Value("t65")});
    ASSERT_EQ(view.next(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Title").toString(), "t65");
    ASSERT_EQ(view.next(), Level::Ok);
    ASSERT_EQ(view.previous(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Title").toString(), "t65");
    view.reset();
    ASSERT_EQ(view.previous(), Level::Ok);
    EXPECT_EQ(m_file.buffer().value(u"Tun:Title").toString(), "t69");
}

// A run over every record (a report) in an order no key serves: each record once, in order,
// through the filter, over the records as they were when the walk began, and no read left open
// between batches for a writer to wait on.
TEST_F(ViewTest, ASnapshotWalkReadsTheWholeViewInOrderOnce)
{
    const auto titleOf = [](int n) { return QStringLiteral("%1%2").arg(n % 2 ? "t" : "T").arg(n, 3, 10, QLatin1Char('0')); };
    QStringList expected;
    QStringList late;
    for (int i = 0; i < 150; ++i) { // more than two batches
        const int n = (i * 37) % 150;
        m_file.buffer().clear();
        m_file.buffer().set(u"Tun:Title", titleOf(n));
        m_file.buffer().set(u"Tun:Secret", n % 10 == 3 ? "k" : n >= 140 ? "late" : "x");
        ASSERT_EQ(m_file.insert(), Level::Ok);
    }
    for (int n = 3; n < 150; n += 10)
        expected << titleOf(n);
    for (int n = 140; n < 150; ++n) {
        if (n % 10 != 3)
            late << titleOf(n);
    }
    View view(m_file);
    ASSERT_EQ(view.setOrder("+UPPER(Tun:Title)"), Level::Ok);
    // A filter on a protected field, which only the row read can tell, and one on the title.
    for (const char *filter : {"Tun:Secret = 'k'", "SUB(Tun:Title, 4, 1) = '3'"}) {
        ASSERT_EQ(view.setFilter(QString::fromLatin1(filter)), Level::Ok) << filter;
        EXPECT_EQ(walk(view, View::Snapshot::Places, title), expected) << filter;
    }
    // Batches in which the row read lets nothing through do not end the walk: here the first
    // two, whether the walk keeps places or copies the records.
    ASSERT_EQ(view.setFilter("Tun:Secret = 'late'"), Level::Ok);
    for (const View::Snapshot kept : {View::Snapshot::Places, View::Snapshot::Records})
        EXPECT_EQ(walk(view, kept, title), late) << (kept == View::Snapshot::Places ? "places" : "records");
    ASSERT_EQ(view.setFilter("SUB(Tun:Title, 4, 1) = '3'"), Level::Ok);

    test::RawFile other(QStringLiteral("TUNES.db"));
    const QStringList seen = walk(view, View::Snapshot::Places, title, [&](int read) {
        if (read != 1)
            return;
        // In a later batch than the first record's.
        EXPECT_EQ(other.exec("DELETE FROM Tunes WHERE Title = 't083'"), SQLITE_OK);
        EXPECT_EQ(other.exec("INSERT INTO Tunes (Title) VALUES ('u003')"), SQLITE_OK);
    });
    expected.removeOne(QStringLiteral("t083"));
    EXPECT_EQ(seen, expected);

    ASSERT_EQ(view.setFilter({}), Level::Ok);
    ASSERT_EQ(view.setOrder("-Tun:Title"), Level::Ok);
    const QStringList all = walk(view, View::Snapshot::Places, title);
    ASSERT_EQ(all.size(), 150);
    EXPECT_EQ(all.first(), QStringLiteral("u003"));
    EXPECT_EQ(all.last(), QStringLiteral("T000"));
}

// A snapshot that copies the records walks the records of a snapshot of places, in the same
// order and with the same values (a sealed field revealed, a decimal as stored), but as they
// were when it began: one changed or deleted meanwhile shows as it was, one added is not met.
// With no database left to attach for the copy, it keeps places and still walks every record.
// A filter is kept as the places' walk keeps it.
TEST_F(ViewTest, ASnapshotOfRecordsWalksThemAsTheyWereWhenItBegan)
{
    QStringList expected;
    for (int i = 0; i < 100; ++i) { // more than one batch
        const int n = (i * 37) % 100;
        m_file.buffer().clear();
        m_file.buffer().set(u"Tun:Title", QStringLiteral("t%1").arg(n, 3, 10, QLatin1Char('0')));
        m_file.buffer().set(u"Tun:Secret", QStringLiteral("s%1").arg(n));
        m_file.buffer().set(u"Tun:Price", QStringLiteral("%1.25").arg(n));
        ASSERT_EQ(m_file.insert(), Level::Ok);
    }
    for (int n = 99; n >= 0; --n)
        expected << QStringLiteral("t%1 s%2 %2.25").arg(n, 3, 10, QLatin1Char('0')).arg(n);
    View view(m_file);
    ASSERT_EQ(view.setOrder("-Tun:Title"), Level::Ok);
    const auto walkOf = [&](View::Snapshot kept, const std::function<void()> &afterFirst = {}) {
        return walk(
            view, kept,
            [](const Record &record) {
                return QStringList{record.value(u"Tun:Title").toString(), record.value(u"Tun:Secret").toString(),
                                   record.value(u"Tun:Price").toString()}
                    .join(u' ');
            },
            [&](int read) {
                if (read == 1 && afterFirst)
                    afterFirst();
            });
    };
    EXPECT_EQ(walkOf(View::Snapshot::Places), expected);
    EXPECT_EQ(walkOf(View::Snapshot::Records), expected);

    // More walks at once than a connection can attach databases (125 at the very most).
    std::vector<std::unique_ptr<View>> walks;
    for (int i = 0; i < 130; ++i) {
        walks.push_back(std::make_unique<View>(m_file));
        ASSERT_EQ(walks.back()->setOrder("-Tun:Title"), Level::Ok);
        ASSERT_EQ(walks.back()->resetSnapshot(View::Snapshot::Records), Level::Ok) << i;
    }
    for (const std::unique_ptr<View> &each : walks) {
        QStringList titles;
        std::vector<ViewRow> rows;
        for (each->nextSnapshotRows(rows); !rows.empty() && titles.size() <= expected.size(); each->nextSnapshotRows(rows))
            titles << column(rows, "Tun:Title");
        ASSERT_EQ(titles.size(), expected.size());
        EXPECT_EQ(titles.first() + titles.last(), QStringLiteral("t099t000"));
    }
    walks.clear();

    // A filter only the row read can tell (a sealed field) lets a record through from each of
    // two batches; one that lets none through ends the walk at once.
    ASSERT_EQ(view.setFilter("Tun:Secret = 's83' OR Tun:Secret = 's3'"), Level::Ok);
    EXPECT_EQ(walkOf(View::Snapshot::Records), (QStringList{expected[16], expected[96]}));
    ASSERT_EQ(view.setFilter("Tun:Title = 'none'"), Level::Ok);
    EXPECT_EQ(walkOf(View::Snapshot::Records), QStringList());
    ASSERT_EQ(view.setFilter({}), Level::Ok);

    test::RawFile other(QStringLiteral("TUNES.db"));
    EXPECT_EQ(walkOf(View::Snapshot::Records,
                     [&] {
                         // Each in a later batch than the first record's.
                         EXPECT_EQ(other.exec("UPDATE Tunes SET Title = 't010 new' WHERE Title = 't010'"), SQLITE_OK);
                         EXPECT_EQ(other.exec("DELETE FROM Tunes WHERE Title = 't005'"), SQLITE_OK);
                         EXPECT_EQ(other.exec("INSERT INTO Tunes (Title) VALUES ('t050a')"), SQLITE_OK);
                     }),
              expected);
}

// A walk through the whole view whose temporary store cannot grow (its folder is full, or will
// not take a write) says so in the user's terms: which temporary folder and why, not the
// engine's words alone, which blame a database ("database or disk is full") where the data file
// is only read. The same whether the walk keeps places (a report's) or copies the records (an
// export's): either sorts there.
TEST_F(ViewTest, AWalkWhoseTemporaryFolderFailsNamesThatFolder)
{
    // More than the engine sorts in memory: a long artist on each record, in an order no key serves.
    test::RawFile other(QStringLiteral("TUNES.db"));
    ASSERT_EQ(other.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                         "INSERT INTO Tunes (Title, Artist) SELECT printf('t%05d', i), printf('%0200d', i) FROM n"),
              SQLITE_OK);
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        int writeResult;
        const char *reason;
    } faults[] = {
        {SQLITE_FULL, "No space left on device"},
        {SQLITE_IOERR_WRITE, "disk I/O error"},
    };
    m_file.close();
    for (const auto &fault : faults) {
        const gig::test::FailingTemporaryFolder failing(folder, fault.writeResult);
        ASSERT_EQ(m_file.open(), Level::Ok);
        View view(m_file);
        ASSERT_EQ(view.setOrder("+Tun:Artist"), Level::Ok);
        for (const View::Snapshot kept : {View::Snapshot::Places, View::Snapshot::Records}) {
            SCOPED_TRACE(std::string(fault.reason) + (kept == View::Snapshot::Places ? ", places" : ", records"));
            EXPECT_EQ(view.resetSnapshot(kept), Level::Notify);
            const QString told = view.errorText();
            EXPECT_TRUE(told.startsWith(QStringLiteral("The temporary folder (%1) ").arg(QDir::toNativeSeparators(folder)))
                        && told.contains(QLatin1String(fault.reason)))
                << told.toStdString();
        }
        m_file.close(); // the connection uses the failing folder's file layer, which goes with it
    }
}

} // namespace
} // namespace gig::platform
