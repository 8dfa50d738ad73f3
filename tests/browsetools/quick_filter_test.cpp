/*
 * Drives the quick filter of the gig dates browse with the keys, mouse gestures, menu and input
 * windows a user would use, and checks the status label, the rows shown and the messages
 * presented. QuickFilterTest adds helpers to the BrowseToolsTest fixture: selectRow and key send
 * input to the list, chooseFromMenu opens the Ctrl+Q menu and triggers an item, answerInput fills
 * in and confirms an input window, and startOwnBrowse runs the browse window on its own thread so
 * that the test holds its QuickFilterClass. Each test body runs inside run(), and most start by
 * adding gigs and waiting for the browse to show that many rows. QuickFilterBoundTest runs one
 * test once for each bound of the range form.
 */
#include "browse_tools_fixture.h"

#include "maintenance/tool_browse_window.h"
#include "maintenance/updategigdates.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace gig::test {
namespace {

class QuickFilterTest : public BrowseToolsTest {
protected:
    // Reads the filter state from the browse's label, such as "xQFilter Off", or "xQFilter On (1)"
    // with the count of filters that are on.
    QString status() const { return child<QLabel>(m_browse, "?XQFILTERSTRING")->text(); }
    // Texts of every message presented so far, in the order shown, so a test can compare the whole
    // list and check that a message came once and that no other came.
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::PresentedMessage &message : m_messages->shown())
            texts << message.text;
        return texts;
    }
    void selectRow(int row)
    {
        // Clicks the centre of the row's first cell instead of setting the current row, so the
        // browse gets the selection as user input, then waits until the list has that row current.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list()->visualRect(list()->model()->index(row, 0)).center());
        yieldUntil([&] { return list()->currentRow() == row; });
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the list widget, where the browse handles its shortcuts.
        QTest::keyClick(list(), key, modifiers);
    }
    // Ctrl+Q, then the menu item of this name (E2: Equate on column 2, Z: Cancel Last Filter).
    void chooseFromMenu(const char *item)
    {
        key(Qt::Key_Q, Qt::ControlModifier);
        QMenu *menu = nullptr;
        // The menu pops up from the browse's thread, so the test waits for it to become the active
        // popup before it looks up the item by its object name.
        ASSERT_TRUE(yieldUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
        QAction *action = menu->findChild<QAction *>(QString::fromLatin1(item));
        ASSERT_TRUE(action) << item;
        // QAction::trigger does nothing on a disabled action, so this check turns a skipped item
        // into a named failure.
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        // The popup is hidden after the trigger so that later keys reach the list and not the
        // menu.
        menu->hide();
    }
    // Answers the input window with this text (or, with a high bound, as a range).
    void answerInput(const char *title, const QString &low, const QString &high = {})
    {
        QWidget *input = nullptr;
        ASSERT_TRUE(yieldUntil([&] { return (input = shownWindow(QString::fromLatin1(title))) != nullptr; }));
        // A null high means a single value. A non-null high, even an empty one, opens the range
        // form with the advanced button, and the title then turns into "Inrange Filter", as the
        // next check expects.
        if (!high.isNull())
            QTest::mouseClick(child<QPushButton>(input, "?BADV"), Qt::LeftButton);
        EXPECT_EQ(input->windowTitle(), high.isNull() ? QString::fromLatin1(title) : QStringLiteral("Inrange Filter"));
        // The buttons show only icons; a screen reader names them.
        const auto spoken = [&](const char *button) {
            return QAccessible::queryAccessibleInterface(child<QPushButton>(input, button))->text(QAccessible::Name);
        };
        EXPECT_EQ(spoken("?BXOK"), QStringLiteral("OK"));
        EXPECT_EQ(spoken("?BXCANCEL"), QStringLiteral("Cancel"));
        // The advanced button is only checked when it is visible. Its spoken name follows its
        // state: "Show" before the range form is opened and "Hide" after.
        if (child<QPushButton>(input, "?BADV")->isVisible()) {
            EXPECT_EQ(spoken("?BADV"), high.isNull() ? QStringLiteral("Show Advanced Options") : QStringLiteral("Hide Advanced Options"));
        }
        // The low value always goes in ?STRLOW, and the high value goes in ?STRHIGH only in the
        // range form.
        child<QLineEdit>(input, "?STRLOW")->setText(low);
        if (!high.isNull())
            child<QLineEdit>(input, "?STRHIGH")->setText(high);
        QTest::mouseClick(child<QPushButton>(input, "?BXOK"), Qt::LeftButton);
    }
    // The engagement browse's window made here, so that the test reaches its quick filter.
    system::QuickFilterClass *startOwnBrowse(int rows)
    {
        // The thread sets filter before run() blocks in the window's loop, and the test reads it
        // only after the window has appeared and loaded its rows.
        system::QuickFilterClass *filter = nullptr;
        threads().start(
            [&filter] {
                // The window is built on the thread's stack, and run() keeps it there until the
                // browse closes.
                system::ToolBrowseWindow window(QStringLiteral("Browsegigdates"), system::browsegigdatesWindow(),
                                                system::browsegigdatesSetup(), system::relate(system::Table::Gigdates),
                                                {}, &system::Updategigdates, system::browsegigdatesFilter());
                filter = window.quickFilter();
                window.run();
            },
            QStringLiteral("Browsegigdates"), 50000);
        yieldUntil([&] { return (m_browse = shownWindow(QStringLiteral("Gigdates file"))) != nullptr; });
        // The m_browse check stops the second wait from touching the list when the window never
        // appeared; in that case the test's own ASSERT reports the failure.
        yieldUntil([&] { return m_browse && list()->model()->rowCount() == rows; });
        return filter;
    }
};

TEST_F(QuickFilterTest, EquateFromTheMenuEscBackAndEscAgainCloses)
{
    run([&] {
        addGig(day(1, 10), QStringLiteral("Town Hall"));
        addGig(day(1, 11), QStringLiteral("O'Neil's Pub"));
        addGig(day(1, 12), QStringLiteral("Town Hall"));
        addGig(day(1, 13), QStringLiteral("O'Neil's Pub"));
        ASSERT_TRUE(startBrowse(4));
        EXPECT_EQ(status(), QStringLiteral("xQFilter Off"));

        // Row 1 is the 1/11 gig at O'Neil's Pub, so Equate on its venue leaves the two Pub rows,
        // 1/11 and 1/13.
        selectRow(1);
        chooseFromMenu("E2"); // Location of Gigdate > Equate
        EXPECT_SOON_EQ(status(), QStringLiteral("xQFilter On (1)"));
        // The apostrophe in the venue has to survive the Equate, since both matching rows come
        // back.
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"O'Neil's Pub", "O'Neil's Pub"}));

        // The filter holds on the other tab too.
        child<QTabWidget>(m_browse, "?CURRENTTAB")->setCurrentIndex(1);
        // On the second tab the date column still shows only the two filtered rows.
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"1/11/2026", "1/13/2026"}));

        key(Qt::Key_Escape);
        EXPECT_SOON_EQ(status(), QStringLiteral("xQFilter Off"));
        EXPECT_SOON_EQ(column(VenueColumn).size(), 4);
        // The thread count is taken after the first Esc, so a drop after the second Esc can only
        // come from the browse closing.
        const std::size_t count = threads().threads().size();
        key(Qt::Key_Escape);
        EXPECT_TRUE(yieldUntil([&] { return threads().threads().size() < count; })) << "Esc with no filter closes";
        // Neither Esc presents a message.
        EXPECT_TRUE(messages().isEmpty());
    });
}

TEST_F(QuickFilterTest, GesturesOnACellFilterByItsColumnAndValue)
{
    run([&] {
        // The third argument is the net revenue, which the money column shows in its picture, so
        // "10" appears as "$10.00".
        addGig(day(1, 10), QStringLiteral("Town Hall"), "10");
        addGig(day(1, 11), QStringLiteral("Hall of Fame"), "25.50");
        addGig(day(1, 12), QStringLiteral("Barn"), "-3");
        addGig(day(1, 13), QStringLiteral("Town Hall"), "99");
        ASSERT_TRUE(startBrowse(4));

        // Alt+double click on a venue cell: Equate on that venue.
        const QRect cell = list()->visualRect(list()->model()->index(3, VenueColumn - 1));
        // The column constants count from 1 and model indexes from 0, hence the - 1. Row 3 is Town
        // Hall, so the Equate keeps 1/10 and 1/13.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::AltModifier, cell.center());
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"1/10/2026", "1/13/2026"}));
        key(Qt::Key_Escape);
        EXPECT_SOON_EQ(column(DateColumn).size(), 4);

        // Ctrl+double click on a money cell: a typed range, in the column's picture.
        const QRect money = list()->visualRect(list()->model()->index(0, NetRevenueColumn - 1));
        // Ctrl+double click opens "Instring for Filter", and giving a high bound turns it into a
        // range. Here $0.00 to $30.00 keeps 10 and 25.50 and drops -3 and 99.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, money.center());
        answerInput("Instring for Filter", QStringLiteral("$0.00"), QStringLiteral("$30.00"));
        EXPECT_SOON_EQ(column(NetRevenueColumn), QStringList({"$10.00", "$25.50"}));

        // Shift+double click on a venue: Instring of that venue, on top of the range.
        const QRect hall = list()->visualRect(list()->model()->index(1, VenueColumn - 1));
        // In the filtered list, row 1 is Hall of Fame. Its Instring is added to the range, so the
        // count becomes 2. Town Hall holds "Hall" but not "Hall of Fame", so it drops out.
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::ShiftModifier, hall.center());
        EXPECT_SOON_EQ(status(), QStringLiteral("xQFilter On (2)"));
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Hall of Fame"}));

        // Shift+Esc cancels every filter at once.
        key(Qt::Key_Escape, Qt::ShiftModifier);
        EXPECT_SOON_EQ(status(), QStringLiteral("xQFilter Off"));
        EXPECT_SOON_EQ(column(DateColumn).size(), 4);
        // Shift+Esc has left no filter on, and the browse closes as usual.
        EXPECT_TRUE(closeBrowse());
    });
}

// A bound of the range form: as a message names it, the entry it is typed in, and a value of it
// that can be read.
struct RangeBound {
    // The word put into the refusal message, which is also the suffix of each instance's test
    // name.
    const char *name;
    // Object name of the line edit where this bound is typed.
    const char *entry;
    const char *readable;
};

// With a low of -$5.00 and a high of $30.00, the range over 10, -3 and 70 keeps 10 and -3. The
// retry expects this whichever bound was too long.
const RangeBound kBounds[] = {{"low", "?STRLOW", "-$5.00"}, {"high", "?STRHIGH", "$30.00"}};

// Google Test prints the parameter by its name in failure output.
void PrintTo(const RangeBound &bound, std::ostream *out)
{
    *out << bound.name;
}

class QuickFilterBoundTest : public QuickFilterTest, public ::testing::WithParamInterface<RangeBound> {};

// A bound with more digits than a number can hold, beside one that can be read, is not read as 0
// nor left blank: it is told, and the input window comes back with what was typed.
TEST_P(QuickFilterBoundTest, ARangeBoundTooLongToReadIsRefusedAndAskedForAgain)
{
    const RangeBound &bound = GetParam();
    // Twenty-five nines are the value typed into the bound under test.
    const QString tooLong(25, u'9');
    const auto typed = [&](const RangeBound &each) {
        // The bound under test gets the long value, and the other bound gets its readable one.
        return qstrcmp(each.entry, bound.entry) == 0 ? tooLong : QString::fromLatin1(each.readable);
    };
    run([&] {
        addGig(day(1, 10), QStringLiteral("Town Hall"), "10");
        addGig(day(1, 11), QStringLiteral("Barn"), "-3");
        addGig(day(1, 12), QStringLiteral("Barn"), "70");
        ASSERT_TRUE(startBrowse(3));
        const QRect money = list()->visualRect(list()->model()->index(0, NetRevenueColumn - 1));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier, money.center());
        // Bounds are passed as low, then high, matching kBounds.
        answerInput("Instring for Filter", typed(kBounds[0]), typed(kBounds[1]));
        const QString refusal = QStringLiteral("The %1 value has too many digits to be read as a number.");
        // The message names the bound, for example "The high value has too many digits..." for the
        // high instance.
        EXPECT_SOON_EQ(messages(), QStringList({refusal.arg(QString::fromLatin1(bound.name))}));
        QWidget *input = nullptr;
        // The window comes back in its range form, so its title is "Inrange Filter".
        ASSERT_TRUE(yieldUntil([&] { return (input = shownWindow(QStringLiteral("Inrange Filter"))) != nullptr; }));
        EXPECT_EQ(child<QLineEdit>(input, bound.entry)->text(), tooLong);
        // While the value is refused, no filter is applied.
        EXPECT_EQ(status(), QStringLiteral("xQFilter Off"));

        // Only the bad entry is replaced; the other still holds its readable value from the first
        // answer.
        child<QLineEdit>(input, bound.entry)->setText(QString::fromLatin1(bound.readable));
        QTest::mouseClick(child<QPushButton>(input, "?BXOK"), Qt::LeftButton);
        // Now -$5.00 to $30.00 applies to 10, -3 and 70, leaving $10.00 and -$3.00.
        EXPECT_SOON_EQ(column(NetRevenueColumn), QStringList({"$10.00", "-$3.00"}));
        EXPECT_SOON_EQ(status(), QStringLiteral("xQFilter On (1)"));
        // The accepted retry adds no second message.
        EXPECT_EQ(messages().size(), 1);
        EXPECT_TRUE(closeBrowse());
    });
}

// The generator names the instances after the bound, so they run as .../low and .../high.
INSTANTIATE_TEST_SUITE_P(EachBound, QuickFilterBoundTest, ::testing::ValuesIn(kBounds),
                         [](const ::testing::TestParamInfo<RangeBound> &info) { return std::string(info.param.name); });

TEST_F(QuickFilterTest, AFilterThatLeavesNoRowsIsSaidAndUndoneNewestFirst)
{
    run([&] {
        addGig(day(1, 10), QStringLiteral("Town Hall"), "10");
        addGig(day(1, 11), QStringLiteral("Barn"), "-3");
        addGig(day(1, 12), QStringLiteral("Barn"), "7");
        ASSERT_TRUE(startBrowse(3));
        // Row 2 is the 1/12 Barn gig, so the Equate keeps the two Barn rows, 1/11 and 1/12.
        selectRow(2);
        chooseFromMenu("E2");
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"1/11/2026", "1/12/2026"}));

        // A wildcard matching nothing: the message once, the wildcard undone, the Equate kept.
        chooseFromMenu("W5");
        // The wildcard matches none of the two rows, so the filter it would add leaves nothing.
        answerInput("WildCard for Filter", QStringLiteral("*000*"));
        EXPECT_SOON_EQ(messages(), QStringList({"Filtered records not available"}));
        // The message carries the title "Quick Filter".
        EXPECT_EQ(m_messages->shown().front().title, QStringLiteral("Quick Filter"));
        EXPECT_SOON_EQ(status(), QStringLiteral("xQFilter On (1)"));
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"1/11/2026", "1/12/2026"}));
        // The 1/12 row picked before the Equate is at index 1 of the two-row list, and undoing the
        // wildcard leaves it current.
        EXPECT_EQ(list()->currentRow(), 1) << "the list as it was";

        // The menu offers the filtered column no more, and the cancels.
        key(Qt::Key_Q, Qt::ControlModifier);
        QMenu *menu = nullptr;
        ASSERT_TRUE(yieldUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr; }));
        // With column 2 filtered, its submenu is off. M5 stays on because the wildcard was undone,
        // Z is on with one filter to cancel, and Y is off.
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("M2"))->isEnabled());
        EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("M5"))->isEnabled());
        EXPECT_TRUE(menu->findChild<QAction *>(QStringLiteral("Z"))->isEnabled());
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("Y"))->isEnabled());
        // The submenu's object name matches its action's, and its title names the column.
        EXPECT_EQ(menu->findChild<QMenu *>(QStringLiteral("M2"))->title(), QStringLiteral("Location of Gigdate"));
        // The menu is exposed to screen readers under this name.
        expectOnAccessibilityTree(menu, QStringLiteral("Quick Filter"));
        menu->hide();
        settle(); // the browse takes input again once its thread has seen the menu close
        EXPECT_TRUE(closeBrowse());
    });
}

TEST_F(QuickFilterTest, TypedValuesStayValuesWhateverTheyHold)
{
    run([&] {
        // A venue holding quote marks and an OR clause must match only itself under Equate. That
        // shows the value is compared as text and not read as part of the filter.
        addGig(day(1, 10), QStringLiteral("x' OR '1'='1"));
        addGig(day(1, 11), QStringLiteral("Barn"));
        addGig(day(1, 12), QStringLiteral("Barn's End"));
        ASSERT_TRUE(startBrowse(3));
        selectRow(0);
        chooseFromMenu("E2");
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"x' OR '1'='1"}));
        key(Qt::Key_Escape);
        EXPECT_SOON_EQ(column(VenueColumn).size(), 3);

        // U2 opens the "Instring for Filter" input for the venue column.
        chooseFromMenu("U2");
        // "n's" with its apostrophe matches Barn's End but not plain Barn.
        answerInput("Instring for Filter", QStringLiteral("n's"));
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Barn's End"}));
        EXPECT_TRUE(closeBrowse());
    });
}

TEST_F(QuickFilterTest, TooLongOrUncompilableFiltersAreRefusedAndLeaveTheFilterAsItWas)
{
    run([&] {
        addGig(day(1, 10), QStringLiteral("Town Hall"));
        addGig(day(1, 11), QStringLiteral("Barn"));
        // The browse is started here so that the test can call loadFilter on its quick filter
        // directly.
        system::QuickFilterClass *filter = startOwnBrowse(2);
        ASSERT_TRUE(filter && m_browse);

        // A saved filter loaded beside the column filters, as the saved-filter windows load it.
        ASSERT_TRUE(filter->loadFilter(QStringLiteral("barns"), QStringLiteral("gig:Venue = 'Barn'"), false));
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Barn"}));
        // A loaded filter counts as one filter in the status.
        EXPECT_EQ(status(), QStringLiteral("xQFilter On (1)"));

        EXPECT_FALSE(filter->loadFilter(QStringLiteral("broken"), QStringLiteral("gig:Venue = "), false));
        // 4100 x's make a filter text longer than the browse will take.
        EXPECT_FALSE(filter->loadFilter(QStringLiteral("long"),
                                        QStringLiteral("gig:Venue <> '%1'").arg(QString(4100, u'x')), false));
        // One message for each refused load, and no more.
        EXPECT_EQ(m_messages->shown().size(), 2);
        // After both refusals, the text and name of the first loaded filter are still in place.
        EXPECT_EQ(filter->filterText(), QStringLiteral("gig:Venue = 'Barn'"));
        EXPECT_EQ(filter->loadedName(), QStringLiteral("barns"));
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Barn"}));

        // Ctrl+W clears the loaded filter, and with no other filter on, the status goes back to
        // Off.
        key(Qt::Key_W, Qt::ControlModifier); // cancels the loaded filter
        EXPECT_SOON_EQ(status(), QStringLiteral("xQFilter Off"));
        EXPECT_SOON_EQ(column(VenueColumn).size(), 2);
        EXPECT_TRUE(closeBrowse());
    });
}

} // namespace
} // namespace gig::test

