/*
 * Drives the engagement browse and its add, change and view form end to end through their widgets.
 * The fixture's `run` seeds the status and venue choice tables and then runs each test body.
 * Inside it, `startBrowse` launches the browse on a logical thread of its own and waits for its
 * window to show. Each test then clicks and types into the browse and its form, and checks three
 * things: what the list cells show, which message windows were raised, and which records the
 * Gigdates table holds afterwards. The tests cover tab sorting, insert priming, computed figures,
 * range refusals, the date-or-venue rule, two concurrent browses, view and delete, and a record
 * changed while a form was open.
 */
#include "catalog_fixture.h"
#include "maintenance/browsegigdates.h"
#include "platform/core/date.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace gig::system {
namespace {

using namespace gig::test;
using platform::Decimal;
using platform::Level;

// The engagement pair as a user meets it: started as the frame starts it, on a thread of its
// own with its own tables, and driven through its widgets.
class EngagementTest : public test::CatalogTest {
protected:
    // Runs the test on the main thread with its dictionary and the choices every form offers.
    static void run(const std::function<void()> &body)
    {
        // Zebra Club is stored before Alpha Hall so that the form's drop list, which keeps stored
        // order, can be told apart from an alphabetical one. Alpha Hall's 123.45 miles are what
        // the insert test expects copied into miles driven.
        SystemTest::run([&] {
            add(Table::StatusCh, {{"STA:STATUS", QStringLiteral("Definite")}});
            add(Table::StatusCh, {{"STA:STATUS", QStringLiteral("Tentative")}});
            addVenue(QStringLiteral("Zebra Club"), "0");
            addVenue(QStringLiteral("Alpha Hall"), "123.45");
            body();
        });
    }

    // Miles arrive as Latin-1 text and are parsed straight into a Decimal, so a figure such as
    // 123.45 is stored exactly rather than through a binary float.
    static void addVenue(const QString &venue, const char *miles)
    {
        add(Table::Venue, {{"VEN:VENUE", venue}, {"VEN:MILES", Decimal::fromString(QString::fromLatin1(miles))}});
    }
    // The default revenue of "100" is what the first test expects to see as "$100.00" in the
    // revenue column.
    static void addGig(qint64 date, const QString &venue, const char *revenue = "100")
    {
        add(Table::Gigdates,
            {{"gig:Date", date}, {"gig:Venue", venue}, {"gig:Revenue", Decimal::fromString(QString::fromLatin1(revenue))}});
    }
    // The engagements as stored, in date order.
    static std::vector<platform::Record> storedGigs() { return stored(Table::Gigdates, u"GIG:DATESORT"); }

    static QWidget *startBrowse()
    {
        // Windows already showing this title are remembered first, so that a second browse started
        // while one is open is told apart from it.
        const QList<QWidget *> before = shownWindows(QStringLiteral("Gigdates file"));
        // The start returns before the browse window exists, hence the polling that follows.
        threads().start([] { Browsegigdates(); }, QStringLiteral("Browsegigdates"), 50000);
        QWidget *browse = nullptr;
        // If `yieldUntil` gives up, `browse` stays null and is returned as such; callers check it
        // with ASSERT_TRUE.
        yieldUntil([&] {
            for (QWidget *window : shownWindows(QStringLiteral("Gigdates file"))) {
                if (!before.contains(window))
                    browse = window;
            }
            return browse != nullptr;
        });
        // Lets the browse's thread finish its pending work, so the cells read next are the filled
        // ones.
        settle();
        return browse;
    }
    // Only visible top-level windows with exactly this title count, so hidden windows left over
    // from earlier steps are skipped.
    static QList<QWidget *> shownWindows(const QString &title)
    {
        QList<QWidget *> result;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->windowTitle() == title)
                result << window;
        }
        return result;
    }
};

// The positions follow the browse list's 14 columns, which the first test asserts; adding or
// moving a list column shifts every index here.
enum Column { DateColumn = 0, VenueColumn, RevenueColumn, StatusColumn, NetRevenueColumn, BeginColumn,
              EndingColumn, MilesColumn, RentColumn, MiscColumn, MileageColumn, LodgingColumn,
              CommissionColumn, MealsColumn };

TEST_F(EngagementTest, OpensOnTheDateTabAndSortsByVenueOnTheSecond)
{
    run([&] {
        // The dates are added out of order and one venue is lower-case, so that both the date sort
        // and the case-blind venue sort are visible in the result.
        addGig(platform::dateSerial(2026, 3, 1), QStringLiteral("beta barn"));
        addGig(platform::dateSerial(2026, 1, 15), QStringLiteral("Zebra Club"));
        addGig(platform::dateSerial(2026, 2, 7), QStringLiteral("Alpha Hall"));
        QWidget *browse = startBrowse();
        ASSERT_TRUE(browse);
        auto *sheet = child<QTabWidget>(browse, "?CURRENTTAB");
        EXPECT_EQ(sheet->currentIndex(), 0);
        EXPECT_EQ(sheet->tabText(0), QStringLiteral("&1) Date"));
        // Dates show as month/day/year without leading zeros.
        EXPECT_EQ(columnTexts(browse, DateColumn), QStringList({"1/15/2026", "2/7/2026", "3/1/2026"}));
        auto *list = child<platform::BrowseList>(browse, "?BROWSE:1");
        ASSERT_EQ(list->model()->columnCount(), 14);
        EXPECT_EQ(list->model()->headerData(NetRevenueColumn, Qt::Horizontal).toString(), QStringLiteral("Net Revenue"));
        EXPECT_EQ(cell(browse, 0, RevenueColumn), QStringLiteral("$100.00"));

        // Tab 1 orders by venue regardless of case: "beta barn" falls between "Alpha Hall" and
        // "Zebra Club", whereas a case-sensitive order would put it last.
        sheet->setCurrentIndex(1); // by venue, case-blind
        settle();
        EXPECT_EQ(columnTexts(browse, VenueColumn), QStringList({"Alpha Hall", "beta barn", "Zebra Club"}));
        // A typed letter moves the highlight to the first venue starting with that letter in the
        // current order.
        QTest::keyClicks(list, QStringLiteral("Z")); // a step locator on the venue
        settle();
        EXPECT_EQ(currentCell(browse, VenueColumn), QStringLiteral("Zebra Club"));
        QTest::keyClicks(list, QStringLiteral("b"));
        settle();
        EXPECT_EQ(currentCell(browse, VenueColumn), QStringLiteral("beta barn"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(EngagementTest, InsertPrimesPicksTheVenuesMilesAndStoresTheComputedFigures)
{
    run([&] {
        QWidget *browse = startBrowse();
        ASSERT_TRUE(browse);
        click(browse, "?INSERT:3");
        QWidget *form = awaitWindow(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        // A new record is primed before the form shows: status Definite and commission 0.30.
        EXPECT_EQ(child<QComboBox>(form, "?GIG:STATUS:2")->currentText(), QStringLiteral("Definite"));
        EXPECT_EQ(shown(form, "?GIG:COMMISSION"), QStringLiteral("0.30"));

        auto *venue = child<QComboBox>(form, "?GIG:VENUE:2");
        // The list holds the two venue records with none chosen (index -1).
        ASSERT_EQ(venue->count(), 2);
        EXPECT_EQ(venue->itemText(0), QStringLiteral("Zebra Club")); // as stored
        EXPECT_EQ(venue->currentIndex(), -1);
        // From no selection, the first Down picks index 0 (Zebra Club) and the second picks Alpha
        // Hall. Picking a venue copies its miles into miles driven.
        QTest::keyClick(venue, Qt::Key_Down);
        QTest::keyClick(venue, Qt::Key_Down);
        settle();
        EXPECT_EQ(venue->currentText(), QStringLiteral("Alpha Hall"));
        EXPECT_EQ(shown(form, "?GIG:MILESDRIVEN"), QStringLiteral("123.45"));

        enter(form, "?GIG:DATE", QStringLiteral("6/20/2026"));
        enter(form, "?GIG:BEGINNINGMILEAGE", QStringLiteral("1000"));
        enter(form, "?GIG:REVENUE", QStringLiteral("500"));
        enter(form, "?GIG:RENT", QStringLiteral("50"));
        enter(form, "?GIG:MISC", QStringLiteral("10"));
        enter(form, "?GIG:LODGING", QStringLiteral("80"));
        enter(form, "?GIG:MEALS", QStringLiteral("20"));
        enter(form, "?GIG:COMMISSION", QStringLiteral("75"));
        // The typed 999 is overwritten by the computed net revenue when OK is clicked.
        child<QLineEdit>(form, "?GIG:NETREVENUE")->setText(QStringLiteral("999")); // replaced at OK
        click(form, "?OK");
        ASSERT_TRUE(yieldUntil([] { return !shownWindow(QStringLiteral("Record Will Be Added")); }));
        settle();

        // 500 - (50 + 10 + 6.17 + 80 + 20): the commission is no cost.
        EXPECT_EQ(currentCell(browse, VenueColumn), QStringLiteral("Alpha Hall"));
        // Mileage is 123.45 × 0.05 = 6.1725, which rounds to 6.17. The commission of 75 is left
        // out of the costs.
        EXPECT_EQ(currentCell(browse, NetRevenueColumn), QStringLiteral("$333.83"));
        EXPECT_EQ(currentCell(browse, MileageColumn), QStringLiteral("$6.17"));
        EXPECT_EQ(currentCell(browse, StatusColumn), QStringLiteral("Definite"));
        const std::vector<platform::Record> gigs = storedGigs();
        ASSERT_EQ(gigs.size(), 1u);
        EXPECT_EQ(gigs[0].value(u"gig:Mileage").toDecimal(), Decimal::fromString(u"6.17"));
        EXPECT_EQ(gigs[0].value(u"gig:NetRevenue").toDecimal(), Decimal::fromString(u"333.83"));
        // Ending mileage is the beginning figure plus the venue's miles: 1000 + 123.45 = 1123.45.
        EXPECT_EQ(gigs[0].value(u"gig:EndingMileage").toDecimal(), Decimal::fromString(u"1123.45"));
        EXPECT_EQ(gigs[0].value(u"gig:Commission").toDecimal(), Decimal::fromInteger(75));
        EXPECT_EQ(gigs[0].value(u"gig:Date").toInteger(), platform::dateSerial(2026, 6, 20));
        // An empty message list shows that the save raised no warning.
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(EngagementTest, ComputedEntriesTakeTheirValueWhenAccepted)
{
    run([&] {
        QWidget *browse = startBrowse();
        click(browse, "?INSERT:3");
        QWidget *form = awaitWindow(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        enter(form, "?GIG:BEGINNINGMILEAGE", QStringLiteral("1000"));
        enter(form, "?GIG:MILESDRIVEN", QStringLiteral("40"));
        // Ending mileage is computed as beginning plus miles driven, so the typed 7 becomes 1000 +
        // 40 = 1,040.
        enter(form, "?GIG:ENDINGMILEAGE", QStringLiteral("7")); // what is typed gives way
        // Clearing the mileage entry and leaving it computes 40 miles × 0.05 = $2.00.
        enter(form, "?GIG:MILEAGE", QString());
        EXPECT_EQ(shown(form, "?GIG:ENDINGMILEAGE"), QStringLiteral("1,040"));
        EXPECT_EQ(shown(form, "?GIG:MILEAGE"), QStringLiteral("$2.00"));

        // A computed entry is worked out only when that entry itself is accepted: 60 miles would
        // give $3.00, but mileage stays at $2.00.
        enter(form, "?GIG:MILESDRIVEN", QStringLiteral("60")); // the others wait for their entries
        EXPECT_EQ(shown(form, "?GIG:MILEAGE"), QStringLiteral("$2.00"));
        enter(form, "?GIG:REVENUE", QStringLiteral("10"));
        enter(form, "?GIG:NETREVENUE", QString());
        // Net revenue is 10 − 2.00 = $8.00, using the mileage still shown rather than the 60 miles
        // now typed.
        EXPECT_EQ(shown(form, "?GIG:NETREVENUE"), QStringLiteral("$8.00"));

        // A cost that leaves a net revenue the field cannot hold is refused, and nothing is written.
        enter(form, "?GIG:RENT", QStringLiteral("99999.99"));
        enter(form, "?GIG:MISC", QStringLiteral("99999.99"));
        click(form, "?OK");
        // The refusal keeps the form open and puts focus on the net revenue entry, so nothing is
        // written.
        EXPECT_EQ(titles(), QStringList({"Range Error"}));
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(child<QLineEdit>(form, "?GIG:NETREVENUE")->hasFocus());

        // The Yes answer is queued before Cancel, because the touched form asks "Changes will be
        // lost!" before it closes.
        m_messages->answerNext(platform::MessageAnswer::Yes);
        click(form, "?CANCEL");
        EXPECT_EQ(titles(), QStringList({"Range Error", "Changes will be lost!"}));
        ASSERT_TRUE(yieldUntil([] { return !shownWindow(QStringLiteral("Record Will Be Added")); }));
        EXPECT_TRUE(closeBrowse(browse));
        EXPECT_TRUE(storedGigs().empty());
    });
}

// Figures typed beyond what their fields hold are refused and the entries show again what the
// fields hold, so the record saved is the one on screen; Alt+O is the OK button's own letter.
TEST_F(EngagementTest, RefusedFiguresLeaveOnScreenWhatIsStoredAndAltOSaves)
{
    // Each refused figure raises a Range Error, resets the entry to the field's stored zero and
    // keeps focus on that entry.
    run([&] {
        QWidget *browse = startBrowse();
        click(browse, "?INSERT:3");
        QWidget *form = awaitWindow(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        enter(form, "?GIG:DATE", QStringLiteral("6/20/2026"));
        enter(form, "?GIG:REVENUE", QStringLiteral("99999999"));
        EXPECT_EQ(shown(form, "?GIG:REVENUE"), QStringLiteral("$0.00"));
        EXPECT_TRUE(child<QLineEdit>(form, "?GIG:REVENUE")->hasFocus());
        enter(form, "?GIG:REVENUE", QStringLiteral("500"));
        enter(form, "?GIG:BEGINNINGMILEAGE", QStringLiteral("99999999999999"));
        EXPECT_EQ(shown(form, "?GIG:BEGINNINGMILEAGE"), QStringLiteral("0"));
        enter(form, "?GIG:RENT", QStringLiteral("25.50"));
        EXPECT_EQ(titles(), QStringList({"Range Error", "Range Error"}));

        // Alt+O is pressed while the rent entry still holds its typed text. The saved rent of
        // 25.50 shows that this OK also accepts the pending entry.
        QTest::keyClick(child<QLineEdit>(form, "?GIG:RENT"), Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(yieldUntil([] { return !shownWindow(QStringLiteral("Record Will Be Added")); }));
        settle();
        EXPECT_EQ(currentCell(browse, RevenueColumn), QStringLiteral("$500.00"));
        EXPECT_EQ(currentCell(browse, RentColumn), QStringLiteral("$25.50"));
        const std::vector<platform::Record> gigs = storedGigs();
        ASSERT_EQ(gigs.size(), 1u);
        EXPECT_EQ(gigs[0].value(u"gig:Revenue").toDecimal(), Decimal::fromInteger(500));
        // The refused beginning mileage was stored as zero, and ending mileage follows from it
        // with no venue miles added.
        EXPECT_EQ(gigs[0].value(u"gig:BeginningMileage").toDecimal(), Decimal());
        EXPECT_EQ(gigs[0].value(u"gig:EndingMileage").toDecimal(), Decimal());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

// An engagement without date and venue would be listed by no tab: it is not saved.
TEST_F(EngagementTest, AnEngagementNoTabWouldListIsNotSaved)
{
    run([&] {
        QWidget *browse = startBrowse();
        click(browse, "?INSERT:3");
        QWidget *form = awaitWindow(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        // Opened over the middle of the browse that called it, as far as the screen allows: a
        // wide desktop font can make the form too wide to stand centred.
        const QRect screen = form->screen()->availableGeometry();
        // The form is accepted either centred on the browse within 2 pixels, or pushed against the
        // left or right edge of the screen.
        EXPECT_TRUE(std::abs(form->geometry().center().x() - browse->geometry().center().x()) <= 2
                    || form->frameGeometry().left() == screen.left() || form->frameGeometry().right() == screen.right());
        EXPECT_TRUE(screen.contains(form->geometry()));
        enter(form, "?GIG:REVENUE", QStringLiteral("100"));
        click(form, "?OK");
        // Revenue alone leaves both date and venue empty, so the save is refused with a message
        // naming them.
        EXPECT_EQ(titles(), QStringList({"Record Not Listed"}));
        EXPECT_TRUE(m_messages->shown().last().text.contains(u"Date or Location"));
        EXPECT_TRUE(form->isVisible());
        // A date alone is enough to save, even with the venue still empty.
        enter(form, "?GIG:DATE", QStringLiteral("6/20/2026"));
        click(form, "?OK");
        ASSERT_TRUE(yieldUntil([] { return !shownWindow(QStringLiteral("Record Will Be Added")); }));
        EXPECT_EQ(storedGigs().size(), 1u);
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(EngagementTest, TwoBrowsesEachWithAFormCloseThemInEitherOrder)
{
    run([&] {
        QWidget *first = startBrowse();
        QWidget *second = startBrowse();
        ASSERT_TRUE(first && second);
        ASSERT_NE(first, second);
        // Each pass opens a form from both browses and closes them in the opposite order to the
        // pass before.
        for (const bool firstClosesFirst : {true, false}) {
            click(first, "?INSERT:3");
            click(second, "?INSERT:3");
            QList<QWidget *> forms;
            ASSERT_TRUE(yieldUntil([&] {
                forms = shownWindows(QStringLiteral("Record Will Be Added"));
                return forms.size() == 2;
            }));
            // Both forms carry the same title, so each is matched to its browse through the
            // logical thread that owns both windows.
            const auto formOf = [&](QWidget *browse) {
                for (QWidget *form : forms) {
                    if (threads().ownerOf(form) == threads().ownerOf(browse))
                        return form;
                }
                return static_cast<QWidget *>(nullptr);
            };
            QWidget *closing = formOf(firstClosesFirst ? first : second);
            QWidget *staying = formOf(firstClosesFirst ? second : first);
            ASSERT_TRUE(closing && staying);
            // Typing into the form marks it changed, so its Cancel asks first; the Yes answer is
            // queued for that question.
            enter(closing, "?GIG:REVENUE", QStringLiteral("1")); // touched: Cancel asks
            m_messages->answerNext(platform::MessageAnswer::Yes);
            click(closing, "?CANCEL");
            ASSERT_TRUE(yieldUntil([&] { return shownWindows(QStringLiteral("Record Will Be Added")).size() == 1; }));
            EXPECT_TRUE(staying->isVisible());
            // An untouched form closes without asking. That is why two passes yield exactly two
            // questions in all.
            click(staying, "?CANCEL"); // untouched: no question
            ASSERT_TRUE(yieldUntil([&] { return shownWindows(QStringLiteral("Record Will Be Added")).isEmpty(); }));
        }
        EXPECT_EQ(titles(), QStringList({"Changes will be lost!", "Changes will be lost!"}));
        EXPECT_TRUE(closeBrowse(first));
        EXPECT_TRUE(closeBrowse(second));
        EXPECT_TRUE(storedGigs().empty()); // the primed records went with the cancelled forms
    });
}

TEST_F(EngagementTest, ViewShowsTheRecordReadOnlyAndDeleteAsksFirst)
{
    run([&] {
        addGig(platform::dateSerial(2026, 5, 1), QStringLiteral("Zebra Club"), "250");
        addGig(platform::dateSerial(2026, 5, 2), QStringLiteral("Alpha Hall"), "300");
        QWidget *browse = startBrowse();
        ASSERT_TRUE(browse);

        // View opens the highlighted record. In date order that is the 5/1 Zebra Club engagement.
        click(browse, "?VIEW:2");
        QWidget *form = awaitWindow(QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        EXPECT_EQ(shown(form, "?GIG:REVENUE"), QStringLiteral("$250.00"));
        EXPECT_EQ(child<QComboBox>(form, "?GIG:VENUE:2")->currentText(), QStringLiteral("Zebra Club"));
        for (const char *entry : {"?GIG:DATE", "?GIG:BEGINNINGMILEAGE", "?GIG:MILESDRIVEN", "?GIG:ENDINGMILEAGE",
                                  "?GIG:REVENUE", "?GIG:RENT", "?GIG:MISC", "?GIG:MILEAGE", "?GIG:LODGING",
                                  "?GIG:COMMISSION", "?GIG:MEALS", "?GIG:NETREVENUE"})
            EXPECT_TRUE(child<QLineEdit>(form, entry)->isReadOnly()) << entry;
        for (const char *off : {"?GIG:VENUE:2", "?GIG:STATUS:2", "?CALENDAR"})
            EXPECT_FALSE(child<QWidget>(form, off)->isEnabled()) << off;
        click(form, "?OK");
        ASSERT_TRUE(yieldUntil([] { return !shownWindow(QStringLiteral("View Record")); }));

        // With the answer No, both rows stay listed in date order.
        m_messages->answerNext(platform::MessageAnswer::No);
        click(browse, "?DELETE:3");
        EXPECT_EQ(columnTexts(browse, VenueColumn), QStringList({"Zebra Club", "Alpha Hall"}));
        m_messages->answerNext(platform::MessageAnswer::Yes);
        click(browse, "?DELETE:3");
        EXPECT_EQ(columnTexts(browse, VenueColumn), QStringList({"Alpha Hall"}));
        ASSERT_EQ(m_messages->shown().size(), 2);
        EXPECT_EQ(m_messages->shown()[0].title, QStringLiteral("Confirm Delete"));
        EXPECT_EQ(m_messages->shown()[0].text, QStringLiteral("Are you sure you want to delete the highlighted record?"));
        // The confirmation comes from the Updategigdates procedure rather than from the browse
        // itself.
        EXPECT_EQ(m_messages->shown()[0].procedure, QStringLiteral("Updategigdates"));
        EXPECT_TRUE(closeBrowse(browse));
        ASSERT_EQ(storedGigs().size(), 1u);
        // Only the 5/2 record, with revenue 300, remains stored.
        EXPECT_EQ(storedGigs()[0].value(u"gig:Revenue").toDecimal(), Decimal::fromInteger(300));
    });
}

// OK finding the engagement changed elsewhere shows it as stored with the user's own changes put
// back in. The figures computed from others are worked out again from that record, so the net
// revenue on screen is the one OK then writes.
TEST_F(EngagementTest, AfterAChangeElsewhereTheFormShowsTheNetRevenueOkWrites)
{
    run([&] {
        addGig(platform::dateSerial(2026, 3, 1), QStringLiteral("Zebra Club"), "600");
        QWidget *browse = startBrowse();
        ASSERT_TRUE(browse);
        click(browse, "?CHANGE:3");
        QWidget *form = awaitWindow(QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(form);
        enter(form, "?GIG:MEALS", QStringLiteral("10"));

        // The table is opened directly, apart from the form, and the stored rent is rewritten to
        // 25 while the form still holds the older record.
        platform::FileManager &gigs = access(Table::Gigdates); // another window's rent
        ASSERT_EQ(gigs.open(), Level::Ok);
        ASSERT_EQ(gigs.first(), Level::Ok);
        gigs.buffer().set(u"gig:Rent", Decimal::fromInteger(25));
        ASSERT_EQ(gigs.update(), Level::Ok);
        gigs.close();

        // The first OK finds the stored record changed and writes nothing. It reloads the record,
        // puts back the user's meals of 10 and recomputes net revenue as 600 − (25 + 10) = 565;
        // the second OK then saves that figure.
        click(form, "?OK");
        ASSERT_EQ(titles(), QStringList({"Record Changed Elsewhere"}));
        EXPECT_EQ(shown(form, "?GIG:RENT"), QStringLiteral("$25.00"));
        EXPECT_EQ(shown(form, "?GIG:NETREVENUE"), QStringLiteral("$565.00")); // 600 - (25 + 10)
        click(form, "?OK");
        ASSERT_TRUE(yieldUntil([] { return !shownWindow(QStringLiteral("Record Will Be Changed")); }));
        ASSERT_EQ(storedGigs().size(), 1u);
        EXPECT_EQ(storedGigs()[0].value(u"gig:NetRevenue").toDecimal(), Decimal::fromInteger(565));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

} // namespace
} // namespace gig::system
