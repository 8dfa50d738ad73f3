#include "maintenance/browsecustomsongs.h"

#include "app/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/styled_window.h"
#include "maintenance/updatecustom.h"
#include "platform/threads/handover.h"
#include "platform/ui/browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
enum : int { List = 1, View, Insert, Change, Delete, Sheet, SongsTab, Close, Help, FilterText, SendTo };
}

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Custom Song Requests",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = "80L(2)|M~Song Title~@s60@80L(2)|M~Artist~@s40@80L(2)|M~Request From~@s40@"
                       "55L(2)|M~Status~L(0)@s20@36L(2)|M~Received~@s3@45R(2)|M~Cost~L(3)@N$10.2@"
                       "55R(2)|M~Date Requested~C(0)@d17@80R(2)|M~Received Date~C(0)@d17@",
             .tip = "Browsing the Custom file"},
            {.number = Control::View, .use = "?VIEW:2", .kind = ControlKind::Button, .text = "&View"},
            {.number = Control::Insert, .use = "?INSERT:3", .kind = ControlKind::Button, .text = "&Insert"},
            {.number = Control::Change, .use = "?CHANGE:3", .kind = ControlKind::Button, .text = "&Change"},
            {.number = Control::Delete, .use = "?DELETE:3", .kind = ControlKind::Button, .text = "&Delete"},
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::SongsTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&1) Songs"},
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
    setup.fields = {"Cus:SongTitle", "Cus:Artist", "Cus:RequestFrom",   "Cus:Status",       "Cus:Received",
                    "Cus:Cost",      "Cus:DateRequested",               "Cus:ReceivedDate", "Cus:ID"};
    setup.orders = {{tableDef(Table::Custom).keyIndex(u"CUS:SONGSORT"), platform::Locator::Kind::Step,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

class BrowseCustomSongsWindow : public StyledWindow<platform::BrowseWindow> {
public:
    BrowseCustomSongsWindow()
        : StyledWindow(QStringLiteral("BrowseCustomSongs"), windowDecl(), browseSetup(), relate(Table::Custom),
                       {&relate(Table::Custom)}, helpAddress(QStringLiteral("custom-songs.htm")))
    {
    }

protected:
    void callProcedure(int) override { UpdateCustom(); }
};

} // namespace

void BrowseCustomSongs()
{
    BrowseCustomSongsWindow window;
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
