#include "maintenance/browsegigdates.h"

#include "app/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updategigdates.h"
#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, DateTab, LocationTab, Close, Help, SendTo, FilterStatus };
};

} // namespace

const platform::WindowDecl &browsegigdatesWindow()
{
    static const platform::WindowDecl decl{
        "Gigdates file",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = "49R(2)|M~Date~C(0)@d17@80L(2)|M~Venue~@s40@43D(12)|M~Revenue~C(0)@n$10.2@"
                       "43L(2)|M~Status~@s20@48D(12)|M~Net Revenue~D(12)@n$-10.2@"
                       "54R(2)|M~Begin Mileage~C(0)@N12@54R(2)|M~Ending Mileage~C(0)@N12@"
                       "52D(12)|M~Miles Driven~C(0)@n-10.2@43D(12)|M~Rent~C(0)@n$10.2@"
                       "43D(12)|M~Misc~C(0)@n$10.2@44D(12)|M~Mileage~D(12)@n$10.2@"
                       "44D(12)|M~Lodging~D(12)@n$10.2@50D(12)|M~Commission~D(12)@n-10.2@"
                       "44D(12)|M~Meals~D(12)@n$10.2@"},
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
    setup.fields = {"gig:Date",    "gig:Venue",  "gig:Revenue",    "gig:Status",  "gig:NetRevenue",
                    "gig:BeginningMileage",      "gig:EndingMileage",            "gig:MilesDriven",
                    "gig:Rent",    "gig:Misc",   "gig:Mileage",    "gig:Lodging", "gig:Commission",
                    "gig:Meals",   "gig:ID"};
    // The order added last belongs to tab 1: the browse opens by date.
    setup.orders = {
        {table.key(u"GIG:LOC_SORT"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"GIG:DATESORT"), Locator::Kind::Step, ThumbStep::Kind::Numeric},
    };
    return setup;
}

QuickFilterSetup browsegigdatesFilter()
{
    return {.instance = 10,
            .statusControl = Control::FilterStatus,
            .prefixStrip = true,
            .twoTabs = true,
            .columns = {{2, "gig:Venue", "Location of Gigdate", "@s40"},
                        {5, "gig:NetRevenue", "Profit or Loss", "@n$-10.2"}}};
}

void Browsegigdates()
{
    runProcedureWindow<ToolBrowseWindow>(QStringLiteral("Browsegigdates"), browsegigdatesWindow(),
                                         browsegigdatesSetup(), relate(Table::Gigdates),
                                         helpAddress(QStringLiteral("browse.htm")), &Updategigdates,
                                         browsegigdatesFilter());
}

} // namespace gig::system
