#include "maintenance/browsezips.h"

#include "app/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/styled_window.h"
#include "maintenance/updatezips.h"
#include "platform/threads/handover.h"
#include "platform/ui/browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
enum : int {
    List = 1, Select, View, Insert, Change, Delete, Sheet, ZipcodeTab, CityStateTab, StateTab, AreaCodeTab,
    TimeZoneTab, Close, Help,
};
}

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Browse the ZIPS file",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = "44L(2)|M~Zipcode~L(2)@s10@80L(2)|M~City~L(2)@s80@24L(2)|M~State~L(2)@s2@"
                       "80L(2)|M~Area Code~L(2)@s20@80L(2)|M~Time Zone~L(2)@s20@"
                       "44D(10)|M~Longitude~C(0)@n10.2@44D(12)|M~Latitude~C(0)@n10.2@",
             .tip = "Browsing the ZIPS file"},
            {.number = Control::Select, .use = "?SELECT:2", .kind = ControlKind::Button, .text = "&Select",
             .tip = "Select the Record"},
            {.number = Control::View, .use = "?VIEW:3", .kind = ControlKind::Button, .text = "&View"},
            {.number = Control::Insert, .use = "?INSERT:4", .kind = ControlKind::Button, .text = "&Insert"},
            {.number = Control::Change, .use = "?CHANGE:4", .kind = ControlKind::Button, .text = "&Change"},
            {.number = Control::Delete, .use = "?DELETE:4", .kind = ControlKind::Button, .text = "&Delete"},
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::ZipcodeTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&1) ByZipcode"},
            {.number = Control::CityStateTab, .use = "?TAB:3", .kind = ControlKind::Tab, .text = "&2) ByCityState"},
            {.number = Control::StateTab, .use = "?TAB:4", .kind = ControlKind::Tab, .text = "&3) ByState"},
            {.number = Control::AreaCodeTab, .use = "?TAB:5", .kind = ControlKind::Tab, .text = "&4) ByAreaCode"},
            {.number = Control::TimeZoneTab, .use = "?TAB:6", .kind = ControlKind::Tab, .text = "&5) ByTimeZone"},
            {.number = Control::Close, .use = "?CLOSE", .kind = ControlKind::Button, .text = "&Close"},
            {.number = Control::Help, .use = "?HELP", .kind = ControlKind::Button, .text = "&Help"},
        },
    };
    return decl;
}

platform::BrowseSetup browseSetup()
{
    using platform::Locator;
    using platform::ThumbStep;
    const platform::TableDef &table = tableDef(Table::Zips);
    platform::BrowseSetup setup;
    setup.list = Control::List;
    setup.select = Control::Select;
    setup.view = Control::View;
    setup.insert = Control::Insert;
    setup.change = Control::Change;
    setup.deleteControl = Control::Delete;
    setup.sheet = Control::Sheet;
    setup.close = Control::Close;
    setup.help = Control::Help;
    setup.fields = {"ZIP:ZIPCODE", "ZIP:CITY", "ZIP:STATE", "ZIP:AREACODE", "ZIP:TIMEZONE", "ZIP:LONGITUDE",
                    "ZIP:LATITUDE"};
    // Tab n > 1 has order n - 1 and the first tab the order added last. The locators and thumb
    // steps follow their keys' case rule: only the city order is case-blind.
    setup.orders = {
        {table.keyIndex(u"ZIP:ByCityState"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.keyIndex(u"ZIP:ByState"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.keyIndex(u"ZIP:ByAreaCode"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.keyIndex(u"ZIP:ByTimeZone"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.keyIndex(u"ZIP:ByZipcode"), Locator::Kind::Incremental, ThumbStep::Kind::String},
    };
    return setup;
}

class BrowseZIPSWindow : public StyledWindow<platform::BrowseWindow> {
public:
    BrowseZIPSWindow()
        : StyledWindow(QStringLiteral("BrowseZIPS"), windowDecl(), browseSetup(), relate(Table::Zips),
                       {&relate(Table::Zips)}, helpAddress())
    {
    }

protected:
    void callProcedure(int) override { UpdateZIPS(); }
};

} // namespace

void BrowseZIPS()
{
    BrowseZIPSWindow window;
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
