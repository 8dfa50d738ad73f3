#include "maintenance/browsealbums.h"

#include "app/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/styled_window.h"
#include "maintenance/updatealbums.h"
#include "platform/threads/handover.h"
#include "platform/ui/browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
enum : int { List = 1, View, Insert, Change, Delete, Sheet, AlbumTab, GenreTab, Close, Help };
}

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Browse the Albums file",
        {
            // The track columns show the first 20 of a title's 40 characters.
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = "120L(2)|M~Album Name~@s30@80L(2)|M~Genre~@s20@40L(2)|M~Published~@s3@"
                       "60R(2)|M~Date Published~C(0)@d17@40L(2)|M~Registered~@s3@80L(2)|M~Track 01~@s20@"
                       "40L(2)|M~Cover 01~@s3@40L(2)|M~License 01~@s3@80L(2)|M~Track 02~@s20@",
             .tip = "Browsing the Albums file"},
            {.number = Control::View, .use = "?VIEW:2", .kind = ControlKind::Button, .text = "&View"},
            {.number = Control::Insert, .use = "?INSERT:3", .kind = ControlKind::Button, .text = "&Insert"},
            {.number = Control::Change, .use = "?CHANGE:3", .kind = ControlKind::Button, .text = "&Change"},
            {.number = Control::Delete, .use = "?DELETE:3", .kind = ControlKind::Button, .text = "&Delete"},
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::AlbumTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) Album"},
            {.number = Control::GenreTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&2) GereSort"},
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
    const platform::TableDef &table = tableDef(Table::Albums);
    platform::BrowseSetup setup;
    setup.list = Control::List;
    setup.view = Control::View;
    setup.insert = Control::Insert;
    setup.change = Control::Change;
    setup.deleteControl = Control::Delete;
    setup.sheet = Control::Sheet;
    setup.close = Control::Close;
    setup.help = Control::Help;
    setup.fields = {"Alb:AlbumName", "Alb:Genre",   "Alb:Published", "Alb:DatePublished", "Alb:Registered",
                    "Alb:Track01",   "Alb:Cover01", "Alb:License01", "Alb:Track02",       "Alb:ID"};
    // The order added last belongs to tab 1: the browse opens by album name.
    setup.orders = {
        {table.keyIndex(u"ALB:GERESORT"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.keyIndex(u"ALB:ALBUMSORT"), Locator::Kind::Step, ThumbStep::Kind::String},
    };
    return setup;
}

class BrowseAlbumsWindow : public StyledWindow<platform::BrowseWindow> {
public:
    BrowseAlbumsWindow()
        : StyledWindow(QStringLiteral("BrowseAlbums"), windowDecl(), browseSetup(), relate(Table::Albums),
                       {&relate(Table::Albums)}, helpAddress())
    {
    }

protected:
    void callProcedure(int) override { UpdateAlbums(); }
};

} // namespace

void BrowseAlbums()
{
    BrowseAlbumsWindow window;
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
