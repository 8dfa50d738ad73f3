/*
 * Declares the custom song request form as data and runs it. windowDecl lists the controls of one
 * General tab with their Custom fields. formSetup names the first control, the OK and Cancel
 * buttons, and two calendar buttons with their dates. The window binds three drop lists to the
 * provider, song format and status tables. UpdateCustom only hands the window type to
 * runFormProcedure.
 */
#include "maintenance/updatecustom.h"

#include "dictionary/dictionary.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/ui/form_window.h"

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
// Counted from Sheet = 1, so Ok is 22 and Cancel 23; the rest of the file refers to them only by
// name.
enum : int {
    Sheet = 1, GeneralTab, SongTitlePrompt, SongTitle, ArtistPrompt, Artist, RequestFromPrompt, RequestFrom,
    DateRequestedPrompt, DateRequested, Received, ReceivedDatePrompt, ReceivedDate, CostPrompt, Cost, Calendar,
    Calendar2, SongFormatPrompt, SongFormat, StatusPrompt, Status, Ok, Cancel,
};
}

constexpr int kTab = Control::GeneralTab;

// Rows of the tab's grid where the controls do not simply follow their prompts: the check box
// carries its own caption, and each calendar button sits at the end of its date's row.
enum Row : int { DateRequestedRow = 3, ReceivedRow, ReceivedDateRow, CostRow, SongFormatRow };
// The Row enum above counts on from DateRequestedRow = 3, giving ReceivedRow 4, ReceivedDateRow 5,
// CostRow 6 and SongFormatRow 7. The calendars take rows 3 and 5 in column 2, the check box row 4
// in column 1, and the song format prompt row 7 in column 0.
constexpr int kValueColumn = 1;
constexpr int kCalendarColumn = 2;

// A function-local static built on the first call, so every window shares it and the reference
// stays valid.
const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Add/Edit Custom Song Requests",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Control::SongTitlePrompt, .use = "?CUS:SONGTITLE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Song Title:", .parent = kTab},
            {.number = Control::SongTitle, .use = "?CUS:SONGTITLE", .kind = ControlKind::Entry,
             .field = "Cus:SongTitle", .parent = kTab},
            {.number = Control::ArtistPrompt, .use = "?CUS:ARTIST:PROMPT", .kind = ControlKind::Prompt,
             .text = "Artist:", .parent = kTab},
            {.number = Control::Artist, .use = "?CUS:ARTIST", .kind = ControlKind::Entry, .field = "Cus:Artist",
             .parent = kTab},
            {.number = Control::RequestFromPrompt, .use = "?CUS:REQUESTFROM:PROMPT", .kind = ControlKind::Prompt,
             .text = "Request From:", .parent = kTab},
            {.number = Control::RequestFrom, .use = "?CUS:REQUESTFROM:2", .kind = ControlKind::DropList,
             .field = "Cus:RequestFrom", .format = "160L(2)|M~Provider~L(0)@s40@", .parent = kTab},
            {.number = Control::DateRequestedPrompt, .use = "?CUS:DATEREQUESTED:PROMPT", .kind = ControlKind::Prompt,
             .text = "Date Requested:", .parent = kTab},
            {.number = Control::DateRequested, .use = "?CUS:DATEREQUESTED", .kind = ControlKind::Entry,
             .field = "Cus:DateRequested", .parent = kTab},
            {.number = Control::Received, .use = "?CUS:RECEIVED", .kind = ControlKind::Check, .text = "Received:",
             .field = "Cus:Received", .parent = kTab, .row = ReceivedRow, .column = kValueColumn},
            {.number = Control::ReceivedDatePrompt, .use = "?CUS:RECEIVEDDATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Received Date:", .parent = kTab},
            {.number = Control::ReceivedDate, .use = "?CUS:RECEIVEDDATE", .kind = ControlKind::Entry,
             .field = "Cus:ReceivedDate", .parent = kTab},
            {.number = Control::CostPrompt, .use = "?CUS:COST:PROMPT", .kind = ControlKind::Prompt, .text = "Cost:",
             .parent = kTab},
            {.number = Control::Cost, .use = "?CUS:COST", .kind = ControlKind::Entry, .field = "Cus:Cost",
             .parent = kTab},
            {.number = Control::Calendar, .use = "?CALENDAR", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = DateRequestedRow, .column = kCalendarColumn},
            {.number = Control::Calendar2, .use = "?CALENDAR:2", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = ReceivedDateRow, .column = kCalendarColumn},
            {.number = Control::SongFormatPrompt, .use = "?CUS:SONGFORMAT:PROMPT", .kind = ControlKind::Prompt,
             .text = "Song Format:", .parent = kTab, .row = SongFormatRow, .column = 0},
            {.number = Control::SongFormat, .use = "?CUS:SONGFORMAT:2", .kind = ControlKind::DropList,
             .field = "Cus:SongFormat", .format = "80L(2)|M~Song Format~L(0)@s20@", .parent = kTab},
            {.number = Control::StatusPrompt, .use = "?CUS:STATUS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Status:", .parent = kTab},
            {.number = Control::Status, .use = "?CUS:STATUS", .kind = ControlKind::DropList, .field = "Cus:Status",
             .format = "80L(2)|M~Status~L(0)@s20@", .parent = kTab},
            {.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK",
             .tip = "Accept data and close the window"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel",
             .tip = "Cancel operation"},
        },
    };
    return decl;
}

platform::FormSetup formSetup()
{
    platform::FormSetup setup;
    // Focus is set to the song title's prompt, the first control declared on the tab.
    setup.firstField = Control::SongTitlePrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    // The nine fields of the form, as (control, field number of Custom).
    setup.calendars = {{Control::Calendar, "Cus:DateRequested", Control::DateRequested},
                       {Control::Calendar2, "Cus:ReceivedDate", Control::ReceivedDate}};
    return setup;
}

// Adds only its tables and drop lists to the generic form; the history record passes by reference
// to StyledWindow.
class UpdateCustomWindow : public StyledWindow<platform::FormWindow> {
public:
    // The table list holds the three lookup tables the drop lists read, plus Custom itself.
    explicit UpdateCustomWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("UpdateCustom"), windowDecl(), formSetup(), relate(Table::Custom),
                       {&relate(Table::CusForm), &relate(Table::CusStat), &relate(Table::Custom),
                        &relate(Table::Provider)},
                       history)
    {
        // Each drop list pairs a lookup field with the record field named beside it: a provider
        // feeds Cus:RequestFrom, a song format Cus:SongFormat, and a status Cus:Status.
        addDropList({Control::RequestFrom, -1, "", "RRO:PROVIDER", {{"RRO:PROVIDER", "Cus:RequestFrom"}}},
                    relate(Table::Provider));
        addDropList({Control::SongFormat, -1, "", "CUS2:SONGFORMAT", {{"CUS2:SONGFORMAT", "Cus:SongFormat"}}},
                    relate(Table::CusForm));
        addDropList({Control::Status, -1, "", "CUS1:STATUS", {{"CUS1:STATUS", "Cus:Status"}}}, relate(Table::CusStat));
    }
};

} // namespace

// The window class holds all the behaviour; runFormProcedure is given only its type.
void UpdateCustom()
{
    runFormProcedure<UpdateCustomWindow>();
}

} // namespace gig::system
