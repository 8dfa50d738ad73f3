/*
 * Builds the form for one engagement in the Gigdates table and keeps three derived amounts in step
 * with their inputs. The venue drop list copies the venue's miles into MilesDriven. compute()
 * derives the ending mileage, the mileage expense and the net revenue from the record's current
 * values. takeAccepted computes the accepted control before the base handling, and computeFields
 * computes all three, in order. A result that its field cannot hold raises the range message and
 * stops the acceptance.
 */
#include "maintenance/updategigdates.h"

#include "dictionary/dictionary.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/core/decimal.h"
#include "platform/errors/error_manager.h"
#include "platform/ui/form_window.h"

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Decimal;
using platform::FieldId;
using platform::Level;

namespace Control {
// Numbers start at 1 in the order of the names. The window table and the setup refer to controls
// only by these names.
enum : int {
    Sheet = 1, GeneralTab, DatePrompt, Date, VenuePrompt, Venue, StatusPrompt, Status,
    BeginningMileagePrompt, BeginningMileage, MilesDrivenPrompt, MilesDriven, EndingMileagePrompt,
    EndingMileage, RevenuePrompt, Revenue, RentPrompt, Rent, MiscPrompt, Misc, MileagePrompt, Mileage,
    LodgingPrompt, Lodging, CommissionPrompt, Commission, MealsPrompt, Meals, NetRevenuePrompt,
    NetRevenue, Calendar, Ok, Cancel,
};
}

constexpr int kTab = Control::GeneralTab;

// Built once and shared by every window of this form. Only the calendar button has an explicit
// position: row 0, column 2, beside the date.
const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Add/Edit Gigdates",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Control::DatePrompt, .use = "?GIG:DATE:PROMPT", .kind = ControlKind::Prompt, .text = "Date:",
             .parent = kTab},
            {.number = Control::Date, .use = "?GIG:DATE", .kind = ControlKind::Entry, .field = "gig:Date",
             .parent = kTab},
            {.number = Control::VenuePrompt, .use = "?GIG:VENUE:PROMPT", .kind = ControlKind::Prompt, .text = "Venue:",
             .parent = kTab},
            {.number = Control::Venue, .use = "?GIG:VENUE:2", .kind = ControlKind::DropList, .field = "gig:Venue",
             .format = "160L(2)|M~Venue~L(0)@s40@", .parent = kTab},
            {.number = Control::StatusPrompt, .use = "?GIG:STATUS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Status:", .parent = kTab},
            {.number = Control::Status, .use = "?GIG:STATUS:2", .kind = ControlKind::DropList, .field = "gig:Status",
             .format = "80L(2)|M~Status~L(0)@s20@", .parent = kTab},
            {.number = Control::BeginningMileagePrompt, .use = "?GIG:BEGINNINGMILEAGE:PROMPT",
             .kind = ControlKind::Prompt, .text = "Beginning Mileage:", .parent = kTab},
            {.number = Control::BeginningMileage, .use = "?GIG:BEGINNINGMILEAGE", .kind = ControlKind::Entry,
             .field = "gig:BeginningMileage", .parent = kTab},
            {.number = Control::MilesDrivenPrompt, .use = "?GIG:MILESDRIVEN:PROMPT", .kind = ControlKind::Prompt,
             .text = "Miles Driven:", .parent = kTab},
            {.number = Control::MilesDriven, .use = "?GIG:MILESDRIVEN", .kind = ControlKind::Entry,
             .field = "gig:MilesDriven", .parent = kTab},
            {.number = Control::EndingMileagePrompt, .use = "?GIG:ENDINGMILEAGE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Ending Mileage:", .parent = kTab},
            {.number = Control::EndingMileage, .use = "?GIG:ENDINGMILEAGE", .kind = ControlKind::Entry,
             .field = "gig:EndingMileage", .parent = kTab},
            {.number = Control::RevenuePrompt, .use = "?GIG:REVENUE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Revenue:", .parent = kTab},
            {.number = Control::Revenue, .use = "?GIG:REVENUE", .kind = ControlKind::Entry, .field = "gig:Revenue",
             .parent = kTab},
            {.number = Control::RentPrompt, .use = "?GIG:RENT:PROMPT", .kind = ControlKind::Prompt, .text = "Rent:",
             .parent = kTab},
            {.number = Control::Rent, .use = "?GIG:RENT", .kind = ControlKind::Entry, .field = "gig:Rent",
             .parent = kTab},
            {.number = Control::MiscPrompt, .use = "?GIG:MISC:PROMPT", .kind = ControlKind::Prompt, .text = "Misc:",
             .parent = kTab},
            {.number = Control::Misc, .use = "?GIG:MISC", .kind = ControlKind::Entry, .field = "gig:Misc",
             .parent = kTab},
            {.number = Control::MileagePrompt, .use = "?GIG:MILEAGE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Mileage:", .parent = kTab},
            {.number = Control::Mileage, .use = "?GIG:MILEAGE", .kind = ControlKind::Entry, .field = "gig:Mileage",
             .parent = kTab},
            {.number = Control::LodgingPrompt, .use = "?GIG:LODGING:PROMPT", .kind = ControlKind::Prompt,
             .text = "Lodging:", .parent = kTab},
            {.number = Control::Lodging, .use = "?GIG:LODGING", .kind = ControlKind::Entry, .field = "gig:Lodging",
             .parent = kTab},
            {.number = Control::CommissionPrompt, .use = "?GIG:COMMISSION:PROMPT", .kind = ControlKind::Prompt,
             .text = "Commission:", .parent = kTab},
            {.number = Control::Commission, .use = "?GIG:COMMISSION", .kind = ControlKind::Entry,
             .field = "gig:Commission", .parent = kTab},
            {.number = Control::MealsPrompt, .use = "?GIG:MEALS:PROMPT", .kind = ControlKind::Prompt, .text = "Meals:",
             .parent = kTab},
            {.number = Control::Meals, .use = "?GIG:MEALS", .kind = ControlKind::Entry, .field = "gig:Meals",
             .parent = kTab},
            {.number = Control::NetRevenuePrompt, .use = "?GIG:NETREVENUE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Net Revenue:", .parent = kTab},
            {.number = Control::NetRevenue, .use = "?GIG:NETREVENUE", .kind = ControlKind::Entry,
             .field = "gig:NetRevenue", .parent = kTab},
            {.number = Control::Calendar, .use = "?CALENDAR", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = 0, .column = 2},
            {.number = Control::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK"},
            {.number = Control::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
        },
    };
    return decl;
}

platform::FormSetup formSetup()
{
    platform::FormSetup setup;
    setup.firstField = Control::DatePrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    setup.tipsFromFields = false; // the form shows no tips
    // The calendar button fills gig:Date through the Date entry.
    setup.calendars = {{Control::Calendar, "gig:Date", Control::Date}};
    return setup;
}

// The fields the computed entries read and write.
struct Computed {
    FieldId beginningMileage, milesDriven, endingMileage, revenue, rent, misc, mileage, lodging, meals, netRevenue;
};

// The ids are looked up once, by the lambda, the first time this is called. C++ runs that
// initialization of a function-local static only once, even if several threads call at the same
// time.
const Computed &computed()
{
    static const Computed fields = [] {
        const platform::TableDef &t = tableDef(Table::Gigdates);
        return Computed{t.field(u"gig:BeginningMileage"), t.field(u"gig:MilesDriven"), t.field(u"gig:EndingMileage"),
                        t.field(u"gig:Revenue"),          t.field(u"gig:Rent"),        t.field(u"gig:Misc"),
                        t.field(u"gig:Mileage"),          t.field(u"gig:Lodging"),     t.field(u"gig:Meals"),
                        t.field(u"gig:NetRevenue")};
    }();
    return fields;
}

class UpdategigdatesWindow : public StyledWindow<platform::FormWindow> {
public:
    explicit UpdategigdatesWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("Updategigdates"), windowDecl(), formSetup(), relate(Table::Gigdates),
                       {&relate(Table::StatusCh), &relate(Table::Venue), &relate(Table::Gigdates)}, history)
    {
        // Picking a venue also fills MilesDriven from VEN:MILES. The ending mileage and the
        // mileage expense computed from it then start from that venue's distance.
        addDropList({Control::Venue, -1, "", "VEN:VENUE", {{"VEN:VENUE", "gig:Venue"}, {"VEN:MILES", "gig:MilesDriven"}}},
                    relate(Table::Venue));
        addDropList({Control::Status, -1, "", "STA:STATUS", {{"STA:STATUS", "gig:Status"}}}, relate(Table::StatusCh));
        // Looks up the field ids while the window is being built rather than on the first
        // acceptance; the result itself is not needed here.
        computed();
    }

    // The computed entries take their value when they are accepted, before the form's own
    // handling; OK's accept-all pass computes them once more just before the record is written.
    Level takeAccepted(int control) override
    {
        // compute returns true for every control it does not derive, so those go straight to the
        // base handling.
        if (!compute(control))
            return Level::Notify;
        // This calls FormWindow's version by name, so any StyledWindow override of takeAccepted is
        // not run for this form.
        return FormWindow::takeAccepted(control);
    }

protected:
    void computeFields() override
    {
        // The order matters: the net revenue reads the mileage expense, so Mileage must be stored
        // before NetRevenue. The loop stops at the first failure, and the fields after it keep
        // their old values.
        for (const int control : {Control::EndingMileage, Control::Mileage, Control::NetRevenue}) {
            if (!compute(control))
                return;
        }
    }

private:
    // The value of a computed entry; false when its field cannot hold it.
    bool compute(int control)
    {
        const Computed &f = computed();
        switch (control) {
        case Control::EndingMileage:
            // Example: beginning mileage 12000 plus 85 miles driven gives an ending mileage of
            // 12085.
            return store(f.endingMileage, amount(f.beginningMileage) + amount(f.milesDriven));
        case Control::Mileage:
            // The mileage expense is the miles driven times the fixed rate Decimal::fromScaled(5,
            // 2).
            return store(f.mileage, amount(f.milesDriven) * Decimal::fromScaled(5, 2));
        case Control::NetRevenue: {
            // The commission is not a cost of the engagement.
            const Decimal costs = amount(f.rent) + amount(f.misc) + amount(f.mileage) + amount(f.lodging)
                                  + amount(f.meals);
            return store(f.netRevenue, amount(f.revenue) - costs);
        }
        default:
            // Controls that are not computed always pass.
            return true;
        }
    }

    // Reads the field's current value in the record as a Decimal.
    Decimal amount(FieldId field) { return record().value(field).toDecimal(); }

    // A result that the field cannot hold is refused with the range message, instead of the
    // field silently keeping its old value.
    bool store(FieldId field, const Decimal &value)
    {
        // set reports false when the field cannot hold the value.
        if (record().set(field, value))
            return true;
        const platform::FieldDef &def = field.def();
        // The message names the field by its dictionary description and gives the range text from
        // valueRange.
        platform::appErrors().raise(platform::Message::ValueOutOfRange,
                                    {.field = def.description, .message = platform::valueRange(def)});
        return false;
    }
};

} // namespace

void Updategigdates()
{
    runFormProcedure<UpdategigdatesWindow>();
}

} // namespace gig::system
