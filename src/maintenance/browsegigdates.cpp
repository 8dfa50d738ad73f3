/*
 * Declares and opens the engagements browse over Gigdates, with date and venue tabs and a quick
 * filter. Its window, setup and filter builders are outside the anonymous namespace and declared
 * in the header, so other code can reuse exactly what Browsegigdates runs. Browsegigdates passes
 * all three to a ToolBrowseWindow with Updategigdates behind the update buttons and browse.htm as
 * help.
 */
#include "maintenance/browsegigdates.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updategigdates.h"
#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    // SendTo comes before FilterStatus here, the reverse of the other tool browses. Only the order
    // of the declaration matters, not these numbers' positions.
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, DateTab, LocationTab, Close, Help, SendTo, FilterStatus };
};

// The money and mileage columns use D(12) in their formats, and none of the columns gives its own
// picture.
const std::vector<BrowseColumn> kListColumns = {
    {"gig:Date", "49R(2)|M~Date~C(0)"},
    {"gig:Venue", "80L(2)|M~Venue~"},
    {"gig:Revenue", "43D(12)|M~Revenue~C(0)"},
    {"gig:Status", "43L(2)|M~Status~"},
    {"gig:NetRevenue", "48D(12)|M~Net Revenue~D(12)"},
    {"gig:BeginningMileage", "54R(2)|M~Begin Mileage~C(0)"},
    {"gig:EndingMileage", "54R(2)|M~Ending Mileage~C(0)"},
    {"gig:MilesDriven", "52D(12)|M~Miles Driven~C(0)"},
    {"gig:Rent", "43D(12)|M~Rent~C(0)"},
    {"gig:Misc", "43D(12)|M~Misc~C(0)"},
    {"gig:Mileage", "44D(12)|M~Mileage~D(12)"},
    {"gig:Lodging", "44D(12)|M~Lodging~D(12)"},
    {"gig:Commission", "50D(12)|M~Commission~D(12)"},
    {"gig:Meals", "44D(12)|M~Meals~D(12)"},
};

} // namespace

const platform::WindowDecl &browsegigdatesWindow()
{
    // This is static, so it is built on the first call and shared by every caller of
    // browsegigdatesWindow.
    static const platform::WindowDecl decl{
        "Gigdates file",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::Gigdates), kListColumns)},
            viewButton(Control::View, "?VIEW:2"),
            insertButton(Control::Insert, "?INSERT:3"),
            changeButton(Control::Change, "?CHANGE:3"),
            deleteButton(Control::Delete, "?DELETE:3"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::DateTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) Date"},
            {.number = Control::LocationTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&2) Location"},
            closeButton(Control::Close),
            helpButton(Control::Help),
            sendToButton(Control::SendTo),
            {.number = Control::FilterStatus, .use = "?XQFILTERSTRING", .kind = ControlKind::String},
        },
    };
    return decl;
}

platform::BrowseSetup browsegigdatesSetup()
{
    using platform::Locator;
    using platform::ThumbStep;
    const platform::TableDef &table = tableDef(Table::Gigdates);
    platform::BrowseSetup setup = standardBrowseSetup<Control>();
    setup.fields = listFields(kListColumns, {"gig:ID"});
    // The order added last belongs to tab 1: the browse opens by date.
    setup.orders = {
        {table.key(u"GIG:LOC_SORT"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"GIG:DATESORT"), Locator::Kind::Step, ThumbStep::Kind::Numeric},
    };
    return setup;
}

QuickFilterSetup browsegigdatesFilter()
{
    // twoTabs is true to match the date and location tabs. The filter lists only columns 2 and 5.
    return {.instance = 10,
            .statusControl = Control::FilterStatus,
            .prefixStrip = true,
            .twoTabs = true,
            .columns = {2, 5}};
}

void Browsegigdates()
{
    // The three builders are called on every open. Only the window declaration is cached.
    runProcedureWindow<ToolBrowseWindow>(QStringLiteral("Browsegigdates"), browsegigdatesWindow(),
                                         browsegigdatesSetup(), relate(Table::Gigdates),
                                         helpAddress(QStringLiteral("browse.htm")), &Updategigdates,
                                         browsegigdatesFilter());
}

} // namespace gig::system
