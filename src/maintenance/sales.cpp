/*
 * Builds the Sales by Customer browse over the Customer table: a declared window, twelve list
 * columns, two step-located sort orders, and a quick filter on nine of those columns. SalesWindow
 * makes a SalesBrowse as its browse manager, so each row it fills turns red when its sale is
 * marked refunded. A click on the e-mail column answers with a mail link built from the current
 * row. Sales runs the window and leaves its response for the caller.
 */
#include "maintenance/sales.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/coloured_rows_browse.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatecustomer.h"
#include "maintenance/tool_browse_window.h"
#include "platform/ui/list_format.h"
#include "platform/ui/mail_link.h"

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    enum : int {
        List = 1, View, Insert, Change, Delete, Sheet, CustomerTab, ItemsTab, Close, Help, QuickFilter, SendTo,
    };
};

// The e-mail address is the fourth list column, counted from 1; linkOf indexes the columns at
// kEmailColumn - 1, and browseSetup marks this column as a link.
constexpr int kEmailColumn = 4;
constexpr qint32 kRed = 255;
constexpr qint32 kLinkBlue = 0xFF0000;

// Each entry pairs a Customer field with its column format; this order is the list's column order,
// and the quick filter's column numbers count into it from 1.
const std::vector<BrowseColumn> kListColumns = {
    {"Cus3:FirstName", "80L(2)|M*~First Name~"},
    {"Cus3:LastName", "80L(2)|M*~Last Name~"},
    {"Cus3:MailingAddress", "80L(2)|M~Mailing Address~"},
    {"Cus3:EmailAddress", "80L(2)|M~Email Address~L(0)"},
    {"Cus3:City", "80L(2)|M~City~"},
    {"Cus3:State", "24L(2)|M~State~"},
    {"Cus3:Zip", "80L(2)|M~Zip~"},
    {"Cus3:Phone", "80L(2)|M~Phone~"},
    {"Cus3:PurchaseDate", "49R(2)|M~Purchase Date~C(0)"},
    {"Cus3:ItemsPurchased", "74R(2)|M~Items Purchased~C(0)"},
    {"Cus3:AmountPaid", "48R(2)|M~Amount Paid~D(1)"},
    {"Cus3:Refunded", "33R(2)|M~Refunded~D(1)"},
};

const platform::WindowDecl &windowDecl()
{
    // Built on the first call only and shared by every Sales window after it.
    static const platform::WindowDecl decl{
        "Sales by Customer",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::Customer), kListColumns),
             .tip = "Browsing the Customer file"},
            viewButton(Control::View, "?VIEW:2"),
            insertButton(Control::Insert, "?INSERT:3"),
            changeButton(Control::Change, "?CHANGE:3"),
            deleteButton(Control::Delete, "?DELETE:3"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::CustomerTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&1) Customer"},
            {.number = Control::ItemsTab, .use = "?TAB:3", .kind = ControlKind::Tab, .text = "&2) Items Purchased"},
            closeButton(Control::Close),
            helpButton(Control::Help),
            {.number = Control::QuickFilter, .use = "?XQFILTERSTRING", .kind = ControlKind::String},
            sendToButton(Control::SendTo),
        },
    };
    return decl;
}

platform::BrowseSetup browseSetup()
{
    using platform::Locator;
    using platform::ThumbStep;
    const platform::TableDef &table = tableDef(Table::Customer);
    platform::BrowseSetup setup = standardBrowseSetup<Control>();
    // Marks the e-mail column as a link, drawn in kLinkBlue.
    setup.links = {{kEmailColumn, kLinkBlue}};
    setup.fields = listFields(kListColumns, {"Cus3:ID"});
    // The order added last belongs to tab 1: the browse opens by customer.
    setup.orders = {
        {table.key(u"CUS3:ITEMSORT"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"CUS3:CUSTOMERSORT"), Locator::Kind::Step, ThumbStep::Kind::String},
    };
    return setup;
}

QuickFilterSetup quickFilterSetup()
{
    // The column numbers count list columns from 1: first and last name, city, state, zip,
    // purchase date, items purchased, amount paid and refunded. Mailing address, e-mail and phone
    // are left out.
    return {.instance = 11,
            .statusControl = Control::QuickFilter,
            .prefixStrip = true,
            .twoTabs = true,
            .columns = {1, 2, 5, 6, 7, 9, 10, 11, 12}};
}

// Refunded sales show the customer's name (the list's coloured columns) in red, selected or not.
class SalesBrowse : public ColouredRowsBrowse {
public:
    using ColouredRowsBrowse::ColouredRowsBrowse;

    void setQueueRecord(platform::QueueRow &row, const platform::Record &record) override
    {
        // The base fills the row first, so the colours set below override whatever it gave the
        // coloured columns.
        ColouredRowsBrowse::setQueueRecord(row, record);
        // Only the exact text Yes counts; any other value, including empty, keeps the list's
        // colours. The -1 arguments keep the default backgrounds.
        if (record.value(m_refunded).toString() == QStringLiteral("Yes"))
            colourRow(row, kRed, -1, kRed, -1);
    }

private:
    // Looked up once per browse manager, not once per row.
    const platform::FieldId m_refunded = tableDef(Table::Customer).field(u"Cus3:Refunded");
};

class SalesWindow : public ToolBrowseWindow {
public:
    // Passing the quick filter setup, whose instance is nonzero, makes ToolBrowseWindow build a
    // quick filter for this browse.
    SalesWindow()
        : ToolBrowseWindow(QStringLiteral("Sales"), windowDecl(), browseSetup(), relate(Table::Customer),
                           helpAddress(QStringLiteral("browse.htm")), &UpdateCustomer, quickFilterSetup())
    {
    }

protected:
    std::unique_ptr<platform::BrowseManager> makeBrowseManager() override
    {
        // Replacing the default manager with SalesBrowse is what applies the refunded colouring to
        // every row that gets filled.
        return std::make_unique<SalesBrowse>(*this, Control::List, view(), primary());
    }

    // A mail to the address of the current row, when its e-mail cell was clicked.
    QUrl linkOf(int control, int column) override
    {
        const platform::BrowseManager &manager = browse();
        // Copies the list's columns; the clicked column arrives counted from 1.
        const std::vector<platform::ListColumn> columns = manager.list()->format().columns;
        // No link for another control, when no row is current, or for a column outside 1 to the
        // column count.
        if (control != Control::List || manager.currentRow() < 0 || column < 1 || column > int(columns.size()))
            return {};
        const int field = columns[std::size_t(column - 1)].fieldNo;
        // Compares data field numbers, not positions: a click on column 4 gives
        // columns[3].fieldNo, which matches and yields a link, while a click on column 1 gives
        // none.
        if (field != columns[kEmailColumn - 1].fieldNo)
            return {};
        // The address comes from the current row's queue entry, that is, the values the list
        // holds.
        return platform::mailLink(manager.queue()[std::size_t(manager.currentRow())].field(field).toString());
    }
};

} // namespace

void Sales()
{
    // The window's response stays in lastResponse for the caller.
    runProcedureWindow<SalesWindow>();
}

} // namespace gig::system
