#include "maintenance/browsechangedsongs.h"

#include "app/help_address.h"
#include "dictionary/dictionary.h"
#include "maintenance/coloured_rows_browse.h"
#include "maintenance/styled_window.h"
#include "maintenance/updatefixedsongs.h"
#include "platform/threads/handover.h"
#include "platform/ui/browse_window.h"

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
enum : int { List = 1, View, Insert, Change, Delete, Sheet, SongTab, Close, Help, FilterStatus, SendTo };
}

constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kWhite = 0xFFFFFF;

const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Changed/Fixed Songs",
        {
            {.number = Control::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = "80L(2)|M*~Title~@s40@80L(2)|M~Artist~@s40@31L(2)|M~Vocalist~@s20@"
                       "28C(2)|M~BPM~C(0)@N6.2@18C(2)|M~Key~C(2)@s3@32C(2)|M~New Key~@s3@"
                       "23R(5)|M*~Steps~C(0)@n-3.0@36R(2)|M*~PC~C(0)@s20@54R(2)|M*~Status~C(0)@s20@"
                       "43R(2)|M*~Approved~C(0)@d17@54R(5)|M*~Rec Status~C(0)@s20@"
                       "76R(5)|M*~Album Name~C(0)@s30@80L(2)|M~Notes~@s80@",
             .tip = "Browsing the FixedSongs file"},
            {.number = Control::View, .use = "?VIEW:2", .kind = ControlKind::Button, .text = "&View"},
            {.number = Control::Insert, .use = "?INSERT:3", .kind = ControlKind::Button, .text = "&Insert"},
            {.number = Control::Change, .use = "?CHANGE:3", .kind = ControlKind::Button, .text = "&Change"},
            {.number = Control::Delete, .use = "?DELETE:3", .kind = ControlKind::Button, .text = "&Delete"},
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Control::SongTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) Song List"},
            {.number = Control::Close, .use = "?CLOSE", .kind = ControlKind::Button, .text = "&Close"},
            {.number = Control::Help, .use = "?HELP", .kind = ControlKind::Button, .text = "&Help"},
            {.number = Control::FilterStatus, .use = "?XQFILTERSTRING", .kind = ControlKind::String},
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
    setup.fields = {"Fix:Title",       "Fix:Artist", "Fix:Vocalist",     "Fix:BPM",           "Fix:Key",
                    "Fix:NewKey",      "Fix:StepChanges",   "Fix:ProcessedOn", "Fix:Status",
                    "Fix:ApprovedDate", "Fix:RecordingStatus", "Fix:AlbumName", "Fix:Notes", "Fix:ID"};
    setup.orders = {{tableDef(Table::FixedSon).keyIndex(u"FIX:SONGSORT"), platform::Locator::Kind::Incremental,
                     platform::ThumbStep::Kind::String}};
    return setup;
}

// A song transposed down shows red on white in every coloured column, also when selected.
class ChangedSongsBrowse : public ColouredRowsBrowse {
public:
    using ColouredRowsBrowse::ColouredRowsBrowse;

    void setQueueRecord(platform::QueueRow &row, const platform::Record &record) override
    {
        BrowseManager::setQueueRecord(row, record);
        if (record.value(u"Fix:StepChanges").toDecimal().isNegative())
            colourRow(row, kRed, kWhite, kRed, kWhite);
    }
};

class BrowseChangedSongsWindow : public StyledWindow<platform::BrowseWindow> {
public:
    BrowseChangedSongsWindow()
        : StyledWindow(QStringLiteral("BrowseChangedSongs"), windowDecl(), browseSetup(), relate(Table::FixedSon),
                       {&relate(Table::FixedSon)}, helpAddress())
    {
        relate(Table::FixedSon).setOpenRelated(true);
    }

protected:
    std::unique_ptr<platform::BrowseManager> makeBrowseManager() override
    {
        return std::make_unique<ChangedSongsBrowse>(*this, Control::List, view(), primary());
    }
    void callProcedure(int) override { UpdateFixedSongs(); }
};

} // namespace

void BrowseChangedSongs()
{
    BrowseChangedSongsWindow window;
    platform::lastResponse() = std::uint8_t(window.run());
}

} // namespace gig::system
