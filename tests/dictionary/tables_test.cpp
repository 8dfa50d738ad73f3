/*
 * Checks every table the dictionary declares against a list kept in this file, then checks what
 * first use does with the data files. The static tests compare each definition's label, prefix,
 * file name, record size, field and key counts, key case and unique keys. The FirstUse tests open
 * each table in an empty folder, where it is created with one column per field and one index per
 * key other than the primary key. The zip code table is the exception and must already exist. The
 * last test checks that managers are made once per thread and marked used on first open.
 */
#include "dictionary_test_support.h"

#include <QFile>

namespace gig::system {
namespace {

using platform::KeyKind;
using platform::Level;
using test::DictionaryTest;
using test::query;

// One row per table; the static_assert below ties the number of rows to TableCount.
struct Declared {
    Table table;
    const char *label;
    const char *prefix;
    const char *fileName;
    int recordSize;
    int fields;
    int keys;
};

// As declared: label, prefix, file, record size in bytes, fields and keys.
const Declared declared[] = {
    {Table::Gigdates, "gigdates", "gig", "GIGDATES", 118, 15, 3},
    {Table::Venue, "Venue", "Ven", "VENUE", 48, 3, 2},
    {Table::StatusCh, "StatusCh", "Sta", "STATUSCH", 24, 2, 2},
    {Table::SendToTempFile, "SendToTempFile", "SEN2TMP", "SENDTOTE", 1362, 9, 0},
    {Table::Songlist, "Songlist", "Son", "SONGLIST", 296, 14, 4},
    {Table::GenreCho, "GenreCho", "Gen", "GENRECHO", 24, 2, 2},
    {Table::VocalistCho, "VocalistCho", "Voc", "VOCALIST", 24, 2, 2},
    {Table::SongStat, "SongStat", "SST", "SONGSTAT", 24, 2, 2},
    {Table::FixedSon, "FixedSon", "Fix", "FIXEDSON", 1327, 19, 3},
    {Table::EditAppCho, "EditAppCho", "Edi", "EDITAPPC", 279, 3, 2},
    {Table::PcCho, "PcCho", "Pcc", "PCCHO", 24, 2, 2},
    {Table::Albums, "Albums", "Alb", "ALBUMS", 1009, 52, 3},
    {Table::RecCho, "RecCho", "Rec", "RECCHO", 24, 2, 2},
    {Table::FixCho, "FixCho", "FSC", "FIXCHO", 24, 2, 2},
    {Table::Copyrights, "copyrights", "cop", "COPYRIGH", 769, 26, 3},
    {Table::CopyStat, "CopyStat", "Cop1", "COPYSTAT", 24, 2, 2},
    {Table::Custom, "Custom", "Cus", "CUSTOM", 199, 10, 2},
    {Table::Provider, "Provider", "Rro", "PROVIDER", 44, 2, 2},
    {Table::CusStat, "CusStat", "Cus1", "CUSSTAT", 24, 2, 2},
    {Table::CusForm, "CusForm", "Cus2", "CUSFORM", 24, 2, 2},
    {Table::Customer, "Customer", "Cus3", "CUSTOMER", 554, 20, 4},
    {Table::Zips, "ZIPS", "ZIP", "ZIPS", 153, 7, 5},
    {Table::Distrib, "Distrib", "Dis", "DISTRIB", 24, 2, 2},
};

TEST(Tables, EachTableIsDeclaredWithItsLayoutAndKeys)
{
    static_assert(std::size(declared) == TableCount);
    for (const Declared &d : declared) {
        const platform::TableDef &def = tableDef(d.table);
        EXPECT_EQ(def.label, d.label);
        EXPECT_EQ(def.prefix, d.prefix);
        EXPECT_EQ(def.fileName, d.fileName);
        EXPECT_EQ(def.recordSize(), d.recordSize) << d.label;
        EXPECT_EQ(int(def.fields.size()), d.fields) << d.label;
        EXPECT_EQ(int(def.keys.size()), d.keys) << d.label;
        // The zip code table is the only one not created when its file is missing.
        EXPECT_EQ(def.createWhenMissing, d.table != Table::Zips);
        for (const platform::FieldDef &field : def.fields)
            EXPECT_TRUE(field.name.startsWith(def.prefix + ':', Qt::CaseInsensitive)) << field.name.toStdString();
        // Every table but the settings table and the zip codes has an auto-numbered ID.
        const int primary = def.primaryKeyIndex();
        // These two tables have no primary key, so the index is -1; for the rest, the primary
        // key's first component after the prefix is ID.
        if (d.table == Table::SendToTempFile || d.table == Table::Zips)
            EXPECT_EQ(primary, -1);
        else
            EXPECT_EQ(def.keys[std::size_t(primary)].components.value(0).section(':', 1).toUpper(), "ID") << d.label;
        // findTable finds a table by its upper-cased label and returns the same definition object.
        EXPECT_EQ(findTable(QString::fromLatin1(d.label).toUpper()), &def);
    }
}

TEST(Tables, KeysAreCaseBlindButFourOfTheZipCodes)
{
    for (const Declared &d : declared) {
        for (const platform::KeyDef &key : tableDef(d.table).keys) {
            // ZIPS has five keys, and every one except ZIP:ByCityState is case sensitive, so four
            // are; all other tables' keys are case-blind.
            const bool sensitive = d.table == Table::Zips && key.name != "ZIP:ByCityState";
            EXPECT_EQ(key.caseSensitive, sensitive) << key.name.toStdString();
        }
    }
    struct UniqueKey {
        Table table;
        const char *key;
        const char *description;
    };
    const UniqueKey uniques[] = {
        {Table::Albums, "ALB:ALBUMSORT", "Album"},
        {Table::Copyrights, "COP:TITLESORT", "Song Title"},
        {Table::PcCho, "PCC:PCSORT", "Processing PC"},
        {Table::EditAppCho, "EDI:APPSORT", "Application"},
    };
    // Counting the unique keys across all tables ensures that no key outside these four is unique.
    int uniqueCount = 0;
    for (const Declared &d : declared) {
        for (const platform::KeyDef &key : tableDef(d.table).keys)
            uniqueCount += key.kind == KeyKind::Unique;
    }
    EXPECT_EQ(uniqueCount, int(std::size(uniques)));
    for (const UniqueKey &u : uniques) {
        const platform::TableDef &def = tableDef(u.table);
        const platform::KeyDef &key = def.keys[std::size_t(def.keyIndex(QString::fromLatin1(u.key)))];
        EXPECT_EQ(key.kind, KeyKind::Unique);
        // The description is the text that the duplicate-key message names when an insert repeats
        // this key.
        EXPECT_EQ(key.description, u.description);
    }
}

using FirstUse = DictionaryTest;

TEST_F(FirstUse, EachTableIsCreatedWithItsColumnsAndIndexes)
{
    for (const Declared &d : declared) {
        // Opening the zip code table in an empty folder fails, as the next test checks.
        if (d.table == Table::Zips)
            continue;
        ASSERT_EQ(relate(d.table).open(), Level::Ok) << d.label;
        relate(d.table).close();
        const platform::TableDef &def = tableDef(d.table);
        const QString file = def.fileName + ".db";
        ASSERT_TRUE(QFile::exists(file)) << d.label;
        QStringList columns;
        for (const platform::FieldDef &field : def.fields)
            columns << field.column();
        EXPECT_EQ(query(file, QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(def.label)),
                  columns);
        // The primary key gets no index of its own: Gigdates has 3 keys and so 2 indexes, and
        // SendToTempFile has 0 keys and 0 indexes.
        const int indexes = d.keys - (def.primaryKeyIndex() >= 0 ? 1 : 0);
        EXPECT_EQ(query(file, "SELECT count(*) FROM sqlite_master WHERE type = 'index'"),
                  QStringList{QString::number(indexes)})
            << d.label;
    }
    // No message is shown while any of the files is created.
    EXPECT_TRUE(m_presenter->shown().isEmpty());
}

TEST_F(FirstUse, MissingZipCodesAreAnErrorAndAreNotCreated)
{
    // Opening fails as Fatal with message 26, and no file is left behind.
    EXPECT_EQ(relate(Table::Zips).open(), Level::Fatal);
    EXPECT_FALSE(QFile::exists("ZIPS.db"));
    ASSERT_EQ(shownNumbers(), std::vector<int>{26});
    EXPECT_TRUE(lastShown().text.startsWith("File ZIPS could not be opened."));
}

TEST_F(FirstUse, ManagersBelongToTheThreadAndAreMadeOnce)
{
    platform::FileManager *songs = &access(Table::Songlist);
    // Calling SetupDictionary again keeps the same manager objects.
    SetupDictionary(); // a second set-up on the same thread changes nothing
    EXPECT_EQ(&access(Table::Songlist), songs);
    EXPECT_EQ(&relate(Table::Songlist).file(), songs);
    // A manager is not marked used, and its relations are not added, until the first open.
    EXPECT_FALSE(songs->isUsed());
    EXPECT_FALSE(relate(Table::Songlist).relationsAdded());
    ASSERT_EQ(relate(Table::Songlist).open(), Level::Ok);
    EXPECT_TRUE(songs->isUsed());
    EXPECT_TRUE(relate(Table::Songlist).relationsAdded());
    EXPECT_EQ(songs->lockRecoverySeconds(), 10);
    relate(Table::Songlist).close();
    ReleaseDictionary();
    EXPECT_FALSE(isDictionarySetUp());
}

} // namespace
} // namespace gig::system
