#include "maintenance/browsecopyrights.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatecopyrights.h"
#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    // There is no Select. FilterText and SendTo follow Help, so only the declaration and quick
    // filter refer to them.
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, TitleTab, Close, Help, FilterText, SendTo };
};

// There are fourteen columns, and the quick filter lists numbers 1 through 14. None of the columns
// gives its own picture, so each uses its field's picture.
const std::vector<BrowseColumn> kListColumns = {
    {"cop:Song", "160L(2)|M~Title~L(0)"},
    {"cop:Cover", "24L(2)|M~Cover~"},
    {"cop:ReleaseID", "80L(2)|M~Release ID~"},
    {"cop:Artist", "80L(2)|M~Artist~"},
    {"cop:OriginalArtist", "80L(2)|M~Original Artist~"},
    {"cop:Title", "80L(2)|M~Album Name~"},
    {"cop:Format", "80L(2)|M~Format~"},
    {"cop:ApplicationDate", "53R(2)|M~Application Date~C(0)"},
    {"cop:Licensee", "80L(2)|M~Licensee~"},
    {"cop:LicenseID", "49L(2)|M~License ID~"},
    {"cop:DistributedBy", "80L(2)|M~Distributed By~L(0)"},
    {"cop:Published", "14L(2)|M~Pub~L(0)"},
    {"cop:Soundcloud", "14L(2)|M~SC~L(0)"},
    {"cop:Youtube", "14L(2)|M~YT~L(0)"},
};

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Copyrights file",
        {
            // The "Title" column and the tab are the song title (cop:Song); the album name is cop:Title.
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::Copyrights), kListColumns),
             .tip = "Browsing the copyrights file"},
            viewButton(Control::View, "?VIEW:2"),
            insertButton(Control::Insert, "?INSERT:3"),
            changeButton(Control::Change, "?CHANGE:3"),
            deleteButton(Control::Delete, "?DELETE:3"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::TitleTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&1) Song Title"},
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
    setup.fields = listFields(kListColumns, {"cop:ID"});
    // This is the only order, so the one tab always lists by the title key.
    setup.orders = {{tableDef(Table::Copyrights).key(u"COP:TITLESORT"), platform::Locator::Kind::Incremental,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

QuickFilterSetup quickFilterSetup()
{
    // Unlike the changed-songs filter, this one strips prefixes. twoTabs is false because the
    // window has a single tab.
    return {.instance = 7,
            .statusControl = Control::FilterText,
            .prefixStrip = true,
            .twoTabs = false,
            .columns = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
}

} // namespace

void BrowseCopyrights()
{
    // Updatecopyrights is named as it stands. Help uses helpAddress() with no page given.
    runProcedureWindow<ToolBrowseWindow>(QStringLiteral("BrowseCopyrights"), windowDecl(), browseSetup(),
                                         relate(Table::Copyrights), helpAddress(), &Updatecopyrights,
                                         quickFilterSetup());
}

} // namespace gig::system
