/*
 * Defines the zip-code maintenance form and runs it. A static declaration lays out a sheet with
 * one tab, holding a prompt and an entry for each of seven ZIP fields, plus OK, Cancel and Help
 * buttons. A setup names the first field and the OK and Cancel controls. A window class binds both
 * to the Zips relation, and UpdateZIPS hands that window type to runFormProcedure.
 */
#include "maintenance/updatezips.h"

#include "dictionary/dictionary.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/ui/form_window.h"

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;

namespace Control {
// Control numbers start at 1 and follow declaration order, so each entry's .number and the setup's
// references all come from this one list; inserting a value shifts every later number.
enum : int {
    Sheet = 1, GeneralTab, ZipcodePrompt, Zipcode, CityPrompt, City, StatePrompt, State, AreaCodePrompt, AreaCode,
    TimeZonePrompt, TimeZone, LongitudePrompt, Longitude, LatitudePrompt, Latitude, Ok, Cancel, Help,
};
}

// Every prompt and entry below names the tab as its parent, so the tab's number gets a short name
// here.
constexpr int kTab = Control::GeneralTab;

const platform::WindowDecl &windowDecl()
{
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the program's life and every window shares one declaration.
    static const platform::WindowDecl decl{
        "Form ZIPS",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Control::ZipcodePrompt, .use = "?ZIP:ZIPCODE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Zipcode:", .parent = kTab},
            {.number = Control::Zipcode, .use = "?ZIP:ZIPCODE", .kind = ControlKind::Entry, .field = "ZIP:ZIPCODE",
             .picture = "@s10", .parent = kTab},
            {.number = Control::CityPrompt, .use = "?ZIP:CITY:PROMPT", .kind = ControlKind::Prompt,
             .text = "City:", .parent = kTab},
            {.number = Control::City, .use = "?ZIP:CITY", .kind = ControlKind::Entry, .field = "ZIP:CITY",
             .picture = "@s80", .parent = kTab},
            {.number = Control::StatePrompt, .use = "?ZIP:STATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "State:", .parent = kTab},
            {.number = Control::State, .use = "?ZIP:STATE", .kind = ControlKind::Entry, .field = "ZIP:STATE",
             .picture = "@s2", .parent = kTab},
            {.number = Control::AreaCodePrompt, .use = "?ZIP:AREACODE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Area Code:", .parent = kTab},
            {.number = Control::AreaCode, .use = "?ZIP:AREACODE", .kind = ControlKind::Entry, .field = "ZIP:AREACODE",
             .picture = "@s20", .parent = kTab},
            {.number = Control::TimeZonePrompt, .use = "?ZIP:TIMEZONE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Time Zone:", .parent = kTab},
            {.number = Control::TimeZone, .use = "?ZIP:TIMEZONE", .kind = ControlKind::Entry, .field = "ZIP:TIMEZONE",
             .picture = "@s20", .parent = kTab},
            {.number = Control::LongitudePrompt, .use = "?ZIP:LONGITUDE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Longitude:", .parent = kTab},
            {.number = Control::Longitude, .use = "?ZIP:LONGITUDE", .kind = ControlKind::Entry,
             .field = "ZIP:LONGITUDE", .picture = "@n10.2", .parent = kTab},
            {.number = Control::LatitudePrompt, .use = "?ZIP:LATITUDE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Latitude:", .parent = kTab},
            {.number = Control::Latitude, .use = "?ZIP:LATITUDE", .kind = ControlKind::Entry, .field = "ZIP:LATITUDE",
             .picture = "@n10.2", .parent = kTab},
            {.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
            {.number = Control::Help, .use = "?HELP", .kind = ControlKind::Button, .text = "&Help",
             .tip = "See Help Window"},
        },
    };
    return decl;
}

// Returns a fresh FormSetup on each call; only the four members set below differ from their
// defaults.
platform::FormSetup formSetup()
{
    platform::FormSetup setup;
    // The first field is given as the zipcode prompt, the lowest-numbered control on the tab, not
    // as the entry itself.
    setup.firstField = Control::ZipcodePrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    setup.tipsFromFields = false; // the form shows no tips
    return setup;
}

// The form window over the Zips table: Zips is both the primary relation and the only relation in
// the list the window is given, and the caller's history record is passed through by reference.
class UpdateZIPSWindow : public StyledWindow<platform::FormWindow> {
public:
    explicit UpdateZIPSWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("UpdateZIPS"), windowDecl(), formSetup(), relate(Table::Zips),
                       {&relate(Table::Zips)}, history)
    {
    }
};

} // namespace

// runFormProcedure must supply the history record that the UpdateZIPSWindow constructor takes.
void UpdateZIPS()
{
    runFormProcedure<UpdateZIPSWindow>();
}

} // namespace gig::system
