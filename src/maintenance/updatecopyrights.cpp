#include "maintenance/updatecopyrights.h"

#include "dictionary/dictionary.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/ui/form_window.h"

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
// Numbers count up from Sheet = 1 in declaration order, so Cancel ends at 52. Inserting a name in
// the middle renumbers every control after it. This file never writes the numbers out, so
// everything here follows by name.
enum : int {
    Sheet = 1, GeneralTab, Cover, ReleaseIdPrompt, ReleaseId, ArtistPrompt, Artist, OriginalArtistPrompt,
    OriginalArtist, AlbumPrompt, Album, FormatPrompt, Format, ApplicationDatePrompt, ApplicationDate,
    LicenseePrompt, Licensee, LicenseIdPrompt, LicenseId, Idblm, SealNumberPrompt, SealNumber, SongPrompt, Song,
    PublisherPrompt, Publisher, StatusPrompt, LicenseFromPrompt, Status, DistributedByPrompt, DistributedBy,
    LicenseFrom, LicenseDatePrompt, LicenseDate, Published, DatePublishedPrompt, DatePublished, Soundcloud,
    SoundcloudDatePrompt, SoundcloudDate, Youtube, YoutubeDatePrompt, YoutubeDate, Calendar, Calendar2, Calendar3,
    Calendar4, Calendar5, NotesPrompt, Notes, Ok, Cancel,
};
}

// Every control except the sheet, this tab and the OK and Cancel buttons gives this tab as its
// parent, so they all sit on the one General page.
constexpr int kTab = Control::GeneralTab;

// Rows of the tab's grid where the controls do not simply follow their prompts: the check boxes
// carry their own captions, the status prompt stands apart from its list, and each calendar
// button sits beside its date.
enum Row : int {
    // After StatusRow = 13 the enumerators count on by one: DistributedByRow is 14, LicenseFromRow
    // 15, LicenseDateRow 16, and so on up to YoutubeDateRow = 22. Moving any of these rows means
    // shifting every name after it.
    CoverRow = 0, ApplicationDateRow = 6, IdblmRow = 9, StatusRow = 13, DistributedByRow, LicenseFromRow,
    LicenseDateRow, PublishedRow, DatePublishedRow, SoundcloudRow, SoundcloudDateRow, YoutubeRow, YoutubeDateRow,
};
// As the declaration uses them, column 0 holds the placed prompts, column 1 the values and check
// boxes, and column 2 the calendar buttons.
constexpr int kValueColumn = 1;
constexpr int kCalendarColumn = 2;

// Built once, on the first call, as a function-local static. The returned reference therefore
// stays valid for the rest of the program, and every window of this kind shares one declaration.
const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Add/Edit Copyrights",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Control::Cover, .use = "?COP:COVER", .kind = ControlKind::Check, .text = "Cover:",
             .field = "cop:Cover", .parent = kTab, .row = CoverRow, .column = kValueColumn},
            {.number = Control::ReleaseIdPrompt, .use = "?COP:RELEASEID:PROMPT", .kind = ControlKind::Prompt,
             .text = "Release ID:", .parent = kTab},
            {.number = Control::ReleaseId, .use = "?COP:RELEASEID", .kind = ControlKind::Entry,
             .field = "cop:ReleaseID", .parent = kTab},
            {.number = Control::ArtistPrompt, .use = "?COP:ARTIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "Artist:", .parent = kTab},
            {.number = Control::Artist, .use = "?COP:ARTIST:2", .kind = ControlKind::DropList, .field = "cop:Artist",
             .format = "80L(2)|M~Vocalist~L(0)@s20@", .tip = "Who performs the song", .parent = kTab},
            {.number = Control::OriginalArtistPrompt, .use = "?COP:ORIGINALARTIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "Original Artist:", .parent = kTab},
            {.number = Control::OriginalArtist, .use = "?COP:ORIGINALARTIST", .kind = ControlKind::Entry,
             .field = "cop:OriginalArtist", .parent = kTab},
            {.number = Control::AlbumPrompt, .use = "?COP:TITLE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Album Name:", .parent = kTab},
            {.number = Control::Album, .use = "?COP:TITLE:2", .kind = ControlKind::DropList, .field = "cop:Title",
             .format = "120L(2)|M~Album Name~L(0)@s30@", .parent = kTab},
            {.number = Control::FormatPrompt, .use = "?COP:FORMAT:PROMPT", .kind = ControlKind::Prompt,
             .text = "Format:", .parent = kTab},
            {.number = Control::Format, .use = "?COP:FORMAT", .kind = ControlKind::Entry, .field = "cop:Format",
             .parent = kTab},
            {.number = Control::ApplicationDatePrompt, .use = "?COP:APPLICATIONDATE:PROMPT",
             .kind = ControlKind::Prompt, .text = "Application Date:", .parent = kTab},
            {.number = Control::ApplicationDate, .use = "?COP:APPLICATIONDATE", .kind = ControlKind::Entry,
             .field = "cop:ApplicationDate", .parent = kTab},
            {.number = Control::LicenseePrompt, .use = "?COP:LICENSEE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Licensee:", .parent = kTab},
            {.number = Control::Licensee, .use = "?COP:LICENSEE", .kind = ControlKind::Entry, .field = "cop:Licensee",
             .parent = kTab},
            {.number = Control::LicenseIdPrompt, .use = "?COP:LICENSEID:PROMPT", .kind = ControlKind::Prompt,
             .text = "License ID:", .parent = kTab},
            {.number = Control::LicenseId, .use = "?COP:LICENSEID", .kind = ControlKind::Entry,
             .field = "cop:LicenseID", .parent = kTab},
            {.number = Control::Idblm, .use = "?COP:IDBLM", .kind = ControlKind::Check, .text = "IDBLM:",
             .field = "cop:IDBLM", .parent = kTab, .row = IdblmRow, .column = kValueColumn},
            {.number = Control::SealNumberPrompt, .use = "?COP:SEALNUMBER:PROMPT", .kind = ControlKind::Prompt,
             .text = "Seal Number:", .parent = kTab},
            {.number = Control::SealNumber, .use = "?COP:SEALNUMBER", .kind = ControlKind::Entry,
             .field = "cop:SealNumber", .parent = kTab},
            {.number = Control::SongPrompt, .use = "?COP:SONG:PROMPT", .kind = ControlKind::Prompt, .text = "Title:",
             .parent = kTab},
            {.number = Control::Song, .use = "?COP:SONG", .kind = ControlKind::Entry, .field = "cop:Song",
             .parent = kTab},
            {.number = Control::PublisherPrompt, .use = "?COP:PUBLISHER:PROMPT", .kind = ControlKind::Prompt,
             .text = "Publisher:", .parent = kTab},
            {.number = Control::Publisher, .use = "?COP:PUBLISHER", .kind = ControlKind::Entry,
             .field = "cop:Publisher", .parent = kTab},
            {.number = Control::StatusPrompt, .use = "?COP:STATUS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Status:", .parent = kTab, .row = StatusRow, .column = 0},
            {.number = Control::LicenseFromPrompt, .use = "?COP:LICENSEFROM:PROMPT", .kind = ControlKind::Prompt,
             .text = "License From:", .parent = kTab, .row = LicenseFromRow, .column = 0},
            {.number = Control::Status, .use = "?COP:STATUS", .kind = ControlKind::DropList, .field = "cop:Status",
             .format = "80L(2)|M~Status~L(0)@s20@", .parent = kTab, .row = StatusRow, .column = kValueColumn},
            {.number = Control::DistributedByPrompt, .use = "?COP:DISTRIBUTEDBY:PROMPT", .kind = ControlKind::Prompt,
             .text = "Distributed By:", .parent = kTab, .row = DistributedByRow, .column = 0},
            {.number = Control::DistributedBy, .use = "?COP:DISTRIBUTEDBY:2", .kind = ControlKind::DropList,
             .field = "cop:DistributedBy", .format = "80L(2)|M~Distributed By~L(0)@s20@", .parent = kTab},
            {.number = Control::LicenseFrom, .use = "?COP:LICENSEFROM", .kind = ControlKind::Entry,
             .field = "cop:LicenseFrom", .parent = kTab, .row = LicenseFromRow, .column = kValueColumn},
            {.number = Control::LicenseDatePrompt, .use = "?COP:LICENSEDATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "License Date:", .parent = kTab},
            {.number = Control::LicenseDate, .use = "?COP:LICENSEDATE", .kind = ControlKind::Entry,
             .field = "cop:LicenseDate", .parent = kTab},
            {.number = Control::Published, .use = "?COP:PUBLISHED", .kind = ControlKind::Check, .text = "Published:",
             .field = "cop:Published", .message = "Has This Song Been Published to Routenote", .parent = kTab,
             .row = PublishedRow, .column = kValueColumn},
            {.number = Control::DatePublishedPrompt, .use = "?COP:DATEPUBLISHED:PROMPT", .kind = ControlKind::Prompt,
             .text = "Date Published:", .parent = kTab},
            {.number = Control::DatePublished, .use = "?COP:DATEPUBLISHED", .kind = ControlKind::Entry,
             .field = "cop:DatePublished", .parent = kTab},
            {.number = Control::Soundcloud, .use = "?COP:SOUNDCLOUD", .kind = ControlKind::Check, .text = "Soundcloud:",
             .field = "cop:Soundcloud", .parent = kTab, .row = SoundcloudRow, .column = kValueColumn},
            {.number = Control::SoundcloudDatePrompt, .use = "?COP:SOUNDCLOUDDATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Soundcloud Date:", .parent = kTab},
            {.number = Control::SoundcloudDate, .use = "?COP:SOUNDCLOUDDATE", .kind = ControlKind::Entry,
             .field = "cop:SoundcloudDate", .parent = kTab},
            {.number = Control::Youtube, .use = "?COP:YOUTUBE", .kind = ControlKind::Check, .text = "Youtube:",
             .field = "cop:Youtube", .parent = kTab, .row = YoutubeRow, .column = kValueColumn},
            {.number = Control::YoutubeDatePrompt, .use = "?COP:YOUTUBEDATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Youtube Date:", .parent = kTab},
            {.number = Control::YoutubeDate, .use = "?COP:YOUTUBEDATE", .kind = ControlKind::Entry,
             .field = "cop:YoutubeDate", .parent = kTab},
            {.number = Control::Calendar, .use = "?CALENDAR", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = ApplicationDateRow, .column = kCalendarColumn},
            {.number = Control::Calendar2, .use = "?CALENDAR:2", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = LicenseDateRow, .column = kCalendarColumn},
            {.number = Control::Calendar3, .use = "?CALENDAR:3", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = DatePublishedRow, .column = kCalendarColumn},
            {.number = Control::Calendar4, .use = "?CALENDAR:4", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = SoundcloudDateRow, .column = kCalendarColumn},
            {.number = Control::Calendar5, .use = "?CALENDAR:5", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = YoutubeDateRow, .column = kCalendarColumn},
            {.number = Control::NotesPrompt, .use = "?COP:NOTES:PROMPT", .kind = ControlKind::Prompt, .text = "Notes:",
             .parent = kTab},
            {.number = Control::Notes, .use = "?COP:NOTES", .kind = ControlKind::Text, .field = "cop:Notes",
             .parent = kTab},
            {.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK",
             .tip = "Accept data and close the window"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel",
             .tip = "Cancel operation"},
        },
    };
    return decl;
}

// Returned by value, so each window gets its own setup, unlike the shared declaration.
platform::FormSetup formSetup()
{
    platform::FormSetup setup;
    // Focus starts on the Cover check box, the first control after the tab.
    setup.firstField = Control::Cover;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    // Every field the form shows, as (control, field number of copyrights).
    setup.calendars = {{Control::Calendar, "cop:ApplicationDate", Control::ApplicationDate},
                       {Control::Calendar2, "cop:LicenseDate", Control::LicenseDate},
                       {Control::Calendar3, "cop:DatePublished", Control::DatePublished},
                       {Control::Calendar4, "cop:SoundcloudDate", Control::SoundcloudDate},
                       {Control::Calendar5, "cop:YoutubeDate", Control::YoutubeDate}};
    return setup;
}

// Adds nothing to the generic form but its tables and its drop lists. The history record is passed
// by reference straight through to StyledWindow.
class UpdatecopyrightsWindow : public StyledWindow<platform::FormWindow> {
public:
    explicit UpdatecopyrightsWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("Updatecopyrights"), windowDecl(), formSetup(), relate(Table::Copyrights),
                       {&relate(Table::Albums), &relate(Table::CopyStat), &relate(Table::Distrib),
                        &relate(Table::VocalistCho), &relate(Table::Copyrights)},
                       history)
    {
        // Each drop list pairs a field of the table passed after it with the record field named
        // beside it: a vocalist feeds cop:Artist, an album name cop:Title, a status cop:Status and
        // a distributor cop:DistributedBy.
        addDropList({Control::Artist, -1, "", "VOC:VOCALIST", {{"VOC:VOCALIST", "cop:Artist"}}},
                    relate(Table::VocalistCho));
        addDropList({Control::Album, -1, "", "Alb:AlbumName", {{"Alb:AlbumName", "cop:Title"}}}, relate(Table::Albums));
        addDropList({Control::Status, -1, "", "COP1:STATUS", {{"COP1:STATUS", "cop:Status"}}}, relate(Table::CopyStat));
        addDropList({Control::DistributedBy, -1, "", "DIS:DISTRIBUTEDBY", {{"DIS:DISTRIBUTEDBY", "cop:DistributedBy"}}},
                    relate(Table::Distrib));
    }
};

} // namespace

// All of the form's behaviour lives in the window class; runFormProcedure is given only its type.
void Updatecopyrights()
{
    runFormProcedure<UpdatecopyrightsWindow>();
}

} // namespace gig::system
