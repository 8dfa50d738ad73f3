/*
 * Opens the song list over Songlist in a ToolBrowseWindow, with title and genre tabs and a quick
 * filter. Rows whose Print value is "Yes" are shown in blue. BrowseSongListWindow installs
 * SongListBrowse as its manager, and after the base init attaches a MassUpdateClass to the list.
 * Its Update button opens the mass update window after the base has handled the click. The window,
 * setup and filter builders sit outside the anonymous namespace, which is reopened for the
 * classes, so the header can export them.
 */
#include "maintenance/browsesonglist.h"

#include "common/help_address.h"
#include "browsetools/mass_update_class.h"
#include "dictionary/dictionary.h"
#include "maintenance/browse_controls.h"
#include "maintenance/coloured_rows_browse.h"
#include "maintenance/run_procedure.h"
#include "maintenance/updatesonglist.h"
#include "maintenance/tool_browse_window.h"

#include <QWidget>

namespace gig::system {

namespace {

using platform::ControlKind;

struct Control {
    // There is no Select. Legend, FilterStatus, SendTo and MassUpdate are outside the standard
    // set, and Legend sits between the two tabs.
    enum : int {
        List = 1, View, Insert, Change, Delete, Sheet, SongTab, Legend, GenreTab, Close, Help, FilterStatus,
        SendTo, MassUpdate,
    };
};

// The high byte is blue, in the same byte order as kRed = 0x0000FF in the changed-songs browse.
constexpr qint32 kBlue = 0xFF0000;
constexpr qint32 kWhite = 0xFFFFFF;
// This is passed where a colour is not changed, as the unselected background below.
constexpr qint32 kDefault = -1;

// Notes is the only column whose format lacks the "*" after M that every other column here
// carries. The Key column gives its own @s5 picture.
const std::vector<BrowseColumn> kListColumns = {
    {"Son:Title", "80L(2)|M*~Title~"},
    {"Son:Artist", "60L(2)|M*~Artist~"},
    {"Son:Genre", "38L(2)|M*~Genre~"},
    {"Son:Vocalist", "46L(2)|M*~Vocalist~"},
    {"Son:Key", "20C(2)|M*~Key~L(0)", "@s5"},
    {"Son:Print", "15L(2)|M*~Print~L(0)"},
    {"Son:Status", "57L(2)|M*~Status~L(0)"},
    {"Son:RecordingStatus", "57L(2)|M*~Recording Status~L(0)"},
    {"Son:AlbumName", "54L(2)|M*~Album Name~L(0)"},
    {"Son:Notes", "80L(2)|M~Notes~"},
};

} // namespace

const platform::WindowDecl &browseSongListWindow()
{
    static const platform::WindowDecl decl{
        "The Songlist File",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = listFormat(tableDef(Table::Songlist), kListColumns),
             .tip = "Browsing the Songlist file"},
            viewButton(Control::View, "?VIEW:2"),
            insertButton(Control::Insert, "?INSERT:3"),
            changeButton(Control::Change, "?CHANGE:3"),
            deleteButton(Control::Delete, "?DELETE:3"),
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::SongTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) SongSort"},
            {.number = Control::Legend, .use = "?STRING1", .kind = ControlKind::String,
             .text = "Blue is Print = Yes", .parent = Control::SongTab},
            {.number = Control::GenreTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&2) GenreSort"},
            closeButton(Control::Close),
            helpButton(Control::Help),
            {.number = Control::FilterStatus, .use = "?XQFILTERSTRING", .kind = ControlKind::String},
            sendToButton(Control::SendTo),
            {.number = Control::MassUpdate, .use = "?MASSUPDATE", .kind = ControlKind::Button, .text = " Update"},
        },
    };
    return decl;
}

platform::BrowseSetup browseSongListSetup()
{
    using platform::Locator;
    using platform::ThumbStep;
    const platform::TableDef &table = tableDef(Table::Songlist);
    platform::BrowseSetup setup = standardBrowseSetup<Control>();
    setup.fields = listFields(kListColumns, {"Son:ID"});
    // The order added last belongs to tab 1: the browse opens by title.
    setup.orders = {
        {table.key(u"Son:GenreSort"), Locator::Kind::Incremental, ThumbStep::Kind::String},
        {table.key(u"Son:SongSort"), Locator::Kind::Incremental, ThumbStep::Kind::String},
    };
    return setup;
}

QuickFilterSetup browseSongListFilter()
{
    // The filter lists columns 1 to 9, leaving out the tenth (Notes). twoTabs is true to match the
    // two sort tabs.
    return {.instance = 9,
            .statusControl = Control::FilterStatus,
            .prefixStrip = true,
            .twoTabs = true,
            .columns = {1, 2, 3, 4, 5, 6, 7, 8, 9}};
}

namespace {

// Songs marked for printing (Print exactly "Yes") show blue in every coloured column, also when
// selected; the notes never change colour.
class SongListBrowse : public ColouredRowsBrowse {
public:
    using ColouredRowsBrowse::ColouredRowsBrowse;

    // Print must equal "Yes" exactly, so "yes" or "Yes " stays uncoloured. A matching row gets
    // blue text on the default background, and blue on white when selected.
    void setQueueRecord(platform::QueueRow &row, const platform::Record &record) override
    {
        // This calls the BrowseManager version directly, bypassing any ColouredRowsBrowse
        // override, before recolouring.
        BrowseManager::setQueueRecord(row, record);
        if (record.value(m_print) == platform::Value(QStringLiteral("Yes")))
            colourRow(row, kBlue, kDefault, kBlue, kWhite);
    }

private:
    const platform::FieldId m_print = tableDef(Table::Songlist).field(u"Son:Print");
};

class BrowseSongListWindow : public ToolBrowseWindow {
public:
    BrowseSongListWindow()
        : ToolBrowseWindow(QStringLiteral("BrowseSongList"), browseSongListWindow(), browseSongListSetup(),
                           relate(Table::Songlist), helpAddress(), &UpdateSonglist, browseSongListFilter())
    {
        relate(Table::Songlist).setOpenRelated(true);
    }

    platform::Level init() override
    {
        // If the base init fails, its level is returned at once and the mass update is never
        // attached.
        if (const platform::Level level = ToolBrowseWindow::init(); level != platform::Level::Ok)
            return level;
        m_massUpdate.setLanguage(QStringLiteral("Default"));
        // This is attached only after the base init, since browse() is read here.
        m_massUpdate.attach(Control::List, browse());
        m_massUpdate.setId(QStringLiteral("BrowseSongList12"));
        // The path is relative to the current working directory.
        m_massUpdate.setIni(QStringLiteral(".\\massupdate.ini"));
        m_massUpdate.setSoftLook(true);
        // Records are committed in batches of 1000 per transaction.
        m_massUpdate.setRecordsPerTransaction(1000);
        // Both ID fields are kept out of the mass update's field choices.
        m_massUpdate.addExcludedField(QStringLiteral("Son:ID"));
        m_massUpdate.addExcludedField(QStringLiteral("Son:SonglistID"));
        // The icon name is the window's own icon name with "~" prepended.
        m_massUpdate.setIcon(QStringLiteral("~") + window()->windowIcon().name());
        return platform::Level::Ok;
    }

    platform::Level takeAccepted(int control) override
    {
        // The base handles every accepted control first, and its level is returned even when the
        // mass update window is opened.
        const platform::Level level = ToolBrowseWindow::takeAccepted(control);
        if (control == Control::MassUpdate)
            m_massUpdate.openUpdateWindow();
        return level;
    }

protected:
    std::unique_ptr<platform::BrowseManager> makeBrowseManager() override
    {
        return std::make_unique<SongListBrowse>(*this, Control::List, view(), primary());
    }

private:
    // This lives as long as the window, and is set up only in init.
    MassUpdateClass m_massUpdate;
};

} // namespace

void BrowseSongList()
{
    // The window's constructor supplies every part, so no arguments are passed.
    runProcedureWindow<BrowseSongListWindow>();
}

} // namespace gig::system
