/*
 * Tests the dictionary's per-table services against real data files. It covers insert defaults,
 * auto-numbered IDs, unique and non-unique keys, a case-blind key order, range and list checks,
 * the stored form of the FTP password, and the link from songs to their changed songs. Each test
 * opens only the tables it names through use, and TearDown closes them in that order before the
 * base fixture releases the dictionary. Records go in through add, which primes, sets fields by
 * name and inserts, and undoes the auto numbering when the insert fails. Results are checked
 * through the file managers and by reading the data file directly with query.
 */
#include "dictionary_test_support.h"

#include "platform/core/date.h"
#include "platform/data/view.h"

namespace gig::system {
namespace {

using platform::Decimal;
using platform::FileManager;
using platform::Level;
using platform::Value;
using test::DictionaryTest;
using test::query;

// Keeps the list of tables it opened so TearDown can close them even after a test stops on a
// failed assertion.
class Services : public DictionaryTest {
protected:
    // Opens the tables a test uses, in the order given, and closes them at the end.
    void use(std::initializer_list<Table> tables)
    {
        for (Table table : tables) {
            // An ASSERT inside this void helper only returns from use; the calling test carries on
            // afterwards.
            ASSERT_EQ(relate(table).open(), Level::Ok);
            m_opened.push_back(table);
        }
    }
    void TearDown() override
    {
        for (Table table : m_opened)
            relate(table).close();
        // The tables close before the base TearDown releases the dictionary.
        DictionaryTest::TearDown();
    }

    // A new record primed and written with the given fields set.
    Level add(Table table, std::initializer_list<std::pair<const char *, Value>> fields)
    {
        FileManager &file = access(table);
        // A failed prime comes back as Notify whatever level primeRecord gave.
        if (file.primeRecord() != Level::Ok)
            return Level::Notify;
        for (const auto &[field, value] : fields)
            file.buffer().set(QString::fromLatin1(field), value);
        const Level level = file.insert();
        // On a failed insert, cancelAutoInc undoes the auto numbering that primeRecord started.
        if (level != Level::Ok)
            file.cancelAutoInc();
        return level;
    }

    std::vector<Table> m_opened;
};

TEST_F(Services, NewRecordsStartWithTheInsertDefaults)
{
    use({Table::Gigdates, Table::Albums, Table::Custom, Table::FixedSon, Table::Songlist, Table::Copyrights,
         Table::Customer, Table::Venue});
    struct Default {
        Table table;
        const char *field;
        Value expected;
    };
    const Default defaults[] = {
        {Table::Gigdates, "gig:Status", Value("Definite")},
        {Table::Gigdates, "gig:Commission", Value(Decimal::fromString(u"0.30"))},
        {Table::Gigdates, "gig:Revenue", Value(0)},
        {Table::Songlist, "Son:Status", Value("To Be Worked")},
        {Table::Songlist, "Son:Print", Value("Yes")},
        {Table::FixedSon, "Fix:DateEntered", Value(platform::today())},
        {Table::FixedSon, "Fix:ProcessedOn", Value("Dorin")},
        {Table::FixedSon, "Fix:Status", Value("To Be Worked")},
        {Table::Albums, "Alb:Published", Value("No")},
        {Table::Albums, "Alb:Registered", Value("No")},
        {Table::Copyrights, "cop:Cover", Value("Yes")},
        {Table::Copyrights, "cop:Format", Value("25 Digital Downloads")},
        {Table::Copyrights, "cop:Licensee", Value("Hayloft Sound Works")},
        {Table::Copyrights, "cop:IDBLM", Value("No")},
        {Table::Copyrights, "cop:Status", Value("Licensed")},
        {Table::Copyrights, "cop:LicenseFrom", Value("Easy Song Licensing")},
        {Table::Copyrights, "cop:Published", Value("No")},
        {Table::Copyrights, "cop:Soundcloud", Value("No")},
        {Table::Copyrights, "cop:Youtube", Value("No")},
        {Table::Custom, "Cus:DateRequested", Value(platform::today())},
        {Table::Custom, "Cus:Received", Value("No")},
        {Table::Customer, "Cus3:Paid", Value("No")},
        {Table::Customer, "Cus3:Mailed", Value("No")},
        {Table::Customer, "Cus3:Refunded", Value("No")},
        {Table::Venue, "VEN:VENUE", Value("")},
    };
    // Each record is only primed so its defaults can be read, then cancelled; none is inserted.
    for (const Default &d : defaults) {
        FileManager &file = access(d.table);
        ASSERT_EQ(file.primeRecord(), Level::Ok);
        EXPECT_EQ(Value::compare(file.buffer().value(QString::fromLatin1(d.field)), d.expected), 0) << d.field;
        EXPECT_EQ(file.cancelAutoInc(), Level::Ok);
    }
    FileManager &albums = access(Table::Albums);
    ASSERT_EQ(albums.primeRecord(), Level::Ok);
    // Albums carry fifteen numbered pairs, from Alb:Cover01 and Alb:License01 up to Alb:Cover15
    // and Alb:License15, which default to Yes and No.
    for (int track = 1; track <= 15; ++track) {
        // Two digits with a leading zero: track 3 gives 03.
        const QString number = QStringLiteral("%1").arg(track, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(albums.buffer().value(QStringLiteral("Alb:Cover") + number).toString(), "Yes");
        EXPECT_EQ(albums.buffer().value(QStringLiteral("Alb:License") + number).toString(), "No");
    }
}

TEST_F(Services, ANewRecordIsNumberedAfterTheHighestID)
{
    use({Table::Venue});
    // The first venue in an empty file gets ID 1; the add after it gets 2.
    ASSERT_EQ(add(Table::Venue, {{"VEN:VENUE", Value("Hall")}}), Level::Ok);
    EXPECT_EQ(access(Table::Venue).buffer().value(u"VEN:ID").toInteger(), 1);
    ASSERT_EQ(add(Table::Venue, {}), Level::Ok);
    FileManager &venues = access(Table::Venue);
    // Clearing the buffer and setting ID 7 writes a record with an ID chosen by hand, without a
    // prime.
    venues.buffer().clear();
    venues.buffer().set(u"VEN:ID", 7);
    ASSERT_EQ(venues.insert(), Level::Ok);
    // The next prime counts on from the highest stored ID, 7, giving 8, and not from the last
    // number it handed out, 2.
    ASSERT_EQ(venues.primeRecord(), Level::Ok);
    EXPECT_EQ(venues.buffer().value(u"VEN:ID").toInteger(), 8);
    // After the cancel, no row with ID 8 exists, so the file holds 1, 2 and 7.
    ASSERT_EQ(venues.cancelAutoInc(), Level::Ok);
    EXPECT_EQ(query("VENUE.db", "SELECT ID FROM Venue ORDER BY ID"), QStringList({"1", "2", "7"}));
}

TEST_F(Services, UniqueKeysRefuseRepeatsAndOtherKeysAcceptThem)
{
    use({Table::Albums, Table::Copyrights, Table::PcCho, Table::EditAppCho, Table::Songlist, Table::Gigdates,
         Table::Venue});
    // refusedKey is the key description the duplicate message must name; other is a second field
    // set to a fixed text when the table needs one.
    struct Pair {
        Table table;
        const char *field;
        const char *first;
        const char *second;
        const char *refusedKey; // nullptr: both are accepted
        const char *other = nullptr;
    };
    const Pair pairs[] = {
        {Table::Albums, "Alb:AlbumName", "Road Songs", "Road Songs", "Album"},
        {Table::Copyrights, "cop:Song", "Crazy", "CRAZY", "Song Title"},
        {Table::PcCho, "PCC:PROCESSINGPC", "Studio", "studio", "Processing PC"},
        {Table::EditAppCho, "EDI:EDITINGAPP", "Mixer", "Mixer", "Application"},
        {Table::Songlist, "Son:Title", "Crazy", "Crazy", nullptr, "Son:Artist"},
        {Table::Gigdates, "gig:Date", "80000", "80000", nullptr},
        {Table::Venue, "VEN:VENUE", "Hall", "Hall", nullptr},
    };
    for (const Pair &p : pairs) {
        const QString field = QString::fromLatin1(p.field);
        const auto fields = [&](const char *value) {
            std::vector<std::pair<QString, Value>> list{{field, Value(QString::fromLatin1(value))}};
            if (p.other)
                list.emplace_back(QString::fromLatin1(p.other), Value("Patsy Cline"));
            return list;
        };
        for (int attempt = 0; attempt < 2; ++attempt) {
            const char *value = attempt == 0 ? p.first : p.second;
            FileManager &file = access(p.table);
            ASSERT_EQ(file.primeRecord(), Level::Ok);
            for (const auto &[name, v] : fields(value))
                file.buffer().set(name, v);
            const Level level = file.insert();
            // Only the second value of a refused pair fails; its message names the key's
            // description, and its auto number is given back.
            if (attempt == 1 && p.refusedKey) {
                EXPECT_EQ(level, Level::Notify) << p.field;
                EXPECT_EQ(lastShown().text,
                          QStringLiteral("Adding this record creates a duplicate entry for the key: %1")
                              .arg(QString::fromLatin1(p.refusedKey)));
                file.cancelAutoInc();
            } else {
                EXPECT_EQ(level, Level::Ok) << p.field << " " << value;
            }
        }
        // A refused pair leaves one record; an accepted pair leaves two.
        EXPECT_EQ(access(p.table).recordCount(), p.refusedKey ? 1 : 2) << p.field;
    }
}

TEST_F(Services, AKeyOrderLeavesOutBlankRecordsAndIgnoresCase)
{
    use({Table::GenreCho});
    // The list holds a blank genre and two pairs that differ only in case.
    for (const char *genre : {"rock", "", "Blues", "Rock", "blues"})
        ASSERT_EQ(add(Table::GenreCho, {{"GEN:GENRE", Value(genre)}}), Level::Ok);
    platform::View view(access(Table::GenreCho));
    // Ordered by the GEN:GENRESORT key, the blank record does not appear among the rows.
    view.setOrderKey(tableDef(Table::GenreCho).keyIndex(u"GEN:GENRESORT"));
    QStringList genres;
    for (const platform::ViewRow &row : view.firstPage(10))
        genres << row.record.value(u"GEN:GENRE").toString();
    // Under the case-blind order, Blues and blues tie and both come before rock and Rock; here
    // each pair keeps the order in which it was added.
    EXPECT_EQ(genres, QStringList({"Blues", "blues", "rock", "Rock"}));
}

TEST_F(Services, HalfStepChangesAndTheTransferModeAreChecked)
{
    use({Table::FixedSon, Table::SendToTempFile});
    FileManager &changed = access(Table::FixedSon);
    // The field is addressed by its index, looked up once from the table definition.
    const int steps = tableDef(Table::FixedSon).fieldIndex(u"Fix:StepChanges");
    // The range is -12 to 12 inclusive: -13 and 13 fail, while the bounds and 0 pass.
    for (int value : {-13, -12, 0, 12, 13}) {
        changed.buffer().set(steps, value);
        const bool inRange = value >= -12 && value <= 12;
        // With the second argument false, a failed check returns Notify without showing a message.
        EXPECT_EQ(changed.validateField(steps, false), inRange ? Level::Ok : Level::Notify) << value;
    }
    EXPECT_TRUE(m_presenter->shown().isEmpty()); // not asked for
    changed.buffer().set(steps, 13);
    // With true, the range message is shown and names the field's description.
    EXPECT_EQ(changed.validateField(steps, true), Level::Notify);
    EXPECT_EQ(lastShown().text, "The value of Half Step Changes must be in range -12 .. 12.");

    FileManager &settings = access(Table::SendToTempFile);
    const int mode = tableDef(Table::SendToTempFile).fieldIndex(u"SEN2TMP:ActiveOrPassive");
    // 0 and 1 are the two list entries; the comma expression sets the value before validating it.
    for (int value : {0, 1})
        EXPECT_EQ((settings.buffer().set(mode, value), settings.validateField(mode, true)), Level::Ok);
    settings.buffer().set(mode, 2);
    // Insert applies the same list check, so the record is refused and the file stays empty; this
    // message uses the field name.
    EXPECT_EQ(settings.insert(), Level::Notify);
    EXPECT_EQ(lastShown().text, "The value of SEN2TMP:ActiveOrPassive must be in the list : 'Passive','Active'.");
    EXPECT_EQ(settings.recordCount(), 0);
}

TEST_F(Services, TheFtpPasswordIsNeverStoredInClear)
{
    use({Table::SendToTempFile});
    FileManager &settings = access(Table::SendToTempFile);
    ASSERT_EQ(settings.first(), Level::Notify); // the one record is made when the file is empty
    settings.buffer().clear();
    settings.buffer().set(u"SEN2TMP:FTP_USER", "band");
    settings.buffer().set(u"SEN2TMP:FTP_PASSWORD", "s3cret-Pass");
    ASSERT_EQ(settings.insert(), Level::Ok);
    // The column read straight from the file is not empty and does not hold the plain text.
    const QString stored = query("SENDTOTE.db", "SELECT FTP_PASSWORD FROM SendToTempFile").value(0);
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("s3cret"));
    settings.buffer().clear();
    ASSERT_EQ(settings.first(), Level::Ok);
    // Reading back through the file manager gives the original text again.
    EXPECT_EQ(settings.buffer().value(u"SEN2TMP:FTP_PASSWORD").toString(), "s3cret-Pass");
}

// Sets up two songs, IDs 1 and 2, and two changed songs that both link to song 1, so only song 1
// has references.
class SongsAndChangedSongs : public Services {
protected:
    void SetUp() override
    {
        Services::SetUp();
        // With related opening on, opening the song list also opens the changed songs' table,
        // which the isOpen check below relies on.
        relate(Table::Songlist).setOpenRelated(true);
        use({Table::Songlist});
        ASSERT_EQ(add(Table::Songlist, {{"Son:Title", Value("Crazy")}}), Level::Ok);
        ASSERT_EQ(add(Table::Songlist, {{"Son:Title", Value("Walkin'")}}), Level::Ok);
        ASSERT_TRUE(access(Table::FixedSon).isOpen()); // opened with its related song list
        // Both changed songs point to song 1.
        for (int song : {1, 1}) {
            ASSERT_EQ(add(Table::FixedSon, {{"Fix:SonglistID", Value(song)}, {"Fix:Title", Value("Crazy")}}),
                      Level::Ok);
        }
    }
    // Reads the links straight from the changed songs' file in ID order.
    QStringList links() { return query("FIXEDSON.db", "SELECT SonglistID FROM FixedSon ORDER BY ID"); }
    // Loads a song by its primary key into the song list buffer, the record that update and
    // deleteRecord then act on.
    void readSong(int id)
    {
        access(Table::Songlist).buffer().set(u"Son:ID", id);
        ASSERT_EQ(access(Table::Songlist).fetch(tableDef(Table::Songlist).primaryKeyIndex()), Level::Ok);
    }
};

TEST_F(SongsAndChangedSongs, ASongWithChangedSongsCannotBeDeleted)
{
    readSong(1);
    // Deleting song 1 is refused with message 33 while changed songs refer to it, whereas song 2
    // has no references and goes.
    EXPECT_EQ(relate(Table::Songlist).deleteRecord(), Level::Notify);
    ASSERT_EQ(shownNumbers(), std::vector<int>{33});
    EXPECT_EQ(lastShown().text, "This record is referenced from the file FixedSon. This record cannot be deleted "
                                "while these references exist.");
    readSong(2);
    EXPECT_EQ(relate(Table::Songlist).deleteRecord(), Level::Ok);

    platform::View changed(access(Table::FixedSon));
    // Each changed song is deleted through its relation manager while a view walks the file; once
    // they are all gone, song 1 can be deleted too.
    for (changed.reset(); changed.next() == Level::Ok;)
        ASSERT_EQ(relate(Table::FixedSon).deleteRecord(), Level::Ok);
    readSong(1);
    EXPECT_EQ(relate(Table::Songlist).deleteRecord(), Level::Ok);
    EXPECT_EQ(query("SONGLIST.db", "SELECT count(*) FROM Songlist"), QStringList({"0"}));
}

TEST_F(SongsAndChangedSongs, ChangingASongsIdCarriesToItsChangedSongsAllOrNothing)
{
    readSong(1);
    access(Table::Songlist).buffer().set(u"Son:ID", 10);
    // Updating the ID through the relation manager rewrites both links from 1 to 10.
    ASSERT_EQ(relate(Table::Songlist).update(), Level::Ok);
    EXPECT_EQ(links(), QStringList({"10", "10"}));

    // The changed songs' file refuses the change: the song keeps its old ID as well.
    sqlite3 *db = nullptr;
    // A trigger added outside the program makes every update of FixedSon fail, so the carried
    // change cannot be written.
    sqlite3_open("FIXEDSON.db", &db);
    sqlite3_exec(db, "CREATE TRIGGER refuse BEFORE UPDATE ON FixedSon BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    readSong(10);
    access(Table::Songlist).buffer().set(u"Son:ID", 11);
    // Message 24 is shown, and the queries below show that neither file changed: the IDs stay 2
    // and 10 and both links stay 10.
    EXPECT_EQ(relate(Table::Songlist).update(), Level::Notify);
    EXPECT_EQ(shownNumbers(), std::vector<int>{24});
    EXPECT_EQ(query("SONGLIST.db", "SELECT ID FROM Songlist ORDER BY ID"), QStringList({"2", "10"}));
    EXPECT_EQ(links(), QStringList({"10", "10"}));
}

} // namespace
} // namespace gig::system
