/*
 * Declares the customer sales form and adds a zip-code look-up to it. windowDecl and formSetup
 * describe one General tab, its OK and Cancel buttons, and two calendars, in the same way as the
 * other forms. The window overrides takeAccepted so that, once the zip entry is accepted,
 * lookUpZip reads ZIPS by key. If that fetch fails, chooseZip opens the zip-code browse as a
 * selector. The city and the state are then copied from the ZIPS buffer into the sale, or cleared
 * when nothing is chosen.
 */
#include "maintenance/updatecustomer.h"

#include "dictionary/dictionary.h"
#include "maintenance/browsezips.h"
#include "maintenance/run_procedure.h"
#include "common/styled_window.h"
#include "platform/threads/handover.h"
#include "platform/ui/form_window.h"
#include "platform/ui/request_code.h"
#include "platform/ui/response_code.h"

#include <optional>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

namespace Control {
// Counted from Sheet = 1, so Zip, the control takeAccepted watches, is 18, and Cancel is 41.
enum : int {
    Sheet = 1, GeneralTab, OrderNumberPrompt, OrderNumber, FirstNamePrompt, FirstName, LastNamePrompt, LastName,
    MailingAddressPrompt, MailingAddress, Address2Prompt, Address2, CityPrompt, City, StatePrompt, State,
    ZipPrompt, Zip, EmailAddressPrompt, EmailAddress, PhonePrompt, Phone, PurchaseDatePrompt, PurchaseDate,
    Paid, Mailed, ItemsPurchasedPrompt, ItemsPurchased, QuanityPrompt, Quanity, AmountPaidPrompt, AmountPaid,
    Refunded, RefundAmountPrompt, RefundAmount, RefundDatePrompt, RefundDate, Calendar, Calendar2, Ok, Cancel,
};
}

// Every control except the sheet, this tab and the OK and Cancel buttons has this tab as its
// parent.
constexpr int kTab = Control::GeneralTab;

// Rows and columns here are bare numbers. The check boxes sit at rows 11, 12 and 16 in column 1,
// and the calendars at rows 10 and 18 in column 2, which formSetup ties to the purchase and refund
// dates.
const platform::WindowDecl &windowDecl()
{
    static const platform::WindowDecl decl{
        "Add/Edit Customer Sales",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Control::OrderNumberPrompt, .use = "?CUS3:ORDERNUMBER:PROMPT", .kind = ControlKind::Prompt,
             .text = "Order Number:", .parent = kTab},
            {.number = Control::OrderNumber, .use = "?CUS3:ORDERNUMBER", .kind = ControlKind::Entry,
             .field = "Cus3:OrderNumber", .parent = kTab},
            {.number = Control::FirstNamePrompt, .use = "?CUS3:FIRSTNAME:PROMPT", .kind = ControlKind::Prompt,
             .text = "First Name:", .parent = kTab},
            {.number = Control::FirstName, .use = "?CUS3:FIRSTNAME", .kind = ControlKind::Entry,
             .field = "Cus3:FirstName", .parent = kTab},
            {.number = Control::LastNamePrompt, .use = "?CUS3:LASTNAME:PROMPT", .kind = ControlKind::Prompt,
             .text = "Last Name:", .parent = kTab},
            {.number = Control::LastName, .use = "?CUS3:LASTNAME", .kind = ControlKind::Entry, .field = "Cus3:LastName",
             .parent = kTab},
            {.number = Control::MailingAddressPrompt, .use = "?CUS3:MAILINGADDRESS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Mailing Address:", .parent = kTab},
            {.number = Control::MailingAddress, .use = "?CUS3:MAILINGADDRESS", .kind = ControlKind::Entry,
             .field = "Cus3:MailingAddress", .parent = kTab},
            {.number = Control::Address2Prompt, .use = "?CUS3:ADDRESS2:PROMPT", .kind = ControlKind::Prompt,
             .text = "Address 2:", .parent = kTab},
            {.number = Control::Address2, .use = "?CUS3:ADDRESS2", .kind = ControlKind::Entry, .field = "Cus3:Address2",
             .parent = kTab},
            {.number = Control::CityPrompt, .use = "?CUS3:CITY:PROMPT", .kind = ControlKind::Prompt, .text = "City:",
             .parent = kTab},
            {.number = Control::City, .use = "?CUS3:CITY", .kind = ControlKind::Entry, .field = "Cus3:City",
             .parent = kTab},
            {.number = Control::StatePrompt, .use = "?CUS3:STATE:PROMPT", .kind = ControlKind::Prompt, .text = "State:",
             .parent = kTab},
            {.number = Control::State, .use = "?CUS3:STATE", .kind = ControlKind::Entry, .field = "Cus3:State",
             .parent = kTab},
            {.number = Control::ZipPrompt, .use = "?CUS3:ZIP:PROMPT:2", .kind = ControlKind::Prompt, .text = "Zip:",
             .parent = kTab},
            {.number = Control::Zip, .use = "?CUS3:ZIP:2", .kind = ControlKind::Entry, .field = "Cus3:Zip",
             .parent = kTab},
            {.number = Control::EmailAddressPrompt, .use = "?CUS3:EMAILADDRESS:PROMPT", .kind = ControlKind::Prompt,
             .text = "Email Address:", .parent = kTab},
            {.number = Control::EmailAddress, .use = "?CUS3:EMAILADDRESS", .kind = ControlKind::Entry,
             .field = "Cus3:EmailAddress", .parent = kTab},
            {.number = Control::PhonePrompt, .use = "?CUS3:PHONE:PROMPT", .kind = ControlKind::Prompt, .text = "Phone:",
             .parent = kTab},
            {.number = Control::Phone, .use = "?CUS3:PHONE", .kind = ControlKind::Entry, .field = "Cus3:Phone",
             .parent = kTab},
            {.number = Control::PurchaseDatePrompt, .use = "?CUS3:PURCHASEDATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Purchase Date:", .parent = kTab},
            {.number = Control::PurchaseDate, .use = "?CUS3:PURCHASEDATE", .kind = ControlKind::Entry,
             .field = "Cus3:PurchaseDate", .parent = kTab},
            {.number = Control::Paid, .use = "?CUS3:PAID", .kind = ControlKind::Check, .text = "Paid:",
             .field = "Cus3:Paid", .parent = kTab, .row = 11, .column = 1},
            {.number = Control::Mailed, .use = "?CUS3:MAILED", .kind = ControlKind::Check, .text = "Mailed:",
             .field = "Cus3:Mailed", .parent = kTab, .row = 12, .column = 1},
            {.number = Control::ItemsPurchasedPrompt, .use = "?CUS3:ITEMSPURCHASED:PROMPT", .kind = ControlKind::Prompt,
             .text = "Items:", .parent = kTab},
            {.number = Control::ItemsPurchased, .use = "?CUS3:ITEMSPURCHASED", .kind = ControlKind::Text,
             .field = "Cus3:ItemsPurchased", .parent = kTab},
            {.number = Control::QuanityPrompt, .use = "?CUS3:QUANITY:PROMPT", .kind = ControlKind::Prompt,
             .text = "Quanity:", .parent = kTab},
            {.number = Control::Quanity, .use = "?CUS3:QUANITY", .kind = ControlKind::Entry, .field = "Cus3:Quanity",
             .parent = kTab},
            {.number = Control::AmountPaidPrompt, .use = "?CUS3:AMOUNTPAID:PROMPT", .kind = ControlKind::Prompt,
             .text = "Amount Paid:", .parent = kTab},
            {.number = Control::AmountPaid, .use = "?CUS3:AMOUNTPAID", .kind = ControlKind::Entry,
             .field = "Cus3:AmountPaid", .parent = kTab},
            {.number = Control::Refunded, .use = "?CUS3:REFUNDED", .kind = ControlKind::Check, .text = "Refunded:",
             .field = "Cus3:Refunded", .parent = kTab, .row = 16, .column = 1},
            {.number = Control::RefundAmountPrompt, .use = "?CUS3:REFUNDAMOUNT:PROMPT", .kind = ControlKind::Prompt,
             .text = "Refund Amount:", .parent = kTab},
            {.number = Control::RefundAmount, .use = "?CUS3:REFUNDAMOUNT", .kind = ControlKind::Entry,
             .field = "Cus3:RefundAmount", .parent = kTab},
            {.number = Control::RefundDatePrompt, .use = "?CUS3:REFUNDDATE:PROMPT", .kind = ControlKind::Prompt,
             .text = "Refund Date:", .parent = kTab},
            {.number = Control::RefundDate, .use = "?CUS3:REFUNDDATE", .kind = ControlKind::Entry,
             .field = "Cus3:RefundDate", .parent = kTab},
            {.number = Control::Calendar, .use = "?CALENDAR", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = 10, .column = 2},
            {.number = Control::Calendar2, .use = "?CALENDAR:2", .kind = ControlKind::Button, .text = "...",
             .tip = "Select a Date", .parent = kTab, .row = 18, .column = 2},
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
    // Focus is set to the order number's prompt, the first control declared on the tab.
    setup.firstField = Control::OrderNumberPrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    // Each triple names a calendar button, the Customer date field it serves, and the entry
    // showing that field.
    setup.calendars = {{Control::Calendar, "Cus3:PurchaseDate", Control::PurchaseDate},
                       {Control::Calendar2, "Cus3:RefundDate", Control::RefundDate}};
    return setup;
}

// Besides its table list, this window changes the generic form only in what happens after the zip
// code is accepted.
class UpdateCustomerWindow : public StyledWindow<platform::FormWindow> {
public:
    // Zips sits in the table list because the zip look-up reads it; there are no drop lists.
    explicit UpdateCustomerWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("UpdateCustomer"), windowDecl(), formSetup(), relate(Table::Customer),
                       {&relate(Table::Customer), &relate(Table::Zips)}, history)
    {
    }

    // The base acceptance runs first for every control. Only a zip entry that the base accepted
    // with Ok goes on to the look-up, whose level then replaces the base result.
    Level takeAccepted(int control) override
    {
        const Level level = FormWindow::takeAccepted(control);
        if (level != Level::Ok || control != Control::Zip)
            return level;
        return lookUpZip();
    }

private:
    // Every accepted zip code that is not blank fills the city and the state from ZIPS, the
    // code as typed when ZIPS holds it, else the code chosen in the zip-code browse. Without a
    // choice the city and the state are blanked and the focus stays on the zip code, which also
    // stops OK's accept-all pass.
    Level lookUpZip()
    {
        // The look-up reads and writes the form's own record directly; each path ends with
        // display() so that the controls show the updated fields.
        platform::Record &sale = record();
        // A code made only of spaces counts as blank here, so it leaves the city and the state as
        // they were and triggers no look-up.
        if (sale.value(m_zip).toString().trimmed().isEmpty()) {
            display();
            return Level::Ok;
        }
        platform::FileManager &zips = access(Table::Zips);
        // The typed code is placed in the ZIPS buffer. It serves as the key value for the fetch
        // below and as the starting point for the browse if that fetch fails.
        zips.buffer().set(m_zipCode, sale.value(m_zip));
        // An exact match by the ByZipcode key fills the buffer and skips the browse. Any level
        // other than Ok, including a missing code, sends the user to choose one.
        if (zips.fetch(m_byZipcode) != Level::Ok) {
            // Any response other than RequestCompleted counts as no choice. Under ViewRecord,
            // chooseZip returns RequestCancelled without opening the browse, so an unknown code
            // also takes this path.
            if (chooseZip() != platform::RequestCompleted) {
                sale.set(m_city, QString());
                sale.set(m_state, QString());
                // The cleared fields are shown, so that what the form shows is what it would write.
                display();
                select(Control::Zip);
                // Notify, rather than Ok, tells the caller the zip was not settled.
                return Level::Notify;
            }
            // The chosen code replaces the typed one. This relies on the browse leaving its chosen
            // row in the ZIPS buffer, which is also where the city and the state are read from
            // next.
            sale.set(m_zip, zips.buffer().value(m_zipCode));
        }
        // Both the fetch path and the browse path arrive here with the wanted ZIPS row in the
        // buffer.
        sale.set(m_city, zips.buffer().value(m_zipCity));
        sale.set(m_state, zips.buffer().value(m_zipState));
        display();
        return Level::Ok;
    }

    // The zip-code browse as a lookup, on this thread, starting at the typed code.
    int chooseZip()
    {
        // A view-only form never opens the browse and reports a cancel instead.
        if (request() == platform::ViewRecord)
            return platform::RequestCancelled;
        // The pending request is set before the call so that BrowseZIPS runs as a record selector.
        // Its outcome is then read back through lastResponse rather than returned.
        platform::pendingRequest() = platform::SelectRecord;
        BrowseZIPS();
        return platform::lastResponse();
    }

    // What the zip-code look-up reads and fills, in the sale and in ZIPS.
    const platform::FieldId m_zip = tableDef(Table::Customer).field(u"Cus3:Zip");
    const platform::FieldId m_city = tableDef(Table::Customer).field(u"Cus3:City");
    const platform::FieldId m_state = tableDef(Table::Customer).field(u"Cus3:State");
    const platform::FieldId m_zipCode = tableDef(Table::Zips).field(u"ZIP:ZIPCODE");
    const platform::FieldId m_zipCity = tableDef(Table::Zips).field(u"ZIP:CITY");
    const platform::FieldId m_zipState = tableDef(Table::Zips).field(u"ZIP:STATE");
    // The key that the fetch in lookUpZip searches by, matching on ZIP:ZIPCODE as set into the
    // buffer.
    const int m_byZipcode = tableDef(Table::Zips).key(u"ZIP:ByZipcode");
};

} // namespace

// The window class holds all the behaviour, including the zip look-up; runFormProcedure is given
// only its type.
void UpdateCustomer()
{
    runFormProcedure<UpdateCustomerWindow>();
}

} // namespace gig::system
