/*
 * Opens the custom song requests browse: a ToolBrowseWindow over the Custom table, sorted by
 * CUS:SONGSORT with a step locator, with a quick filter on all eight columns and UpdateCustom
 * behind the update buttons. kListColumns supplies both the list format and the queue fields, with
 * Cus:ID added as a hidden field. Unlike most browses here, help points at a named page.
 */
#include "maintenance/browsecustomsongs.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatecustom.h"
#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    // There is no Select, so standardBrowseSetup assigns no select control. FilterText and SendTo
    // come after Help.
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, SongsTab, Close, Help, FilterText, SendTo };
};

// Eight columns, all using their fields' own pictures. Cost is right-aligned in the list with L(3)
// for its header.
const std::vector<BrowseColumn> kListColumns = {
    {"Cus:SongTitle", "80L(2)|M~Song Title~"},
    {"Cus:Artist", "80L(2)|M~Artist~"},
    {"Cus:RequestFrom", "80L(2)|M~Request From~"},
    {"Cus:Status", "55L(2)|M~Status~L(0)"},
    {"Cus:Received", "36L(2)|M~Received~"},
    {"Cus:Cost", "45R(2)|M~Cost~L(3)"},
    {"Cus:DateRequested", "55R(2)|M~Date Requested~C(0)"},
    {"Cus:ReceivedDate", "80R(2)|M~Received Date~C(0)"},
};

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Custom Song Requests",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::Custom), kListColumns),
             .tip = "Browsing the Custom file"},
            viewButton(Control::View, "?VIEW:2"),
            insertButton(Control::Insert, "?INSERT:3"),
            changeButton(Control::Change, "?CHANGE:3"),
            deleteButton(Control::Delete, "?DELETE:3"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::SongsTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&1) Songs"},
            closeButton(Control::Close),
            helpButton(Control::Help),
            {.number = Control::FilterText, .use = "?XQFILTERSTRING", .kind = ControlKind::String},
            sendToButton(Control::SendTo),
        },
    };
    return decl;
}

platform::BrowseSetup browseSetup()
{
    platform::BrowseSetup setup = standardBrowseSetup<Control>();
    setup.fields = listFields(kListColumns, {"Cus:ID"});
    setup.orders = {{tableDef(Table::Custom).key(u"CUS:SONGSORT"), platform::Locator::Kind::Step,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

QuickFilterSetup quickFilterSetup()
{
    // The filter covers columns 1 to 8, strips prefixes and has a single tab.
    return {.instance = 9,
            .statusControl = Control::FilterText,
            .prefixStrip = true,
            .twoTabs = false,
            .columns = {1, 2, 3, 4, 5, 6, 7, 8}};
}

} // namespace

void BrowseCustomSongs()
{
    // Help opens custom-songs.htm rather than the default address the other browses take.
    runProcedureWindow<ToolBrowseWindow>(QStringLiteral("BrowseCustomSongs"), windowDecl(), browseSetup(),
                                         relate(Table::Custom), helpAddress(QStringLiteral("custom-songs.htm")),
                                         &UpdateCustom, quickFilterSetup());
}

} // namespace gig::system
