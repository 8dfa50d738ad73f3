/*
 * Tests the sales-by-customer browse and its sale form, running each scenario inside the fixture's
 * run(), which first builds the zip table with makeZips() and then fills the Customer table
 * through addSale() or add(). Helpers read per-cell colours through the browse model's roles and
 * click cells by their on-screen rectangle. The mailto handler is pointed at a MailCatcher so
 * email clicks can be counted without a mail program. The zip tests type into the insert form
 * opened by insertSale(), then check what the lookup wrote back to the city and state.
 */
#include "zips_fixture.h"
#include "maintenance/sales.h"
#include "platform/core/date.h"
#include "platform/ui/list_model.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUrl>

namespace gig::system::test {

// Takes the addresses that would go to the system's default mail handler.
class MailCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the handler, in the order the clicks produced them.
    QList<QUrl> urls;
public Q_SLOTS:
    // Must stay a slot named "open", because QDesktopServices::setUrlHandler calls it by that
    // name.
    void open(const QUrl &url) { urls << url; }
};

namespace {

using platform::Decimal;
using platform::detail::ListModel;

// Window titles, which are how awaitWindow, closed and openForm find the browse and its insert
// form.
const QString kSales = QStringLiteral("Sales by Customer");
const QString kAdded = QStringLiteral("Record Will Be Added");

// Column indexes in the order the sales list shows them; Refunded is the twelfth, matching the
// header count checked below.
enum SalesColumn { FirstName = 0, LastName, MailingAddress, Email, City, State, Zip, Phone, PurchaseDate, Items,
                   AmountPaid, Refunded };

class SalesTest : public ZipsTest {
protected:
    // Email defaults to empty so a row can have no address; every field goes straight into a
    // Customer record.
    static void addSale(const char *first, const char *last, const char *items, const char *refunded,
                        const char *email = "")
    {
        add(Table::Customer, {{"Cus3:FirstName", first}, {"Cus3:LastName", last}, {"Cus3:ItemsPurchased", items},
                              {"Cus3:Refunded", refunded}, {"Cus3:EmailAddress", email}});
    }
    // Gives an invalid QColor when the model has no colour for that role, which the tests read as
    // "the list's default".
    static QColor colour(QWidget *browse, int row, int column, int role)
    {
        const QAbstractItemModel *model = list(browse)->model();
        return model->data(model->index(row, column), role).value<QColor>();
    }
    // Clicks the middle of the cell's visible rectangle, so the row must be on screen; settle()
    // lets the click's effects finish before the next check.
    static void clickCell(QWidget *browse, int row, int column)
    {
        platform::BrowseList *view = list(browse);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, column)).center());
        settle();
    }
    // Sets browse even when the form fails to open, so the caller can still close it; gives
    // nullptr when the browse itself did not start.
    static QWidget *insertSale(QWidget *&browse)
    {
        browse = startBrowse(&Sales, "Sales", kSales);
        return browse ? openForm(browse, "?INSERT:3", kAdded) : nullptr;
    }
};

TEST_F(SalesTest, ListsByCustomerOrItemsAndShowsRefundedNamesInRed)
{
    run([&] {
        makeZips();
        // Refunded values differ only in case or are blank, so the colour check can show that the
        // match is exact.
        addSale("Ann", "Zorn", "Poster", "Yes");
        addSale("Bob", "adams", "CD", "No");
        addSale("Cy", "Moss", "T-shirt", "yes");
        addSale("Al", "Moss", "Album", "");
        QWidget *browse = startBrowse(&Sales, "Sales", kSales);
        ASSERT_TRUE(browse);
        EXPECT_EQ(headers(browse).size(), 12);
        EXPECT_TRUE(child<QPushButton>(browse, "?SENDTO")->isEnabled()); // the list has rows
        // Sorting ignores case, so "adams" comes first; the two Moss rows come out with Al before
        // Cy.
        EXPECT_EQ(columnTexts(browse, LastName), QStringList({"adams", "Moss", "Moss", "Zorn"}));
        EXPECT_EQ(columnTexts(browse, FirstName), QStringList({"Bob", "Al", "Cy", "Ann"}));

        // Only "Yes" colours, and only the name columns: text and selected text red.
        const QColor red(255, 0, 0);
        for (int row = 0; row < 4; ++row) {
            // Only Ann's row (row 3) has exactly "Yes"; Cy's "yes" and Al's blank stay uncoloured.
            const bool refunded = cell(browse, row, Refunded) == QStringLiteral("Yes");
            for (const int column : {FirstName, LastName}) {
                EXPECT_EQ(colour(browse, row, column, Qt::ForegroundRole), refunded ? red : QColor()) << row;
                EXPECT_EQ(colour(browse, row, column, ListModel::SelectedTextRole), refunded ? red : QColor()) << row;
                // Only the text colours change; the backgrounds keep the list's default in both
                // the plain and the selected state.
                EXPECT_FALSE(colour(browse, row, column, Qt::BackgroundRole).isValid()) << row;
                EXPECT_FALSE(colour(browse, row, column, ListModel::SelectedBackgroundRole).isValid()) << row;
            }
            EXPECT_FALSE(colour(browse, row, Items, Qt::ForegroundRole).isValid()) << row;
        }

        // The second tab sorts the list by items; settle() lets the list reload before it is read.
        child<QTabWidget>(browse, "?CURRENTTAB")->setCurrentIndex(1);
        settle();
        EXPECT_EQ(columnTexts(browse, Items), QStringList({"Album", "CD", "Poster", "T-shirt"}));
        // "p" reaches "Poster" even though the stored item starts with a capital.
        type(browse, QStringLiteral("p")); // a case-blind step locator on the items
        EXPECT_EQ(currentCell(browse, Items), QStringLiteral("Poster"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SalesTest, ClickingAnEmailAddressStartsAMailToThatRowOnly)
{
    MailCatcher catcher;
    // Sends every mailto URL the app opens to catcher; it is unset after run() because catcher is
    // a local.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
    run([&] {
        makeZips();
        addSale("Ann", "Adams", "CD", "No", "ann@example.com");
        // An address that contains a '?' checks that the rest is kept as part of the address
        // rather than read as a query.
        addSale("Bob", "Brown", "CD", "No", "bob@example.com?bcc=all@example.com");
        addSale("Cy", "Cole", "CD", "No");
        QWidget *browse = startBrowse(&Sales, "Sales", kSales);
        ASSERT_TRUE(browse);
        EXPECT_EQ(colour(browse, 0, Email, Qt::ForegroundRole), QColor(0, 0, 255));
        // Bob's row is clicked first, so it must be the first URL caught.
        clickCell(browse, 1, Email);
        clickCell(browse, 0, LastName);
        // A last-name click and an empty address must not open anything, which leaves exactly two
        // URLs.
        clickCell(browse, 2, Email); // no address
        clickCell(browse, 0, Email);
        EXPECT_TRUE(closeBrowse(browse));
    });
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    ASSERT_EQ(catcher.urls.size(), 2);
    // The '?' arrives percent-encoded as %3F, so the bcc text stays inside the mailto address.
    EXPECT_EQ(catcher.urls[0].toString(QUrl::FullyEncoded), QStringLiteral("mailto:bob@example.com%3Fbcc=all@example.com"));
    EXPECT_EQ(catcher.urls[1], QUrl(QStringLiteral("mailto:ann@example.com")));
}

TEST_F(SalesTest, AcceptedZipFillsCityAndStateFromZips)
{
    // Before each case, city and state are set by hand, so each row shows whether the lookup
    // overwrote them; the 11-character zip is matched on "20500-0003", and the 20-character city
    // is the 21-character name cut short.
    const struct {
        const char *typed;
        const char *zip, *city, *state; // as the form shows them afterwards
    } cases[] = {
        {"", "", "Hand City", "HC"}, // blank: what was typed by hand stays
        {"02134", "02134", "Allston", "MA"},
        {"20500-00039", "20500-00039", "Washington", "DC"}, // looked up by its first 10 characters
        {"92688", "92688", "Rancho Santa Margari", "CA"},   // the city cut to 20 characters
    };
    run([&] {
        makeZips();
        QWidget *browse = nullptr;
        QWidget *form = insertSale(browse);
        ASSERT_TRUE(form);
        // All cases run in the same form, one after another; the last case (92688) is what gets
        // stored.
        for (const auto &c : cases) {
            enter(form, "?CUS3:CITY", QStringLiteral("Hand City"));
            enter(form, "?CUS3:STATE", QStringLiteral("HC"));
            enter(form, "?CUS3:ZIP:2", QString::fromLatin1(c.typed));
            // A zip that is found, or left blank, never opens the zip lookup window.
            EXPECT_FALSE(shownWindow(kZips)) << c.typed;
            EXPECT_EQ(shown(form, "?CUS3:ZIP:2"), QString::fromLatin1(c.zip)) << c.typed;
            EXPECT_EQ(shown(form, "?CUS3:CITY"), QString::fromLatin1(c.city)) << c.typed;
            EXPECT_EQ(shown(form, "?CUS3:STATE"), QString::fromLatin1(c.state)) << c.typed;
        }
        enter(form, "?CUS3:LASTNAME", QStringLiteral("Moss"));
        click(form, "?OK");
        ASSERT_TRUE(closed(kAdded));
        // Only the last zip typed and its city reach the record.
        const std::vector<platform::Record> sales = stored(Table::Customer, u"CUS3:CUSTOMERSORT");
        ASSERT_EQ(sales.size(), 1u);
        EXPECT_EQ(text(sales[0], "Cus3:City"), QStringLiteral("Rancho Santa Margari"));
        EXPECT_EQ(text(sales[0], "Cus3:Zip"), QStringLiteral("92688"));
        // No message box appeared during the whole insert.
        EXPECT_TRUE(titles().isEmpty());
        EXPECT_TRUE(closeBrowse(browse));
    });
}

TEST_F(SalesTest, UnknownZipIsChosenInTheZipBrowseOrBlanksCityAndState)
{
    run([&] {
        makeZips();
        QWidget *browse = nullptr;
        QWidget *form = insertSale(browse);
        ASSERT_TRUE(form);

        // Zip codes match case and all: "k1a0b1" is not there. The lookup opens at the next code.
        enter(form, "?CUS3:ZIP:2", QStringLiteral("k1a0b1"));
        // The window opens positioned at the next code after the one typed; no selection has been
        // made yet.
        QWidget *zips = awaitWindow(kZips);
        ASSERT_TRUE(zips);
        auto *select = child<QPushButton>(zips, "?SELECT:2");
        EXPECT_TRUE(select->isVisible() && select->isEnabled() && select->isDefault());
        // Upper-case "K1" locates K1A0B1, so the locator takes the typed case as it is.
        type(zips, QStringLiteral("K1")); // the zip-code locator takes what is typed as typed
        EXPECT_EQ(currentCell(zips, ZipCode), QStringLiteral("K1A0B1"));
        click(zips, "?SELECT:2");
        ASSERT_TRUE(closed(kZips));
        EXPECT_EQ(shown(form, "?CUS3:ZIP:2"), QStringLiteral("K1A0B1"));
        EXPECT_EQ(shown(form, "?CUS3:CITY"), QStringLiteral("Ottawa"));
        // The state comes back in lower case, exactly as the zip row holds it.
        EXPECT_EQ(shown(form, "?CUS3:STATE"), QStringLiteral("on"));

        // "10000" is not in the table, so the lookup opens at the next code, 10001.
        enter(form, "?CUS3:ZIP:2", QStringLiteral("10000"));
        zips = awaitWindow(kZips);
        ASSERT_TRUE(zips);
        EXPECT_EQ(currentCell(zips, ZipCode), QStringLiteral("10001"));
        click(zips, "?CLOSE");
        ASSERT_TRUE(closed(kZips));
        // Closing the lookup without choosing blanks city and state and returns focus to the zip
        // entry.
        EXPECT_EQ(shown(form, "?CUS3:CITY"), QString());
        EXPECT_EQ(shown(form, "?CUS3:STATE"), QString());
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "?CUS3:ZIP:2"));

        // At OK the same lookup runs again; no choice keeps the form open and writes nothing.
        enter(form, "?CUS3:CITY", QStringLiteral("Typed"));
        // OK repeats the lookup on the zip that is still unknown, so the zips window opens again.
        click(form, "?OK");
        zips = awaitWindow(kZips);
        ASSERT_TRUE(zips);
        click(zips, "?CLOSE");
        ASSERT_TRUE(closed(kZips));
        settle();
        EXPECT_TRUE(form->isVisible());
        // The city typed before OK is blanked again and nothing is saved; the form stays open for
        // a new zip.
        EXPECT_EQ(shown(form, "?CUS3:CITY"), QString());
        EXPECT_EQ(form->focusWidget(), child<QLineEdit>(form, "?CUS3:ZIP:2"));
        EXPECT_TRUE(titles().isEmpty());

        // The answer must be queued before Cancel, because Cancel raises a modal confirmation that
        // the click would otherwise wait on.
        m_messages->answerNext(platform::MessageAnswer::Yes);
        click(form, "?CANCEL");
        ASSERT_TRUE(closed(kAdded));
        EXPECT_TRUE(closeBrowse(browse));
        EXPECT_TRUE(stored(Table::Customer, u"CUS3:CUSTOMERSORT").empty());
    });
}

TEST_F(SalesTest, ViewingASaleLeavesTheCheckBoxesAndItemsOperableAndWritesNothing)
{
    run([&] {
        makeZips();
        // One stored sale with Paid set and an amount, so the view form can be checked field by
        // field.
        add(Table::Customer, {{"Cus3:LastName", "Moss"}, {"Cus3:Zip", "02134"}, {"Cus3:Paid", "Yes"},
                              {"Cus3:AmountPaid", Decimal::fromString(u"12.5")}});
        QWidget *browse = startBrowse(&Sales, "Sales", kSales);
        ASSERT_TRUE(browse);
        QWidget *form = openForm(browse, "?VIEW:2", QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        // 12.5 is shown with a currency sign and two decimals.
        EXPECT_EQ(shown(form, "?CUS3:AMOUNTPAID"), QStringLiteral("$12.50"));
        // Every line entry and both calendar buttons are locked in view mode.
        for (const char *entry : {"?CUS3:ORDERNUMBER", "?CUS3:FIRSTNAME", "?CUS3:LASTNAME", "?CUS3:MAILINGADDRESS",
                                  "?CUS3:ADDRESS2", "?CUS3:CITY", "?CUS3:STATE", "?CUS3:ZIP:2", "?CUS3:EMAILADDRESS",
                                  "?CUS3:PHONE", "?CUS3:PURCHASEDATE", "?CUS3:QUANITY", "?CUS3:AMOUNTPAID",
                                  "?CUS3:REFUNDAMOUNT", "?CUS3:REFUNDDATE"})
            EXPECT_TRUE(child<QLineEdit>(form, entry)->isReadOnly()) << entry;
        for (const char *button : {"?CALENDAR", "?CALENDAR:2"})
            EXPECT_FALSE(child<QPushButton>(form, button)->isEnabled()) << button;
        // The Paid check box can still be ticked in view mode, and the items text stays editable.
        EXPECT_TRUE(child<QCheckBox>(form, "?CUS3:PAID")->isChecked());
        tick(form, "?CUS3:PAID");
        EXPECT_FALSE(child<QCheckBox>(form, "?CUS3:PAID")->isChecked());
        EXPECT_FALSE(child<QPlainTextEdit>(form, "?CUS3:ITEMSPURCHASED")->isReadOnly());
        click(form, "?OK");
        ASSERT_TRUE(closed(QStringLiteral("View Record")));
        // The tick made in view mode is not written: Paid is still "Yes".
        EXPECT_EQ(text(stored(Table::Customer, u"CUS3:CUSTOMERSORT")[0], "Cus3:Paid"), QStringLiteral("Yes"));
        EXPECT_TRUE(closeBrowse(browse));
    });
}

} // namespace
} // namespace gig::system::test

#include "sales_test.moc"
