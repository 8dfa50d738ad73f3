/*
 * Drives the Albums browse and its update form through their widgets, as a user would. AlbumsTest
 * starts the browse on its own thread and reads back stored albums in ALB:ALBUMSORT key order. The
 * tests check the browse's columns, ordering, locating by typed keys and tab change. They check
 * the form's fifteen track rows of entries and check boxes, recall of every field with Ctrl+H,
 * duplicate-name refusal, and a read-only view that stores nothing. Each test runs inside run, and
 * the browse is closed at its end.
 */
#include "catalog_fixture.h"
#include "maintenance/browsealbums.h"
#include "platform/core/date.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace gig::system::test {
namespace {

const QString kBrowse = QStringLiteral("Browse the Albums file");
const QString kAdded = QStringLiteral("Record Will Be Added");

// Column indexes in the browse's header order, as checked against headers() in the first test.
enum Column { NameColumn = 0, GenreColumn, PublishedColumn, DateColumn, RegisteredColumn, Track01Column,
              Cover01Column, License01Column, Track02Column };

QByteArray track(const char *control, int number)
{
    // Builds a track row's control use name with a two-digit number, so track("COVER", 3) gives
    // "?ALB:COVER03".
    return QStringLiteral("?ALB:%1%2").arg(QLatin1String(control)).arg(number, 2, 10, QLatin1Char('0')).toLatin1();
}

class AlbumsTest : public CatalogTest {
protected:
    static QWidget *startBrowse() { return CatalogTest::startBrowse(&BrowseAlbums, "BrowseAlbums", kBrowse); }
    static std::vector<platform::Record> storedAlbums() { return stored(Table::Albums, u"ALB:ALBUMSORT"); }
};

TEST_F(AlbumsTest, OpensByNameSortsByGenreOnTheSecondTabAndCutsTrackTitles)
{
    run([&] {
        add(Table::Albums, {{"Alb:AlbumName", "Moonrise"}, {"Alb:Genre", "Rock"},
                            {"Alb:Track01", "A Title Longer Than Twenty Characters"},
                            {"Alb:DatePublished", platform::dateSerial(2024, 11, 5)}});
        add(Table::Albums, {{"Alb:AlbumName", "after hours"}, {"Alb:Genre", "Jazz"}});
        add(Table::Albums, {{"Alb:AlbumName", "Zenith"}, {"Alb:Genre", "rock"}}); // a genre may repeat
        QWidget *browse = startBrowse();
        ASSERT_TRUE(browse);
        EXPECT_EQ(headers(browse), QStringList({"Album Name", "Genre", "Published", "Date Published", "Registered",
                                                "Track 01", "Cover 01", "License 01", "Track 02"}));
        auto *sheet = child<QTabWidget>(browse, "?CURRENTTAB");
        EXPECT_EQ(sheet->currentIndex(), 0);
        EXPECT_EQ(sheet->tabText(0), QStringLiteral("&1) Album"));
        // Names sort regardless of case, so "after hours" comes before "Moonrise".
        EXPECT_EQ(columnTexts(browse, NameColumn), QStringList({"after hours", "Moonrise", "Zenith"}));
        // The browse cuts track titles to 20 characters.
        EXPECT_EQ(cell(browse, 1, Track01Column), QStringLiteral("A Title Longer Than "));
        // The date is shown month/day/year with no leading zeros.
        EXPECT_EQ(cell(browse, 1, DateColumn), QStringLiteral("11/5/2024"));
        // Typing a letter on the first tab moves to the first name starting with it.
        type(browse, QStringLiteral("z"));
        EXPECT_EQ(currentCell(browse, NameColumn), QStringLiteral("Zenith"));

        sheet->setCurrentIndex(1);
        settle();
        // The second tab orders the rows by genre; both spellings of rock are listed.
        EXPECT_EQ(columnTexts(browse, GenreColumn), QStringList({"Jazz", "Rock", "rock"}));
        type(browse, QStringLiteral("R"));
        // Either spelling of rock may be current, so the compare ignores case.
        EXPECT_EQ(currentCell(browse, GenreColumn).toLower(), QStringLiteral("rock"));
        type(browse, QStringLiteral("j"));
        // Typing j locates Jazz by genre; the name is checked because that row's name is unique.
        EXPECT_EQ(currentCell(browse, NameColumn), QStringLiteral("after hours"));

        EXPECT_FALSE(child<QWidget>(browse, "?SENDTO"));
        EXPECT_TRUE(child<QPushButton>(browse, "?HELP")->toolTip().endsWith(u"/documents/gigdatehelp/"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// The first album is filled in every control; the second takes every field back with Ctrl+H and
// is refused until it has a name of its own.
TEST_F(AlbumsTest, FifteenTracksAreStoredRecalledAndANameIsUnique)
{
    run([&] {
        addChoices(Table::GenreCho, "GEN:GENRE", {"Rock", "Folk"});
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        auto *genre = child<QComboBox>(form, "?ALB:GENRE");
        ASSERT_EQ(genre->count(), 2);
        EXPECT_EQ(genre->itemText(0), QStringLiteral("Rock")); // as stored
        EXPECT_EQ(genre->currentIndex(), -1);
        // The dictionary primes every cover ticked and every licence clear.
        for (int number = 1; number <= 15; ++number) {
            EXPECT_TRUE(child<QCheckBox>(form, track("COVER", number).constData())->isChecked()) << number;
            EXPECT_FALSE(child<QCheckBox>(form, track("LICENSE", number).constData())->isChecked()) << number;
        }

        enter(form, "?ALB:ALBUMNAME", QStringLiteral("Harvest"));
        choose(form, "?ALB:GENRE", QStringLiteral("Folk"));
        tick(form, "?ALB:PUBLISHED");
        enter(form, "?ALB:DATEPUBLISHED", QStringLiteral("6/1/2025"));
        tick(form, "?ALB:REGISTERED");
        for (int number = 1; number <= 15; ++number) {
            // arg(number, 2) pads to width two with a blank, giving "Song number  2 with…" for
            // track 2. That title is later cut in the browse.
            enter(form, track("TRACK", number).constData(), QStringLiteral("Song number %1 with a forty-char title").arg(number, 2));
            // Covers start ticked, so ticking odd tracks clears them: track 15 is stored No and
            // track 14 Yes.
            if (number % 2)
                tick(form, track("COVER", number).constData());
            // Licences start clear, so every third track becomes Yes, track 15 among them.
            if (number % 3 == 0)
                tick(form, track("LICENSE", number).constData());
        }
        QTest::keyClicks(child<QPlainTextEdit>(form, "?ALB:NOTES"), QStringLiteral("live takes"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        std::vector<platform::Record> albums = storedAlbums();
        ASSERT_EQ(albums.size(), 1u);
        // The 38-character title is stored whole, even though the browse shows only 20.
        EXPECT_EQ(text(albums[0], "Alb:Track15"), QStringLiteral("Song number 15 with a forty-char title"));
        EXPECT_EQ(text(albums[0], "Alb:Cover15"), QStringLiteral("No"));
        EXPECT_EQ(text(albums[0], "Alb:License15"), QStringLiteral("Yes"));
        EXPECT_EQ(text(albums[0], "Alb:Cover14"), QStringLiteral("Yes"));
        EXPECT_EQ(text(albums[0], "Alb:Genre"), QStringLiteral("Folk"));

        form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        const platform::TableDef &table = tableDef(Table::Albums);
        // From the second field on, each field's control is recalled with Ctrl+H. Its use name is
        // "?" plus the upper-cased field name.
        for (std::size_t field = 1; field < table.fields.size(); ++field)
            recall(form, ("?" + table.fields[field].name.toUpper()).toLatin1().constData());
        click(form, "?OK");
        // The recalled name repeats "Harvest", so the store is refused and the form stays open.
        EXPECT_EQ(titles(), QStringList({"Duplicate Key Error"}));
        EXPECT_TRUE(form->isVisible());
        enter(form, "?ALB:ALBUMNAME", QStringLiteral("Harvest Moon"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));

        albums = storedAlbums();
        ASSERT_EQ(albums.size(), 2u);
        for (std::size_t field = 0; field < table.fields.size(); ++field) {
            const QString label = table.fields[field].name;
            // The ID and name differ between the two albums by design; every other field must
            // match.
            if (label == u"Alb:ID" || label == u"Alb:AlbumName")
                continue;
            EXPECT_EQ(albums[0].value(int(field)).toString(), albums[1].value(int(field)).toString())
                << label.toStdString();
        }
        EXPECT_EQ(currentCell(browse, NameColumn), QStringLiteral("Harvest Moon"));
        EXPECT_EQ(currentCell(browse, Track02Column), QStringLiteral("Song number  2 with "));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(AlbumsTest, ViewMakesEntriesReadOnlyAndStoresNothing)
{
    run([&] {
        addChoices(Table::GenreCho, "GEN:GENRE", {"Rock"});
        add(Table::Albums, {{"Alb:AlbumName", "Viewed"}, {"Alb:Genre", "Rock"}, {"Alb:Published", "No"}});
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?VIEW:2", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        EXPECT_EQ(child<QComboBox>(form, "?ALB:GENRE")->currentText(), QStringLiteral("Rock"));
        // In view mode the genre drop list is disabled and the text entries are read-only.
        EXPECT_FALSE(child<QWidget>(form, "?ALB:GENRE")->isEnabled());
        std::vector<QByteArray> entries = {"?ALB:ALBUMNAME", "?ALB:DATEPUBLISHED"};
        for (int number = 1; number <= 15; ++number)
            entries.push_back(track("TRACK", number));
        for (const QByteArray &entry : entries)
            EXPECT_TRUE(child<QLineEdit>(form, entry.constData())->isReadOnly()) << entry.constData();
        // Check boxes and the notes remain enabled, yet nothing a user changes is stored.
        for (const char *on : {"?ALB:PUBLISHED", "?ALB:REGISTERED", "?ALB:COVER15", "?ALB:LICENSE01", "?ALB:NOTES"})
            EXPECT_TRUE(child<QWidget>(form, on)->isEnabled()) << on;
        tick(form, "?ALB:PUBLISHED");
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        // The tick made in view mode is not saved: Published stays No.
        EXPECT_EQ(text(storedAlbums()[0], "Alb:Published"), QStringLiteral("No"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

} // namespace
} // namespace gig::system::test
