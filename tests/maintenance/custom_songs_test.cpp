/*
 * Tests the custom song requests browse and its form: case-blind title order with duplicate
 * titles, cost shown as currency, the locator, insert defaults, a received box and received date
 * that stay independent, the calendar dialogs and a read-only view. dateText formats a day the way
 * the form shows dates, so the expected request date can follow the current day. The Column enum
 * names list positions, and storedRequests reads the table back through its song-title key.
 */
#include "catalog_fixture.h"
#include "maintenance/browsecustomsongs.h"
#include "platform/core/date.h"

#include <QTabWidget>

namespace gig::system::test {
namespace {

// Window title the custom-songs browse is started and waited for under.
const QString kBrowse = QStringLiteral("Custom Song Requests");
const QString kAdded = QStringLiteral("Record Will Be Added");
const QString kChanged = QStringLiteral("Record Will Be Changed");

// List column positions in the order of the headers the first test expects.
enum Column { TitleColumn = 0, ArtistColumn, RequestFromColumn, StatusColumn, ReceivedColumn, CostColumn,
              RequestedColumn, ReceivedDateColumn };

// Month and day without leading zeros, then the four-digit year; month 2, day 3 begins "2/3/".
QString dateText(QDate day)
{
    return day.toString(QStringLiteral("M/d/yyyy"));
}

class CustomSongsTest : public CatalogTest {
protected:
    // Hides the base startBrowse with a version that takes no arguments and always starts the
    // custom-songs browse.
    static QWidget *startBrowse() { return CatalogTest::startBrowse(&BrowseCustomSongs, "BrowseCustomSongs", kBrowse); }
    static std::vector<platform::Record> storedRequests() { return stored(Table::Custom, u"CUS:SONGSORT"); }
};

TEST_F(CustomSongsTest, ListsEveryRequestBySongTitleCaseBlind)
{
    run([&] {
        add(Table::Custom, {{"Cus:SongTitle", "Yellow"}, {"Cus:Artist", "First"}});
        add(Table::Custom, {{"Cus:SongTitle", "blue"}, {"Cus:Cost", platform::Decimal::fromString(u"12.5")}});
        // A second "Yellow" is accepted as well, so this key allows duplicate titles and both rows
        // are listed.
        add(Table::Custom, {{"Cus:SongTitle", "Yellow"}, {"Cus:Artist", "Second"}});
        QWidget *browse = startBrowse();
        ASSERT_TRUE(browse);
        EXPECT_EQ(headers(browse), QStringList({"Song Title", "Artist", "Request From", "Status", "Received", "Cost",
                                                "Date Requested", "Received Date"}));
        EXPECT_EQ(child<QTabWidget>(browse, "?CURRENTTAB")->tabText(0), QStringLiteral("&1) Songs"));
        EXPECT_EQ(columnTexts(browse, TitleColumn), QStringList({"blue", "Yellow", "Yellow"}));
        // A cost stored as 12.5 shows as $12.50, with the currency sign and two decimal places.
        EXPECT_EQ(cell(browse, 0, CostColumn), QStringLiteral("$12.50"));
        type(browse, QStringLiteral("y"));
        EXPECT_EQ(currentCell(browse, TitleColumn), QStringLiteral("Yellow"));
        // An upper-case B still finds the lower-case "blue".
        type(browse, QStringLiteral("B"));
        EXPECT_EQ(currentCell(browse, TitleColumn), QStringLiteral("blue"));

        EXPECT_TRUE(child<QPushButton>(browse, "?SENDTO")->isEnabled()); // the list has rows
        // The help button's tooltip points at the custom-songs help page.
        EXPECT_TRUE(child<QPushButton>(browse, "?HELP")->toolTip().endsWith(u"/documents/gigdatehelp/custom-songs.htm"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(CustomSongsTest, InsertPicksTheListsAndKeepsReceivedAndItsDateApart)
{
    const QString provider = QStringLiteral("A Provider With A Rather Long Name Here"); // 39 characters
    run([&] {
        addChoices(Table::Provider, "RRO:PROVIDER", {"Karaoke Place", provider});
        addChoices(Table::CusForm, "CUS2:SONGFORMAT", {"MP3", "WAV"});
        addChoices(Table::CusStat, "CUS1:STATUS", {"In Use", "Shelved"});
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?INSERT:3", kAdded);
        ASSERT_TRUE(form);
        const QString today = dateText(QDate::currentDate()); // the dictionary's insert default
        EXPECT_EQ(shown(form, "?CUS:DATEREQUESTED"), today);
        EXPECT_FALSE(child<QCheckBox>(form, "?CUS:RECEIVED")->isChecked());

        enter(form, "?CUS:SONGTITLE", QStringLiteral("Wonderwall"));
        // The long provider name is picked whole; the list later shows it uncut.
        choose(form, "?CUS:REQUESTFROM:2", provider);
        choose(form, "?CUS:SONGFORMAT:2", QStringLiteral("WAV"));
        choose(form, "?CUS:STATUS", QStringLiteral("Shelved"));
        enter(form, "?CUS:COST", QStringLiteral("3.5"));

        // A received date does not tick the box, and ticking it does not fill the date.
        pickDate(form, "?CALENDAR:2", QDate(2026, 2, 14));
        EXPECT_EQ(shown(form, "?CUS:RECEIVEDDATE"), QStringLiteral("2/14/2026"));
        EXPECT_EQ(shown(form, "?CUS:DATEREQUESTED"), today);
        EXPECT_FALSE(child<QCheckBox>(form, "?CUS:RECEIVED")->isChecked());
        tick(form, "?CUS:RECEIVED");
        EXPECT_EQ(shown(form, "?CUS:RECEIVEDDATE"), QStringLiteral("2/14/2026"));

        // The request date's calendar closed by its window leaves the date as it was.
        click(form, "?CALENDAR");
        QWidget *calendar = awaitWindow(QStringLiteral("Select a Date"));
        ASSERT_TRUE(calendar);
        // Selects a day but closes the window itself rather than confirming, so nothing should be
        // taken from it.
        calendar->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2020, 1, 1));
        calendar->close();
        // Lets pending events run, so any update from the closed dialog would have reached the
        // form before the check.
        settle();
        EXPECT_EQ(shown(form, "?CUS:DATEREQUESTED"), today);
        pickDate(form, "?CALENDAR", QDate(2026, 1, 5));
        // Picking the request date leaves the received date where it was.
        EXPECT_EQ(shown(form, "?CUS:RECEIVEDDATE"), QStringLiteral("2/14/2026"));

        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        EXPECT_EQ(currentCell(browse, TitleColumn), QStringLiteral("Wonderwall"));
        // The full provider name reaches the list without being cut.
        EXPECT_EQ(currentCell(browse, RequestFromColumn), provider);
        EXPECT_EQ(currentCell(browse, StatusColumn), QStringLiteral("Shelved"));
        // Yes comes only from the tick, since picking the received date did not set it.
        EXPECT_EQ(currentCell(browse, ReceivedColumn), QStringLiteral("Yes"));
        EXPECT_EQ(currentCell(browse, CostColumn), QStringLiteral("$3.50"));
        // The request date is the second pick, replacing the day it was filled with on opening.
        EXPECT_EQ(currentCell(browse, RequestedColumn), QStringLiteral("1/5/2026"));
        EXPECT_EQ(currentCell(browse, ReceivedDateColumn), QStringLiteral("2/14/2026"));
        const std::vector<platform::Record> records = storedRequests();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(text(records[0], "Cus:SongFormat"), QStringLiteral("WAV")); // stored, not listed
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// The view form is read-only apart from the received box, whose tick is not stored. The change
// form's received calendar opens on the stored date.
TEST_F(CustomSongsTest, ViewIsReadOnlyAndTheReceivedCalendarOpensOnTheStoredDate)
{
    run([&] {
        // Received is No while a received date is set, so a stored tick would show and the
        // calendar has a non-default date to open on.
        add(Table::Custom, {{"Cus:SongTitle", "Held"}, {"Cus:Received", "No"},
                            {"Cus:ReceivedDate", platform::dateSerial(2025, 7, 4)}});
        QWidget *browse = startBrowse();
        QWidget *form = openForm(browse, "?VIEW:2", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        for (const char *entry : {"?CUS:SONGTITLE", "?CUS:ARTIST", "?CUS:DATEREQUESTED", "?CUS:RECEIVEDDATE", "?CUS:COST"})
            EXPECT_TRUE(child<QLineEdit>(form, entry)->isReadOnly()) << entry;
        for (const char *off : {"?CUS:REQUESTFROM:2", "?CUS:SONGFORMAT:2", "?CUS:STATUS", "?CALENDAR", "?CALENDAR:2"})
            EXPECT_FALSE(child<QWidget>(form, off)->isEnabled()) << off;
        // The received box alone stays enabled in view.
        EXPECT_TRUE(child<QWidget>(form, "?CUS:RECEIVED")->isEnabled());
        tick(form, "?CUS:RECEIVED");
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        // The view's tick left the stored Received at No.
        EXPECT_EQ(text(storedRequests()[0], "Cus:Received"), QStringLiteral("No"));

        form = openForm(browse, "?CHANGE:3", kChanged);
        ASSERT_TRUE(form);
        click(form, "?CALENDAR:2");
        QWidget *calendar = awaitWindow(QStringLiteral("Select a Date"));
        ASSERT_TRUE(calendar);
        // The received calendar opens on the stored date, not on the current day.
        EXPECT_EQ(calendar->findChild<QCalendarWidget *>()->selectedDate(), QDate(2025, 7, 4));
        calendar->close();
        settle();
        // Cancelled, so the change form stores nothing.
        click(form, "?CANCEL");
        ASSERT_TRUE(closed(kChanged));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

} // namespace
} // namespace gig::system::test
