#include "maintenance/updatecustomer.h"

#include "dictionary/dictionary.h"
#include "maintenance/browsezips.h"
#include "maintenance/form_history.h"
#include "maintenance/run_procedure.h"
#include "maintenance/styled_window.h"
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
enum : int {
    Sheet = 1, GeneralTab, OrderNumberPrompt, OrderNumber, FirstNamePrompt, FirstName, LastNamePrompt, LastName,
    MailingAddressPrompt, MailingAddress, Address2Prompt, Address2, CityPrompt, City, StatePrompt, State,
    ZipPrompt, Zip, EmailAddressPrompt, EmailAddress, PhonePrompt, Phone, PurchaseDatePrompt, PurchaseDate,
    Paid, Mailed, ItemsPurchasedPrompt, ItemsPurchased, QuanityPrompt, Quanity, AmountPaidPrompt, AmountPaid,
    Refunded, RefundAmountPrompt, RefundAmount, RefundDatePrompt, RefundDate, Calendar, Calendar2, Ok, Cancel,
};
}

constexpr int kTab = Control::GeneralTab;

const platform::WindowDecl &windowDecl()
{
    using platform::ControlDecl;
    const auto prompt = [](int number, const char *use, const char *text) {
        return ControlDecl{.number = number, .use = use, .kind = ControlKind::Prompt, .text = text, .parent = kTab};
    };
    const auto entry = [](int number, const char *use, const char *field, const char *picture, const char *tip) {
        return ControlDecl{.number = number, .use = use, .kind = ControlKind::Entry, .field = field,
                           .picture = picture, .tip = tip, .parent = kTab};
    };
    // A check box has a row of its own, under the entries.
    const auto check = [](int number, const char *use, const char *field, const char *text, const char *tip,
                          int row) {
        return ControlDecl{.number = number, .use = use, .kind = ControlKind::Check, .text = text, .field = field,
                           .tip = tip, .parent = kTab, .row = row, .column = 1};
    };
    static const platform::WindowDecl decl{
        "Add/Edit Customer Sales",
        {
            {.number = Control::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = kTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            prompt(Control::OrderNumberPrompt, "?CUS3:ORDERNUMBER:PROMPT", "Order Number:"),
            entry(Control::OrderNumber, "?CUS3:ORDERNUMBER", "Cus3:OrderNumber", "@s20", "Order Number"),
            prompt(Control::FirstNamePrompt, "?CUS3:FIRSTNAME:PROMPT", "First Name:"),
            entry(Control::FirstName, "?CUS3:FIRSTNAME", "Cus3:FirstName", "@s20", "First Name"),
            prompt(Control::LastNamePrompt, "?CUS3:LASTNAME:PROMPT", "Last Name:"),
            entry(Control::LastName, "?CUS3:LASTNAME", "Cus3:LastName", "@s40", "Last Name"),
            prompt(Control::MailingAddressPrompt, "?CUS3:MAILINGADDRESS:PROMPT", "Mailing Address:"),
            entry(Control::MailingAddress, "?CUS3:MAILINGADDRESS", "Cus3:MailingAddress", "@s60", "Mailing Address"),
            prompt(Control::Address2Prompt, "?CUS3:ADDRESS2:PROMPT", "Address 2:"),
            entry(Control::Address2, "?CUS3:ADDRESS2", "Cus3:Address2", "@s60", "Address 2"),
            prompt(Control::CityPrompt, "?CUS3:CITY:PROMPT", "City:"),
            entry(Control::City, "?CUS3:CITY", "Cus3:City", "@s20", "City"),
            prompt(Control::StatePrompt, "?CUS3:STATE:PROMPT", "State:"),
            entry(Control::State, "?CUS3:STATE", "Cus3:State", "@s2", "State"),
            prompt(Control::ZipPrompt, "?CUS3:ZIP:PROMPT:2", "Zip:"),
            entry(Control::Zip, "?CUS3:ZIP:2", "Cus3:Zip", "@s20", "Zip"),
            prompt(Control::EmailAddressPrompt, "?CUS3:EMAILADDRESS:PROMPT", "Email Address:"),
            entry(Control::EmailAddress, "?CUS3:EMAILADDRESS", "Cus3:EmailAddress", "@s60", "Email Address"),
            prompt(Control::PhonePrompt, "?CUS3:PHONE:PROMPT", "Phone:"),
            entry(Control::Phone, "?CUS3:PHONE", "Cus3:Phone", "@s20", "Contact Phone"),
            prompt(Control::PurchaseDatePrompt, "?CUS3:PURCHASEDATE:PROMPT", "Purchase Date:"),
            entry(Control::PurchaseDate, "?CUS3:PURCHASEDATE", "Cus3:PurchaseDate", "@d17", "Purchase Date"),
            check(Control::Paid, "?CUS3:PAID", "Cus3:Paid", "Paid:", "Has this been Paid", 11),
            check(Control::Mailed, "?CUS3:MAILED", "Cus3:Mailed", "Mailed:", "Has Item been Mailed", 12),
            prompt(Control::ItemsPurchasedPrompt, "?CUS3:ITEMSPURCHASED:PROMPT", "Items:"),
            {.number = Control::ItemsPurchased, .use = "?CUS3:ITEMSPURCHASED", .kind = ControlKind::Text,
             .field = "Cus3:ItemsPurchased", .tip = "Items Purchased", .parent = kTab},
            prompt(Control::QuanityPrompt, "?CUS3:QUANITY:PROMPT", "Quanity:"),
            entry(Control::Quanity, "?CUS3:QUANITY", "Cus3:Quanity", "@n4.0", "Quanity Ordered"),
            prompt(Control::AmountPaidPrompt, "?CUS3:AMOUNTPAID:PROMPT", "Amount Paid:"),
            entry(Control::AmountPaid, "?CUS3:AMOUNTPAID", "Cus3:AmountPaid", "@n$-10.2", "Amount Paid"),
            check(Control::Refunded, "?CUS3:REFUNDED", "Cus3:Refunded", "Refunded:", "Has this been Refunded", 16),
            prompt(Control::RefundAmountPrompt, "?CUS3:REFUNDAMOUNT:PROMPT", "Refund Amount:"),
            entry(Control::RefundAmount, "?CUS3:REFUNDAMOUNT", "Cus3:RefundAmount", "@n$-10.2", "Amount Refunded"),
            prompt(Control::RefundDatePrompt, "?CUS3:REFUNDDATE:PROMPT", "Refund Date:"),
            entry(Control::RefundDate, "?CUS3:REFUNDDATE", "Cus3:RefundDate", "@d17", "Date Refunded"),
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
    setup.firstField = Control::OrderNumberPrompt;
    setup.ok = Control::Ok;
    setup.cancel = Control::Cancel;
    setup.history = historyFields(windowDecl(), tableDef(Table::Customer));
    setup.calendars = {{Control::Calendar, "Cus3:PurchaseDate", Control::PurchaseDate},
                       {Control::Calendar2, "Cus3:RefundDate", Control::RefundDate}};
    return setup;
}

class UpdateCustomerWindow : public StyledWindow<platform::FormWindow> {
public:
    explicit UpdateCustomerWindow(std::optional<platform::Record> &history)
        : StyledWindow(QStringLiteral("UpdateCustomer"), windowDecl(), formSetup(), relate(Table::Customer),
                       {&relate(Table::Customer), &relate(Table::Zips)}, history)
    {
    }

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
        platform::Record &sale = record();
        if (sale.value(u"Cus3:Zip").toString().trimmed().isEmpty()) {
            display();
            return Level::Ok;
        }
        platform::FileManager &zips = access(Table::Zips);
        zips.buffer().set(u"ZIP:ZIPCODE", sale.value(u"Cus3:Zip"));
        if (zips.fetch(tableDef(Table::Zips).key(u"ZIP:ByZipcode")) != Level::Ok) {
            if (chooseZip() != platform::RequestCompleted) {
                sale.set(u"Cus3:City", QString());
                sale.set(u"Cus3:State", QString());
                // The cleared fields are shown, so that what the form shows is what it would write.
                display();
                select(Control::Zip);
                return Level::Notify;
            }
            sale.set(u"Cus3:Zip", zips.buffer().value(u"ZIP:ZIPCODE"));
        }
        sale.set(u"Cus3:City", zips.buffer().value(u"ZIP:CITY"));
        sale.set(u"Cus3:State", zips.buffer().value(u"ZIP:STATE"));
        display();
        return Level::Ok;
    }

    // The zip-code browse as a lookup, on this thread, starting at the typed code.
    int chooseZip()
    {
        if (request() == platform::ViewRecord)
            return platform::RequestCancelled;
        platform::pendingRequest() = platform::SelectRecord;
        BrowseZIPS();
        return platform::lastResponse();
    }
};

} // namespace

void UpdateCustomer()
{
    runFormProcedure<UpdateCustomerWindow>();
}

} // namespace gig::system
