/*
 * Opens the changed-songs browse over FixedSon in a ToolBrowseWindow with a quick filter, and
 * colours the rows of songs whose step change is negative. BrowseChangedSongsWindow swaps in
 * ChangedSongsBrowse as its browse manager through makeBrowseManager. That manager fills each row
 * the standard way and then recolours it. The window's constructor switches on related opening for
 * the FixedSon relation before the window runs.
 */
#include "maintenance/browsechangedsongs.h"

#include "common/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/coloured_rows_browse.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatefixedsongs.h"
#include "maintenance/tool_browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    // There is no Select. FilterStatus and SendTo follow Help, so standardBrowseSetup does not
    // read them; the window declaration and quick filter use them instead.
    enum : int { List = 1, View, Insert, Change, Delete, Sheet, SongTab, Close, Help, FilterStatus, SendTo };
};

// The low byte is red and the high byte blue, matching kBlue = 0xFF0000 in the song list browse.
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kWhite = 0xFFFFFF;

// BPM, Key and NewKey give their own pictures (@N6.2, @s3, @s3), which replace the fields' own in
// the list format.
const std::vector<BrowseColumn> kListColumns = {
    {"Fix:Title", "80L(2)|M*~Title~"},
    {"Fix:Artist", "80L(2)|M~Artist~"},
    {"Fix:Vocalist", "31L(2)|M~Vocalist~"},
    {"Fix:BPM", "28C(2)|M~BPM~C(0)", "@N6.2"},
    {"Fix:Key", "18C(2)|M~Key~C(2)", "@s3"},
    {"Fix:NewKey", "32C(2)|M~New Key~", "@s3"},
    {"Fix:StepChanges", "23R(5)|M*~Steps~C(0)"},
    {"Fix:ProcessedOn", "36R(2)|M*~PC~C(0)"},
    {"Fix:Status", "54R(2)|M*~Status~C(0)"},
    {"Fix:ApprovedDate", "43R(2)|M*~Approved~C(0)"},
    {"Fix:RecordingStatus", "54R(5)|M*~Rec Status~C(0)"},
    {"Fix:AlbumName", "76R(5)|M*~Album Name~C(0)"},
    {"Fix:Notes", "80L(2)|M~Notes~"},
};

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Changed/Fixed Songs",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::FixedSon), kListColumns),
             .tip = "Browsing the FixedSongs file"},
            viewButton(Control::View, "?VIEW:2"),
            insertButton(Control::Insert, "?INSERT:3"),
            changeButton(Control::Change, "?CHANGE:3"),
            deleteButton(Control::Delete, "?DELETE:3"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::SongTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) Song List"},
            closeButton(Control::Close),
            helpButton(Control::Help),
            {.number = Control::FilterStatus, .use = "?XQFILTERSTRING", .kind = ControlKind::String},
            sendToButton(Control::SendTo),
        },
    };
    return decl;
}

platform::BrowseSetup browseSetup()
{
    platform::BrowseSetup setup = standardBrowseSetup<Control>();
    setup.fields = listFields(kListColumns, {"Fix:ID"});
    setup.orders = {{tableDef(Table::FixedSon).key(u"FIX:SONGSORT"), platform::Locator::Kind::Incremental,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

QuickFilterSetup quickFilterSetup()
{
    // This uses instance 10, the same number browsegigdatesFilter gives. The columns list runs 1
    // to 12 but leaves out 8.
    return {.instance = 10,
            .statusControl = Control::FilterStatus,
            .prefixStrip = false,
            .twoTabs = false,
            .columns = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}};
}

// A song transposed down shows red on white in every coloured column, also when selected.
class ChangedSongsBrowse : public ColouredRowsBrowse {
public:
    using ColouredRowsBrowse::ColouredRowsBrowse;

    // The row is filled first so its values are in place, then recoloured only when the step
    // change is below zero. For example, -2 steps gives red on white, also when selected; 0 or +3
    // keeps the base colours.
    void setQueueRecord(platform::QueueRow &row, const platform::Record &record) override
    {
        // This names BrowseManager directly, so any ColouredRowsBrowse version of setQueueRecord
        // is bypassed for the fill.
        BrowseManager::setQueueRecord(row, record);
        if (record.value(m_stepChanges).toDecimal().isNegative())
            colourRow(row, kRed, kWhite, kRed, kWhite);
    }

private:
    // The field id is resolved once per manager, so each row's lookup uses the id rather than the
    // name.
    const platform::FieldId m_stepChanges = tableDef(Table::FixedSon).field(u"Fix:StepChanges");
};

class BrowseChangedSongsWindow : public ToolBrowseWindow {
public:
    BrowseChangedSongsWindow()
        : ToolBrowseWindow(QStringLiteral("BrowseChangedSongs"), windowDecl(), browseSetup(),
                           relate(Table::FixedSon), helpAddress(), &UpdateFixedSongs, quickFilterSetup())
    {
        // This runs after the base constructor has received the same relation, and marks it to
        // open its related tables.
        relate(Table::FixedSon).setOpenRelated(true);
    }

protected:
    std::unique_ptr<platform::BrowseManager> makeBrowseManager() override
    {
        // The list control, view and primary are handed to the colouring manager in place of the
        // standard one.
        return std::make_unique<ChangedSongsBrowse>(*this, Control::List, view(), primary());
    }
};

} // namespace

void BrowseChangedSongs()
{
    // No arguments are needed, since the window's constructor supplies every part itself.
    runProcedureWindow<BrowseChangedSongsWindow>();
}

} // namespace gig::system
