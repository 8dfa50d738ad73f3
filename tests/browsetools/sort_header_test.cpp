#include "browse_tools_fixture.h"

#include <QTabWidget>

namespace gig::test {
namespace {

using SortHeaderTest = BrowseToolsTest;

TEST_F(SortHeaderTest, PlainCtrlAndShiftClicksSortMarkAndRestore)
{
    run([&] {
        addGig(day(3, 1), QStringLiteral("beta barn"), "50");
        addGig(day(1, 15), QStringLiteral("Zebra Club"), "-20");
        addGig(day(2, 7), QStringLiteral("Alpha Hall"), "300");
        addGig(day(4, 2), QStringLiteral("Alpha Hall"), "10");
        ASSERT_TRUE(startBrowse(4));
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"1/15/2026", "2/7/2026", "3/1/2026", "4/2/2026"}));

        // Text sorts case-blind; a second plain click reverses.
        clickHeader(VenueColumn);
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue[+]"));
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Alpha Hall", "Alpha Hall", "beta barn", "Zebra Club"}));
        clickHeader(VenueColumn);
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue[-]"));
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Zebra Club", "beta barn", "Alpha Hall", "Alpha Hall"}));

        // A number sorts as a number, not as its text; a plain click on another column sorts by it alone.
        clickHeader(NetRevenueColumn);
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue"));
        EXPECT_SOON_EQ(header(NetRevenueColumn), QStringLiteral("Net Revenue[+]"));
        EXPECT_SOON_EQ(column(NetRevenueColumn), QStringList({"-$20.00", "$10.00", "$50.00", "$300.00"}));

        // Ctrl+clicks build a multi-column sort in click order; a second Ctrl+click reverses in place.
        clickHeader(VenueColumn, Qt::ControlModifier);
        EXPECT_SOON_EQ(header(NetRevenueColumn), QStringLiteral("Net Revenue[+1]"));
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue[+2]"));
        clickHeader(VenueColumn);
        // A plain click on the column Ctrl+clicked last reverses it and sorts by it alone.
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue[-]"));
        clickHeader(VenueColumn, Qt::ControlModifier);
        clickHeader(DateColumn, Qt::ControlModifier);
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue[+1]"));
        EXPECT_SOON_EQ(header(DateColumn), QStringLiteral("Date[+2]"));
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"2/7/2026", "4/2/2026", "3/1/2026", "1/15/2026"}));
        clickHeader(DateColumn, Qt::ControlModifier);
        EXPECT_SOON_EQ(header(DateColumn), QStringLiteral("Date[-2]"));
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"4/2/2026", "2/7/2026", "3/1/2026", "1/15/2026"}));

        // Shift+click: no marks, the tab's key order again.
        clickHeader(StatusColumn, Qt::ShiftModifier);
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue"));
        EXPECT_SOON_EQ(header(DateColumn), QStringLiteral("Date"));
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"1/15/2026", "2/7/2026", "3/1/2026", "4/2/2026"}));
        EXPECT_TRUE(closeBrowse());
    });
}

TEST_F(SortHeaderTest, AnotherTabClearsTheMarksAndItsOwnOrderApplies)
{
    run([&] {
        addGig(day(3, 1), QStringLiteral("beta barn"));
        addGig(day(1, 15), QStringLiteral("Zebra Club"));
        addGig(day(2, 7), QStringLiteral("Alpha Hall"));
        ASSERT_TRUE(startBrowse(3));
        clickHeader(VenueColumn);
        clickHeader(VenueColumn);
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Zebra Club", "beta barn", "Alpha Hall"}));

        auto *sheet = child<QTabWidget>(m_browse, "?CURRENTTAB");
        sheet->setCurrentIndex(1); // by location
        EXPECT_SOON_EQ(header(VenueColumn), QStringLiteral("Venue"));
        EXPECT_SOON_EQ(column(VenueColumn), QStringList({"Alpha Hall", "beta barn", "Zebra Club"}));
        sheet->setCurrentIndex(0); // the date tab has its key order again, not the header order it had
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"1/15/2026", "2/7/2026", "3/1/2026"}));

        // A header sort replaces the order of the current tab only; a click on a data row still selects it.
        clickHeader(DateColumn);
        clickHeader(DateColumn);
        EXPECT_SOON_EQ(column(DateColumn), QStringList({"3/1/2026", "2/7/2026", "1/15/2026"}));
        const QRect second = list()->visualRect(list()->model()->index(1, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        EXPECT_SOON_EQ(list()->currentRow(), 1);
        EXPECT_SOON_EQ(header(DateColumn), QStringLiteral("Date[-]"));
        EXPECT_TRUE(closeBrowse());
    });
}

} // namespace
} // namespace gig::test
