#include "maintenance/browsecopyrights.h"

#include "app/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatecopyrights.h"
#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, TitleTab, Close, Help, FilterText, SendTo };
};

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Copyrights file",
        {
            // The "Title" column and the tab are the song title (cop:Song); the album name is cop:Title.
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = "160L(2)|M~Title~L(0)@s40@24L(2)|M~Cover~@s3@80L(2)|M~Release ID~@s20@"
                       "80L(2)|M~Artist~@s40@80L(2)|M~Original Artist~@s40@80L(2)|M~Album Name~@s30@"
                       "80L(2)|M~Format~@s40@53R(2)|M~Application Date~C(0)@d17@80L(2)|M~Licensee~@s40@"
                       "49L(2)|M~License ID~@s20@80L(2)|M~Distributed By~L(0)@s20@14L(2)|M~Pub~L(0)@s3@"
                       "14L(2)|M~SC~L(0)@s3@14L(2)|M~YT~L(0)@s3@",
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
    setup.fields = {"cop:Song",        "cop:Cover",     "cop:ReleaseID",  "cop:Artist",   "cop:OriginalArtist",
                    "cop:Title",       "cop:Format",    "cop:ApplicationDate", "cop:Licensee", "cop:LicenseID",
                    "cop:DistributedBy", "cop:Published", "cop:Soundcloud", "cop:Youtube",  "cop:ID"};
    setup.orders = {{tableDef(Table::Copyrights).key(u"COP:TITLESORT"), platform::Locator::Kind::Incremental,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

QuickFilterSetup quickFilterSetup()
{
    return {.instance = 7,
            .statusControl = Control::FilterText,
            .prefixStrip = true,
            .twoTabs = false,
            .columns = {{1, "cop:Song", "Song Title", "@s40"},
                        {2, "cop:Cover", "Is This A Cover", "@s3"},
                        {3, "cop:ReleaseID", "Release ID", "@s20"},
                        {4, "cop:Artist", "Original Artist", "@s40"},
                        {5, "cop:OriginalArtist", "Who Made This Popular", "@s40"},
                        {6, "cop:Title", "Name of Album", "@s30"},
                        {7, "cop:Format", "Type of Licenses", "@s40"},
                        {8, "cop:ApplicationDate", "Date of Application", "@d17"},
                        {9, "cop:Licensee", "Who Owns This License", "@s40"},
                        {10, "cop:LicenseID", "License ID", "@s20"},
                        {11, "cop:DistributedBy", "Distributor e.g. CD Baby, Routenote", "@s20"},
                        {12, "cop:Published", "Has This Song Been Published", "@s3"},
                        {13, "cop:Soundcloud", "Published to Soundcloud", "@s3"},
                        {14, "cop:Youtube", "Published to Youtube", "@s3"}}};
}

} // namespace

void BrowseCopyrights()
{
    runProcedureWindow<ToolBrowseWindow>(QStringLiteral("BrowseCopyrights"), windowDecl(), browseSetup(),
                                         relate(Table::Copyrights), helpAddress(), &Updatecopyrights,
                                         quickFilterSetup());
}

} // namespace gig::system
