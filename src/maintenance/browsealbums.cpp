/*
 * Builds and opens the albums browse. A static window declaration takes its list format from
 * kListColumns. The browse setup names the same columns plus the hidden ID and two sort orders.
 * BrowseAlbums runs both in an UpdatingBrowseWindow over the Albums relation, with UpdateAlbums
 * behind the update buttons. Because kListColumns feeds both listFormat and listFields, a column
 * added there appears in the list and in the queue together.
 */
#include "maintenance/browsealbums.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatealbums.h"
#include "maintenance/updating_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

// Controls are numbered from 1 in declaration order, and standardBrowseSetup reads List through
// Help from here. With no Select member, the setup's select is never assigned.
struct Control {
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, AlbumTab, GenreTab, Close, Help };
};

const std::vector<BrowseColumn> kListColumns = {
    {"Alb:AlbumName", "120L(2)|M~Album Name~"},
    {"Alb:Genre", "80L(2)|M~Genre~"},
    {"Alb:Published", "40L(2)|M~Published~"},
    {"Alb:DatePublished", "60R(2)|M~Date Published~C(0)"},
    {"Alb:Registered", "40L(2)|M~Registered~"},
    {"Alb:Track01", "80L(2)|M~Track 01~", "@s20"},
    {"Alb:Cover01", "40L(2)|M~Cover 01~"},
    {"Alb:License01", "40L(2)|M~License 01~"},
    {"Alb:Track02", "80L(2)|M~Track 02~", "@s20"},
};

const platform::WindowDecl &windowDecl()
{
    // The declaration is static, so it is built on the first call only and every later call
    // returns the same object.
    static const platform::WindowDecl decl{
        "Browse the Albums file",
        {
            // The track columns show the first 20 of a title's 40 characters.
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::Albums), kListColumns),
             .tip = "Browsing the Albums file"},
            viewButton(Control::View, "?VIEW:2"),
            insertButton(Control::Insert, "?INSERT:3"),
            changeButton(Control::Change, "?CHANGE:3"),
            deleteButton(Control::Delete, "?DELETE:3"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::AlbumTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) Album"},
            {.number = Control::GenreTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&2) GereSort"},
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
    const platform::TableDef &table = tableDef(Table::Albums);
    platform::BrowseSetup setup = standardBrowseSetup<Control>();
    // Alb:ID is carried in the queue after the nine shown columns but has no column of its own in
    // the list.
    setup.fields = listFields(kListColumns, {"Alb:ID"});
    // The order added last belongs to tab 1: the browse opens by album name.
    setup.orders = {
        {table.key(u"ALB:GERESORT"), Locator::Kind::Step, ThumbStep::Kind::String},
        {table.key(u"ALB:ALBUMSORT"), Locator::Kind::Step, ThumbStep::Kind::String},
    };
    return setup;
}

} // namespace

void BrowseAlbums()
{
    // The window class is given every part explicitly, and UpdateAlbums is the procedure handed to
    // it for the update buttons.
    runProcedureWindow<UpdatingBrowseWindow>(QStringLiteral("BrowseAlbums"), windowDecl(), browseSetup(),
                                             relate(Table::Albums), helpAddress(), &UpdateAlbums);
}

} // namespace gig::system
