#include "catalog_fixture.h"
#include "maintenance/browsecopyrights.h"
#include "platform/core/date.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace gig::system::test {
namespace {

const QString kBrowse = QStringLiteral("Copyrights file");
const QString kAdded = QStringLiteral("Record Will Be Added");

// Positions follow the header order the first test expects; a column added to the browse shifts
// every later value here.
enum Column { TitleColumn = 0, CoverColumn, ReleaseColumn, ArtistColumn, OriginalColumn, AlbumColumn,
              FormatColumn, ApplicationColumn, LicenseeColumn, LicenseIdColumn, DistributedColumn,
              PubColumn, ScColumn, YtColumn };

class CopyrightsTest : public CatalogTest {
protected:
    // Albums are seeded "Zeta Album" before "Alpha", so a drop list that keeps stored order shows
    // Zeta first, where sorting would put it last.
    static void addLookups()
    {
        addChoices(Table::VocalistCho, "VOC:VOCALIST", {"Ann", "Bob"});
        addChoices(Table::Albums, "Alb:AlbumName", {"Zeta Album", "Alpha"});
        addChoices(Table::CopyStat, "COP1:STATUS", {"Licensed", "Pending"});
        addChoices(Table::Distrib, "DIS:DISTRIBUTEDBY", {"CD Baby", "Routenote"});
    }
    static QWidget *startBrowse() { return CatalogTest::startBrowse(&BrowseCopyrights, "BrowseCopyrights", kBrowse); }
    // Rows come back in COP:TITLESORT order, which for a single record is simply that record.
    static std::vector<platform::Record> storedCopyrights() { return stored(Table::Copyrights, u"COP:TITLESORT"); }
};

TEST_F(CopyrightsTest, ListsBySongTitleWithTheAlbumApartAndLocatesAsTyped)
{
    run([&] {
        // cop:Song is the title the list leads with, while cop:Title holds the album name shown in
        // its own column.
        add(Table::Copyrights, {{"cop:Song", "Yesterday"}, {"cop:Title", "Zeta Album"}, {"cop:Youtube", "Yes"}});
        add(Table::Copyrights, {{"cop:Song", "apple song"}, {"cop:Title", "Beta"}});
        add(Table::Copyrights, {{"cop:Song", "Mango"}, {"cop:Title", "Alpha"},
                                {"cop:ApplicationDate", platform::dateSerial(2025, 3, 4)}});
        QWidget *browse = startBrowse();
        ASSERT_TRUE(browse);
        EXPECT_EQ(headers(browse), QStringList({"Title", "Cover", "Release ID", "Artist", "Original Artist",
                                                "Album Name", "Format", "Application Date", "Licensee",
                                                "License ID", "Distributed By", "Pub", "SC", "YT"}));
        EXPECT_EQ(child<QTabWidget>(browse, "?CURRENTTAB")->tabText(0), QStringLiteral("&1) Song Title"));
        // The song title leads, case-blind; the album name is a column of its own.
        EXPECT_EQ(columnTexts(browse, TitleColumn), QStringList({"apple song", "Mango", "Yesterday"}));
        // The album column follows the title order: apple song with Beta, Mango with Alpha,
        // Yesterday with Zeta Album.
        EXPECT_EQ(columnTexts(browse, AlbumColumn), QStringList({"Beta", "Alpha", "Zeta Album"}));
        // Row 1 is Mango; its application date is stored as a date serial and shown month/day/year
        // without leading zeros.
        EXPECT_EQ(cell(browse, 1, ApplicationColumn), QStringLiteral("3/4/2025"));
        // Row 2 is Yesterday, the only record seeded with the flag, which shows as Yes.
        EXPECT_EQ(cell(browse, 2, YtColumn), QStringLiteral("Yes"));

        // Typed letters build one search text on the song title.
        type(browse, QStringLiteral("YE"));
        EXPECT_EQ(currentCell(browse, TitleColumn), QStringLiteral("Yesterday"));
        // Two backspaces clear "YE", so the next letters start a fresh search instead of extending
        // it to "YEma".
        QTest::keyClick(list(browse), Qt::Key_Backspace);
        QTest::keyClick(list(browse), Qt::Key_Backspace);
        type(browse, QStringLiteral("ma"));
        EXPECT_EQ(currentCell(browse, TitleColumn), QStringLiteral("Mango"));

        auto *sendTo = child<QPushButton>(browse, "?SENDTO");
        ASSERT_TRUE(sendTo);
        EXPECT_TRUE(sendTo->isEnabled()); // the list has rows
        // The filter-string control must exist on the browse.
        EXPECT_TRUE(child<QWidget>(browse, "?XQFILTERSTRING"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(CopyrightsTest, InsertFillsArtistAlbumStatusAndDistributorFromTheirLists)
{
    run([&] {
        addLookups();
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        // The dictionary's insert defaults.
        EXPECT_TRUE(child<QCheckBox>(form, "?COP:COVER")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(form, "?COP:YOUTUBE")->isChecked());
        // The format default is shown as text in its entry.
        EXPECT_EQ(shown(form, "?COP:FORMAT"), QStringLiteral("25 Digital Downloads"));
        // The status drop list starts on Licensed rather than Pending.
        EXPECT_EQ(child<QComboBox>(form, "?COP:STATUS")->currentText(), QStringLiteral("Licensed"));

        auto *albums = child<QComboBox>(form, "?COP:TITLE:2");
        ASSERT_EQ(albums->count(), 2);
        EXPECT_EQ(albums->itemText(0), QStringLiteral("Zeta Album")); // as stored
        choose(form, "?COP:ARTIST:2", QStringLiteral("Bob"));
        choose(form, "?COP:TITLE:2", QStringLiteral("Alpha"));
        choose(form, "?COP:STATUS", QStringLiteral("Pending"));
        choose(form, "?COP:DISTRIBUTEDBY:2", QStringLiteral("Routenote"));
        enter(form, "?COP:SONG", QStringLiteral("Hey Jude"));
        tick(form, "?COP:YOUTUBE");
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));

        // The inserted record becomes the current row, and each value chosen from a list shows in
        // its column.
        EXPECT_EQ(currentCell(browse, TitleColumn), QStringLiteral("Hey Jude"));
        EXPECT_EQ(currentCell(browse, ArtistColumn), QStringLiteral("Bob"));
        EXPECT_EQ(currentCell(browse, AlbumColumn), QStringLiteral("Alpha"));
        EXPECT_EQ(currentCell(browse, DistributedColumn), QStringLiteral("Routenote"));
        EXPECT_EQ(currentCell(browse, YtColumn), QStringLiteral("Yes"));
        const std::vector<platform::Record> records = storedCopyrights();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(text(records[0], "cop:Song"), QStringLiteral("Hey Jude"));
        EXPECT_EQ(text(records[0], "cop:Title"), QStringLiteral("Alpha"));
        EXPECT_EQ(text(records[0], "cop:Status"), QStringLiteral("Pending"));
        // No message box appeared at any point during the insert.
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// Each calendar button, paired with the entry it fills, the stored field that entry writes and the
// day to pick.
TEST_F(CopyrightsTest, EachCalendarButtonSetsOnlyItsOwnDate)
{
    struct Calendar {
        const char *button;
        const char *entry;
        const char *field;
        QDate day;
    };
    const Calendar calendars[] = {
        {"?CALENDAR", "?COP:APPLICATIONDATE", "cop:ApplicationDate", QDate(2025, 1, 2)},
        {"?CALENDAR:2", "?COP:LICENSEDATE", "cop:LicenseDate", QDate(2025, 2, 3)},
        {"?CALENDAR:3", "?COP:DATEPUBLISHED", "cop:DatePublished", QDate(2025, 3, 4)},
        {"?CALENDAR:4", "?COP:SOUNDCLOUDDATE", "cop:SoundcloudDate", QDate(2025, 4, 5)},
        {"?CALENDAR:5", "?COP:YOUTUBEDATE", "cop:YoutubeDate", QDate(2025, 5, 6)},
    };
    run([&] {
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        // After each pick, entries up to and including the picked one show their dates and later
        // ones are still empty. For example, after the third pick entries 0 to 2 show dates and 3
        // and 4 stay blank, so a button that filled the wrong entry would break the pattern.
        for (std::size_t picked = 0; picked < std::size(calendars); ++picked) {
            pickDate(form, calendars[picked].button, calendars[picked].day);
            for (std::size_t i = 0; i < std::size(calendars); ++i) {
                const QString expected = i <= picked ? calendars[i].day.toString(QStringLiteral("M/d/yyyy")) : QString();
                EXPECT_EQ(shown(form, calendars[i].entry), expected) << calendars[picked].button;
            }
        }
        // A song title is entered so the record has a key value to store under.
        enter(form, "?COP:SONG", QStringLiteral("Dated"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        const std::vector<platform::Record> records = storedCopyrights();
        ASSERT_EQ(records.size(), 1u);
        // Each date is stored as the serial number dateSerial gives for the day its own button
        // picked.
        for (const Calendar &calendar : calendars)
            EXPECT_EQ(records[0].value(QString::fromLatin1(calendar.field)).toInteger(),
                      platform::dateSerial(calendar.day)) << calendar.field;
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// "YESTERDAY" clashes with the stored "yesterday" because the title key ignores case; the form
// stays open, and a different title is then accepted.
TEST_F(CopyrightsTest, ASongTitleDifferingOnlyInCaseIsRefused)
{
    run([&] {
        add(Table::Copyrights, {{"cop:Song", "yesterday"}});
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        enter(form, "?COP:SONG", QStringLiteral("YESTERDAY"));
        click(form, "?OK");
        EXPECT_EQ(titles(), QStringList({"Duplicate Key Error"}));
        EXPECT_TRUE(form->isVisible());
        enter(form, "?COP:SONG", QStringLiteral("Yesterday Once More"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        // "yesterday" lists ahead of "Yesterday Once More" because it is a shorter prefix once
        // case is ignored.
        EXPECT_EQ(columnTexts(browse, TitleColumn), QStringList({"yesterday", "Yesterday Once More"}));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// Ctrl+H puts back, control by control, what the last completed record held: every field the
// form shows comes back into its own control.
TEST_F(CopyrightsTest, HistoryKeyRecallsEachShownFieldIntoItsOwnControl)
{
    // Every line edit on the form, each with a value to type and recall.
    const char *entries[][2] = {
        {"?COP:RELEASEID", "R-17"},           {"?COP:ORIGINALARTIST", "The Band"}, {"?COP:FORMAT", "Stream"},
        {"?COP:APPLICATIONDATE", "1/2/2025"}, {"?COP:LICENSEE", "Me"},             {"?COP:LICENSEID", "L-9"},
        {"?COP:SEALNUMBER", "S-1"},           {"?COP:PUBLISHER", "Pub House"},     {"?COP:LICENSEFROM", "Seller"},
        {"?COP:LICENSEDATE", "2/3/2025"},     {"?COP:DATEPUBLISHED", "3/4/2025"},  {"?COP:SOUNDCLOUDDATE", "4/5/2025"},
        {"?COP:YOUTUBEDATE", "5/6/2025"},
    };
    // Cover starts ticked by default, so ticking it here turns it off.
    const char *checks[] = {"?COP:COVER", "?COP:IDBLM", "?COP:PUBLISHED", "?COP:SOUNDCLOUD", "?COP:YOUTUBE"};
    const char *drops[][2] = {{"?COP:ARTIST:2", "Bob"}, {"?COP:TITLE:2", "Alpha"}, {"?COP:STATUS", "Pending"},
                              {"?COP:DISTRIBUTEDBY:2", "Routenote"}};
    run([&] {
        addLookups();
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        for (const auto &[entry, value] : entries)
            enter(form, entry, QString::fromLatin1(value));
        for (const char *check : checks)
            tick(form, check);
        for (const auto &[drop, value] : drops)
            choose(form, drop, QString::fromLatin1(value));
        QTest::keyClicks(child<QPlainTextEdit>(form, "?COP:NOTES"), QStringLiteral("a note"));
        enter(form, "?COP:SONG", QStringLiteral("First"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));

        // A second insert form, where recall should bring back each control's value from the first
        // record.
        form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        for (const auto &[entry, value] : entries)
            recall(form, entry);
        for (const char *check : checks)
            recall(form, check);
        for (const auto &[drop, value] : drops)
            recall(form, drop);
        recall(form, "?COP:NOTES");
        recall(form, "?COP:SONG");
        // The recalled title is the first record's title, which the unique key would refuse, so it
        // is retyped.
        EXPECT_EQ(shown(form, "?COP:SONG"), QStringLiteral("First"));
        enter(form, "?COP:SONG", QStringLiteral("Second")); // the title is unique
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));

        const std::vector<platform::Record> records = storedCopyrights();
        ASSERT_EQ(records.size(), 2u);
        const platform::TableDef &table = tableDef(Table::Copyrights);
        // Walks every field of the table definition by index and compares the two records,
        // skipping only the ID and the title. Any field the form fails to recall shows up under
        // its own name.
        for (std::size_t field = 0; field < table.fields.size(); ++field) {
            const QString label = table.fields[field].name;
            if (label == u"cop:ID" || label == u"cop:Song")
                continue;
            EXPECT_EQ(records[0].value(int(field)).toString(), records[1].value(int(field)).toString()) << label.toStdString();
        }
        EXPECT_EQ(text(records[1], "cop:Notes"), QStringLiteral("a note"));
        EXPECT_EQ(text(records[1], "cop:Cover"), QStringLiteral("No")); // ticked off from its default
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(CopyrightsTest, ViewLeavesCheckBoxesAndNotesOperableAndWritesNothing)
{
    run([&] {
        addLookups();
        // cop:Project has no control on the form; the change below shows that saving the form
        // keeps it.
        add(Table::Copyrights, {{"cop:Song", "Viewed"}, {"cop:Youtube", "No"}, {"cop:Project", "Demo"}});
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?VIEW:2", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        // Every line edit on the view form is read-only.
        for (const char *entry : {"?COP:RELEASEID", "?COP:ORIGINALARTIST", "?COP:FORMAT", "?COP:APPLICATIONDATE",
                                  "?COP:LICENSEE", "?COP:LICENSEID", "?COP:SEALNUMBER", "?COP:SONG", "?COP:PUBLISHER",
                                  "?COP:LICENSEFROM", "?COP:LICENSEDATE", "?COP:DATEPUBLISHED", "?COP:SOUNDCLOUDDATE",
                                  "?COP:YOUTUBEDATE"})
            EXPECT_TRUE(child<QLineEdit>(form, entry)->isReadOnly()) << entry;
        // The drop lists and the calendar buttons are disabled in view.
        for (const char *off : {"?COP:ARTIST:2", "?COP:TITLE:2", "?COP:STATUS", "?COP:DISTRIBUTEDBY:2", "?CALENDAR",
                                "?CALENDAR:2", "?CALENDAR:3", "?CALENDAR:4", "?CALENDAR:5"})
            EXPECT_FALSE(child<QWidget>(form, off)->isEnabled()) << off;
        // The check boxes and the notes stay enabled in view, even though nothing from them is
        // stored.
        for (const char *on : {"?COP:COVER", "?COP:IDBLM", "?COP:PUBLISHED", "?COP:SOUNDCLOUD", "?COP:YOUTUBE",
                               "?COP:NOTES"})
            EXPECT_TRUE(child<QWidget>(form, on)->isEnabled()) << on;
        // Tips are the status-bar texts too, but for the one that says more.
        EXPECT_EQ(child<QWidget>(form, "?COP:PUBLISHED")->statusTip(),
                  QStringLiteral("Has This Song Been Published to Routenote"));
        // The Published box's tooltip is shorter than its status tip.
        EXPECT_EQ(child<QWidget>(form, "?COP:PUBLISHED")->toolTip(), QStringLiteral("Has This Song Been Published"));
        EXPECT_EQ(child<QWidget>(form, "?COP:YOUTUBE")->statusTip(), QStringLiteral("Published to Youtube"));
        // The box ticked here in view is not stored; the reads after the change find the field
        // still No.
        tick(form, "?COP:YOUTUBE");
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));

        // A change keeps the field the form has no control for.
        QWidget *change = openForm(browse, "?CHANGE:3", QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(change);
        enter(change, "?COP:RELEASEID", QStringLiteral("R-1"));
        click(change, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("Record Will Be Changed")));
        const std::vector<platform::Record> records = storedCopyrights();
        ASSERT_EQ(records.size(), 1u);
        // Still No: the view's tick was not stored, and the change form saved the value it loaded.
        EXPECT_EQ(text(records[0], "cop:Youtube"), QStringLiteral("No"));
        EXPECT_EQ(text(records[0], "cop:ReleaseID"), QStringLiteral("R-1"));
        // A field the form has no control for survives the change form's save.
        EXPECT_EQ(text(records[0], "cop:Project"), QStringLiteral("Demo"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

} // namespace
} // namespace gig::system::test
