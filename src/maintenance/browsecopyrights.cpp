#include "maintenance/browsecopyrights.h"

#include "app/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/styled_window.h"
#include "maintenance/updatecopyrights.h"
#include "platform/threads/handover.h"
#include "platform/ui/browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
enum : int { List = 1, View, Insert, Change, Delete, Sheet, TitleTab, Close, Help, FilterText, SendTo };
}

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
            {.number = Control::View, .use = "?VIEW:2", .kind = ControlKind::Button, .text = "&View"},
            {.number = Control::Insert, .use = "?INSERT:3", .kind = ControlKind::Button, .text = "&Insert"},
            {.number = Control::Change, .use = "?CHANGE:3", .kind = ControlKind::Button, .text = "&Change"},
            {.number = Control::Delete, .use = "?DELETE:3", .kind = ControlKind::Button, .text = "&Delete"},
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::TitleTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&1) Song Title"},
            {.number = Control::Close, .use = "?CLOSE", .kind = ControlKind::Button, .text = "&Close"},
            {.number = Control::Help, .use = "?HELP", .kind = ControlKind::Button, .text = "&Help"},
            {.number = Control::FilterText, .use = "?XQFILTERSTRING", .kind = ControlKind::String},
            {.number = Control::SendTo, .use = "?SENDTO", .kind = ControlKind::Button, .text = "Send To",
             .disabled = true},
        },
    };
    return decl;
}

platform::BrowseSetup browseSetup()
{
    platform::BrowseSetup setup;
    setup.list = Control::List;
    setup.view = Control::View;
    setup.insert = Control::Insert;
    setup.change = Control::Change;
    setup.deleteControl = Control::Delete;
    setup.sheet = Control::Sheet;
    setup.close = Control::Close;
    setup.help = Control::Help;
    setup.fields = {"cop:Song",        "cop:Cover",     "cop:ReleaseID",  "cop:Artist",   "cop:OriginalArtist",
                    "cop:Title",       "cop:Format",    "cop:ApplicationDate", "cop:Licensee", "cop:LicenseID",
                    "cop:DistributedBy", "cop:Published", "cop:Soundcloud", "cop:Youtube",  "cop:ID"};
    setup.orders = {{tableDef(Table::Copyrights).keyIndex(u"COP:TITLESORT"), platform::Locator::Kind::Incremental,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

class BrowseCopyrightsWindow : public StyledWindow<platform::BrowseWindow> {
public:
    BrowseCopyrightsWindow()
        : StyledWindow(QStringLiteral("BrowseCopyrights"), windowDecl(), browseSetup(), relate(Table::Copyrights),
                       {&relate(Table::Copyrights)}, helpAddress())
    {
    }

protected:
    void callProcedure(int) override { Updatecopyrights(); }
};

} // namespace

void BrowseCopyrights()
{
    BrowseCopyrightsWindow window;
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
