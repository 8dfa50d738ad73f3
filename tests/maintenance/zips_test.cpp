/*
 * Drives the ZIPS browse window end to end inside run(). The first two tests build the five-row
 * table with makeZips(), open BrowseZIPS through startBrowse and then work its tabs, locator and
 * forms. The third opens a copy of the shipped template file instead. Each test ends by checking
 * closeBrowse, so a browse that will not close fails the run.
 */
#include "maintenance/browsezips.h"
#include "zips_fixture.h"

#include <QFile>
#include <QTabWidget>

namespace gig::system::test {
namespace {

// Title of the insert form; closed() waits on this same title after OK, so the two must match.
const QString kAdded = QStringLiteral("Record Will Be Added");

TEST_F(ZipsTest, ZipBrowseSortsByEachTabsKeyWithCaseSensitiveLocators)
{
    run([&] {
        makeZips();
        QWidget *zips = startBrowse(&BrowseZIPS, "BrowseZIPS", kZips);
        ASSERT_TRUE(zips);
        EXPECT_FALSE(child<QPushButton>(zips, "?SELECT:2")->isVisible());
        auto *sheet = child<QTabWidget>(zips, "?CURRENTTAB");
        const struct {
            int tab;
            int column;
            const char *order;
            const char *typed;
            const char *located;
        } cases[] = {
            {0, ZipCode, "02134 10001 20500-0003 92688 K1A0B1", "205", "20500-0003"}, // incremental
            {1, ZipCity, "Allston|New York|Ottawa|Rancho Santa Margarita|Washington", "o", "Ottawa"}, // case-blind
            {2, ZipState, "CA DC MA NY on", "n", "on"}, // as typed: "n" comes after "NY"
            {2, ZipState, "CA DC MA NY on", "N", "NY"},
            {3, AreaCode, "202 212 613 617 949", "9", "949"},
            {4, TimeZone, "Eastern Eastern Eastern Pacific eastern", "e", "eastern"},
        };
        // Each case picks a tab and lets the window re-sort with settle(). It then compares the
        // whole column in key order, types into the locator and checks which row the cursor lands
        // on. Lower-case state and time-zone entries sort after every upper-case one, so on the
        // state tab "n" lands on "on" while "N" lands on "NY".
        for (const auto &c : cases) {
            sheet->setCurrentIndex(c.tab);
            settle();
            const QString order = QString::fromLatin1(c.order);
            // City names hold spaces, so an order string containing '|' is split on it instead of
            // on spaces.
            EXPECT_EQ(columnTexts(zips, c.column), order.split(order.contains(u'|') ? u'|' : u' ')) << c.tab;
            type(zips, QString::fromLatin1(c.typed));
            EXPECT_EQ(currentCell(zips, c.column), QString::fromLatin1(c.located)) << c.tab << c.typed;
        }
        EXPECT_TRUE(closeBrowse(zips));
    });
}

TEST_F(ZipsTest, ZipFormAddsARowAndViewsItReadOnly)
{
    run([&] {
        makeZips();
        QWidget *zips = startBrowse(&BrowseZIPS, "BrowseZIPS", kZips);
        ASSERT_TRUE(zips);
        // Only four fields are typed before OK, and the browse cursor is expected to rest on the
        // new row afterwards.
        QWidget *form = openForm(zips, "?INSERT:4", kAdded);
        ASSERT_TRUE(form);
        enter(form, "?ZIP:ZIPCODE", QStringLiteral("00501"));
        enter(form, "?ZIP:CITY", QStringLiteral("Holtsville"));
        enter(form, "?ZIP:STATE", QStringLiteral("NY"));
        enter(form, "?ZIP:LONGITUDE", QStringLiteral("-73.05"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        EXPECT_EQ(currentCell(zips, ZipCity), QStringLiteral("Holtsville"));

        // View opens the current row, the one just added; its longitude must show as typed and
        // every entry must be read-only.
        form = openForm(zips, "?VIEW:3", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        EXPECT_EQ(shown(form, "?ZIP:LONGITUDE"), QStringLiteral("-73.05"));
        for (const char *entry : {"?ZIP:ZIPCODE", "?ZIP:CITY", "?ZIP:STATE", "?ZIP:AREACODE", "?ZIP:TIMEZONE",
                                  "?ZIP:LONGITUDE", "?ZIP:LATITUDE"})
            EXPECT_TRUE(child<QLineEdit>(form, entry)->isReadOnly()) << entry;
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        EXPECT_TRUE(closeBrowse(zips));
        // Five rows from makeZips plus the one added.
        EXPECT_EQ(stored(Table::Zips, u"ZIP:ByZipcode").size(), 6u);
        EXPECT_TRUE(titles().isEmpty());
    });
}

TEST_F(ZipsTest, ShippedZipTableOpensAsTheProgramDefinesIt)
{
    // QFile::copy does not overwrite, so this fails if a ZIPS.db is already in the working
    // directory. No makeZips here: the browse opens the copied file as it is.
    ASSERT_TRUE(QFile::copy(QStringLiteral(GIG_DATA_TEMPLATE_DIR "/ZIPS.db"), QStringLiteral("ZIPS.db")));
    run([&] {
        QWidget *zips = startBrowse(&BrowseZIPS, "BrowseZIPS", kZips);
        ASSERT_TRUE(zips);
        EXPECT_TRUE(columnTexts(zips, ZipCode).contains(QStringLiteral("02134")));
        EXPECT_TRUE(closeBrowse(zips));
        EXPECT_TRUE(titles().isEmpty()); // every key as the program declares it: nothing rebuilt
    });
}

} // namespace
} // namespace gig::system::test
