/*
 * Opens the zip-code browse over ZIPS in a ToolBrowseWindow with five sort tabs and a Select
 * button, with UpdateZIPS behind the update buttons. Since Control has a Select member,
 * standardBrowseSetup also assigns the select control. The list queue holds only the seven shown
 * columns and no hidden ID. The order list is arranged so that the first tab, by zip code, gets
 * the order added last.
 */
#include "maintenance/browsezips.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatezips.h"
#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

// Select is 2 here, which shifts every later number by one compared with the other browses.
struct Control {
    enum : int {
        List = 1, Select, View, Insert, Change, Delete, Sheet, ZipcodeTab, CityStateTab, StateTab, AreaCodeTab,
        TimeZoneTab, Close, Help,
    };
};

// Every column gives its own picture, so none uses its field's.
const std::vector<BrowseColumn> kListColumns = {
    {"ZIP:ZIPCODE", "44L(2)|M~Zipcode~L(2)", "@s10"},
    {"ZIP:CITY", "80L(2)|M~City~L(2)", "@s80"},
    {"ZIP:STATE", "24L(2)|M~State~L(2)", "@s2"},
    {"ZIP:AREACODE", "80L(2)|M~Area Code~L(2)", "@s20"},
    {"ZIP:TIMEZONE", "80L(2)|M~Time Zone~L(2)", "@s20"},
    {"ZIP:LONGITUDE", "44D(10)|M~Longitude~C(0)", "@n10.2"},
    {"ZIP:LATITUDE", "44D(12)|M~Latitude~C(0)", "@n10.2"},
};

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Browse the ZIPS file",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::Zips), kListColumns),
             .tip = "Browsing the ZIPS file"},
            {.number = Control::Select, .use = "?SELECT:2", .kind = ControlKind::Button, .text = "&Select",
             .tip = "Select the Record"},
            viewButton(Control::View, "?VIEW:3"),
            insertButton(Control::Insert, "?INSERT:4"),
            changeButton(Control::Change, "?CHANGE:4"),
            deleteButton(Control::Delete, "?DELETE:4"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::ZipcodeTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&1) ByZipcode"},
            {.number = Control::CityStateTab, .use = "?TAB:3", .kind = ControlKind::Tab, .text = "&2) ByCityState"},
            {.number = Control::StateTab, .use = "?TAB:4", .kind = ControlKind::Tab, .text = "&3) ByState"},
            {.number = Control::AreaCodeTab, .use = "?TAB:5", .kind = ControlKind::Tab, .text = "&4) ByAreaCode"},
            {.number = Control::TimeZoneTab, .use = "?TAB:6", .kind = ControlKind::Tab, .text = "&5) ByTimeZone"},
            closeButton(Control::Close),
            helpButton(Control::Help),
        },
    };
    return decl;
}

platform::BrowseSetup browseSetup()
{
    using platform::Locator;
    using platform::ThumbStep;
    const platform::TableDef &table = tableDef(Table::Zips);
    platform::BrowseSetup setup = standardBrowseSetup<Control>();
    // more is empty, so the queue holds exactly the seven columns' fields.
    setup.fields = listFields(kListColumns, {});
    // Tab n > 1 has order n - 1 and the first tab the order added last. The locators and thumb
    // steps follow their keys' case rule: only the city order is case-blind.
    setup.orders = {
        {table.key(u"ZIP:ByCityState"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"ZIP:ByState"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"ZIP:ByAreaCode"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"ZIP:ByTimeZone"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"ZIP:ByZipcode"), Locator::Kind::Incremental, ThumbStep::Kind::String},
    };
    return setup;
}

} // namespace

void BrowseZIPS()
{
    // No quick filter setup is passed, unlike the other tool browses.
    runProcedureWindow<ToolBrowseWindow>(QStringLiteral("BrowseZIPS"), windowDecl(), browseSetup(),
                                             relate(Table::Zips), helpAddress(), &UpdateZIPS);
}

} // namespace gig::system
