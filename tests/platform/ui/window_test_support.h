/*
 * Shared fixtures for the window tests: two table definitions, the declaration and setup of an
 * Acts browse and an Add/Edit form, subclasses that hook row colouring, procedure calls and field
 * acceptance, and a gtest fixture. The browse's procedure 1 runs a callable, usually actsForm.
 * actsForm builds an ActsForm over the same Tables with the calling thread's history and stores
 * its result in lastResponse, so a test can drive browse to form on one logical thread. WindowTest
 * installs a recording presenter and the settings file, and clears the static list of accepted
 * controls before each test.
 */
#pragma once

#include "platform/data/file_manager.h"
#include "platform/data/relation_manager.h"
#include "platform/data/table_def.h"
#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/threads/per_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/browse_window.h"
#include "platform/ui/form_window.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/request_code.h"
#include "platform/ui/response_code.h"
#include "window_test_helpers.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace gig::platform::test {

using gig::test::child;
using gig::test::expectOnAccessibilityTree;
using gig::test::settle;
using gig::test::shownWindow;
using gig::test::threads;
using gig::test::yieldUntil;

// Engagement-like acts with a venue lookup: keys of each kind a browse pages through.
inline const TableDef &acts()
{
    // Built once by the lambda on first call. Being static, every caller shares one TableDef whose
    // address stays valid for the managers that keep it.
    static const TableDef table = [] {
        TableDef t;
        t.label = QStringLiteral("Acts");
        t.prefix = QStringLiteral("Act");
        t.fileName = QStringLiteral("ACTS");
        t.fields = {
            longField("Act:ID"),
            stringField("Act:Name", 20, "@s20", "Name of the act"),
            dateField("Act:Day", "@d17", "Day of the show"),
            decimalField("Act:Fee", 7, 2, "@n$10.2", "Fee agreed"),
            stringField("Act:Code", 6),
            stringField("Act:Town", 20),
            decimalField("Act:Miles", 7, 2),
            stringField("Act:Paid", 3),
        };
        t.keys = {
            {"Act:Primary", {"Act:ID"}, KeyKind::Primary, false, "Act:Primary"},
            {"Act:NameSort", {"Act:Name"}, KeyKind::Duplicates, false, "Name"},
            {"Act:DaySort", {"Act:Day"}, KeyKind::Duplicates, false, "Day"},
            {"Act:CodeSort", {"Act:Code"}, KeyKind::Duplicates, true, "Code"},
        };
        // Act:Fee gets a fixed default of 0.3, so a new record starts with that fee rather than
        // zero.
        t.defaults = {{"Act:Fee", Value(Decimal::fromString(u"0.3")), FieldDefault::Kind::Fixed}};
        return t;
    }();
    return table;
}

inline const TableDef &towns()
{
    static const TableDef table = [] {
        TableDef t;
        t.label = QStringLiteral("Towns");
        t.prefix = QStringLiteral("Tow");
        t.fileName = QStringLiteral("TOWNS");
        t.fields = {longField("Tow:ID"), stringField("Tow:Town", 20), decimalField("Tow:Miles", 7, 2)};
        t.keys = {
            {"Tow:Primary", {"Tow:ID"}, KeyKind::Primary, false, "Tow:Primary"},
            {"Tow:TownSort", {"Tow:Town"}, KeyKind::Duplicates, false, "Town"},
        };
        return t;
    }();
    return table;
}

// One logical thread's buffers and managers of the two tables.
struct Tables {
    FileManager acts{test::acts()};
    // Members are built in declaration order, so each RelationManager is built on a FileManager
    // that is already constructed. Swapping these lines would hand it an unbuilt one.
    RelationManager actsRelation{acts};
    FileManager towns{test::towns()};
    RelationManager townsRelation{towns};
};

namespace Browse {
// Numbering starts at 1 and follows declaration order. browseDecl and browseSetup refer to
// controls through these names.
enum Control { List = 1, View, Insert, Change, Delete, Sheet, NameTab, DayTab, CodeTab, Close, Help, Select };
}

inline const WindowDecl &browseDecl()
{
    // Static, so the declaration is built once and outlives every window made from it.
    static const WindowDecl decl{
        "Acts",
        {
            {.number = Browse::List, .use = "?BROWSE:1", .kind = ControlKind::List,
             .format = "80L(2)|M*~Name~@s20@60R(2)|M~Day~C(0)@d17@50D(12)|M~Fee~C(0)@n$10.2@40L(2)|M~Code~@s6@"},
            {.number = Browse::View, .use = "?VIEW:2", .kind = ControlKind::Button, .text = "&View"},
            {.number = Browse::Insert, .use = "?INSERT:3", .kind = ControlKind::Button, .text = "&Insert"},
            {.number = Browse::Change, .use = "?CHANGE:3", .kind = ControlKind::Button, .text = "&Change"},
            {.number = Browse::Delete, .use = "?DELETE:3", .kind = ControlKind::Button, .text = "&Delete"},
            {.number = Browse::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Browse::NameTab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) Name"},
            {.number = Browse::DayTab, .use = "?TAB:2", .kind = ControlKind::Tab, .text = "&2) Day"},
            {.number = Browse::CodeTab, .use = "?TAB:3", .kind = ControlKind::Tab, .text = "&3) Code"},
            {.number = Browse::Close, .use = "?CLOSE", .kind = ControlKind::Button, .text = "&Close"},
            {.number = Browse::Help, .use = "?HELP", .kind = ControlKind::Button, .text = "&Help"},
            {.number = Browse::Select, .use = "?SELECT:2", .kind = ControlKind::Button, .text = "&Select"},
        },
    };
    return decl;
}

// Orders: 1 day (numeric step, step locator), 2 code (case-sensitive, step locator), 3 name
// (case-blind, incremental locator), so tab 1 (name) has the order added last.
inline BrowseSetup browseSetup()
{
    BrowseSetup setup;
    setup.list = Browse::List;
    setup.view = Browse::View;
    setup.insert = Browse::Insert;
    setup.change = Browse::Change;
    setup.deleteControl = Browse::Delete;
    setup.select = Browse::Select;
    setup.sheet = Browse::Sheet;
    setup.close = Browse::Close;
    setup.help = Browse::Help;
    setup.fields = {"Act:Name", "Act:Day", "Act:Fee", "Act:Code", "Act:ID"};
    setup.orders = {
        {acts().keyIndex(u"Act:DaySort"), Locator::Kind::Step, ThumbStep::Kind::Numeric},
        {acts().keyIndex(u"Act:CodeSort"), Locator::Kind::Step, ThumbStep::Kind::String},
        {acts().keyIndex(u"Act:NameSort"), Locator::Kind::Incremental, ThumbStep::Kind::String},
    };
    return setup;
}

// Rows whose fee is over 100 show their name in red on white, also when selected.
class ColouringBrowseManager : public BrowseManager {
public:
    using BrowseManager::BrowseManager;
    // The base class fills the row first. Colours change only for a fee strictly above 100, so a
    // fee of exactly 100 keeps the default look.
    void setQueueRecord(QueueRow &row, const Record &record) override
    {
        BrowseManager::setQueueRecord(row, record);
        if (record.value(u"Act:Fee").toDecimal() > Decimal::fromInteger(100))
            row.setColours(1, 255, 16777215, 255, 16777215);
    }
};

class ActsBrowse : public BrowseWindow {
public:
    // The browse pages through the acts relation and passes only that relation in its list. m_form
    // is what procedure 1 runs.
    ActsBrowse(Tables &tables, std::function<void()> form, const HelpAddress &help = {})
        : BrowseWindow(QStringLiteral("BrowseActs"), browseDecl(), browseSetup(), tables.actsRelation,
                       {&tables.actsRelation}, help),
          m_form(std::move(form))
    {
    }

protected:
    void callProcedure(int number) override
    {
        // Any procedure number other than 1 fails the test before the form is run.
        ASSERT_EQ(number, 1);
        m_form();
    }
    std::unique_ptr<BrowseManager> makeBrowseManager() override
    {
        // Swaps in the colouring manager, giving it this browse, the list control, and the
        // browse's view and primary.
        return std::make_unique<ColouringBrowseManager>(*this, Browse::List, view(), primary());
    }

private:
    std::function<void()> m_form;
};

namespace Form {
// Numbers start at 1 and follow declaration order. formDecl and formSetup refer to controls
// through these names, and every prompt and field is parented to Tab.
enum Control { Sheet = 1, Tab, NamePrompt, Name, DayPrompt, Day, Calendar, FeePrompt, Fee, TownPrompt, Town,
               MilesPrompt, Miles, Paid, Ok, Cancel };
}

inline const WindowDecl &formDecl()
{
    static const WindowDecl decl{
        "Add/Edit Acts",
        {
            {.number = Form::Sheet, .use = "?CURRENTTAB", .kind = ControlKind::Sheet},
            {.number = Form::Tab, .use = "?TAB:1", .kind = ControlKind::Tab, .text = "&1) General"},
            {.number = Form::NamePrompt, .kind = ControlKind::Prompt, .text = "&Name:", .parent = Form::Tab},
            {.number = Form::Name, .use = "?ACT:NAME", .kind = ControlKind::Entry, .field = "Act:Name",
             .tip = "Who plays", .parent = Form::Tab},
            {.number = Form::DayPrompt, .kind = ControlKind::Prompt, .text = "&Day:", .parent = Form::Tab},
            {.number = Form::Day, .use = "?ACT:DAY", .kind = ControlKind::Entry, .field = "Act:Day",
             .parent = Form::Tab},
            {.number = Form::Calendar, .use = "?CALENDAR", .kind = ControlKind::Button, .text = "...",
             .parent = Form::Tab},
            {.number = Form::FeePrompt, .kind = ControlKind::Prompt, .text = "&Fee:", .parent = Form::Tab},
            {.number = Form::Fee, .use = "?ACT:FEE", .kind = ControlKind::Entry, .field = "Act:Fee",
             .parent = Form::Tab},
            {.number = Form::TownPrompt, .kind = ControlKind::Prompt, .text = "&Town:", .parent = Form::Tab},
            {.number = Form::Town, .use = "?ACT:TOWN:2", .kind = ControlKind::DropList, .field = "Act:Town",
             .format = "80L(2)|M~Town~L(0)@s20@", .parent = Form::Tab},
            {.number = Form::MilesPrompt, .kind = ControlKind::Prompt, .text = "&Miles:", .parent = Form::Tab},
            {.number = Form::Miles, .use = "?ACT:MILES", .kind = ControlKind::Entry, .field = "Act:Miles",
             .picture = "@n-10.2", .parent = Form::Tab},
            {.number = Form::Paid, .use = "?ACT:PAID", .kind = ControlKind::Check, .text = "Paid",
             .field = "Act:Paid", .parent = Form::Tab},
            {.number = Form::Ok, .use = "?OK", .kind = ControlKind::Button, .text = "OK"},
            {.number = Form::Cancel, .use = "?CANCEL", .kind = ControlKind::Button, .text = "Cancel"},
        },
    };
    return decl;
}

inline FormSetup formSetup()
{
    FormSetup setup;
    setup.firstField = Form::NamePrompt;
    setup.ok = Form::Ok;
    setup.cancel = Form::Cancel;
    // Ties the calendar button to Act:Day and to the Day entry it fills.
    setup.calendars = {{Form::Calendar, "Act:Day", Form::Day}};
    return setup;
}

// A negative fee is refused when the fee entry is accepted, which stops OK's accept-all pass.
class ActsForm : public FormWindow {
public:
    ActsForm(Tables &tables, std::optional<Record> &history)
        : FormWindow(QStringLiteral("UpdateActs"), formDecl(), formSetup(), tables.actsRelation,
                     {&tables.actsRelation, &tables.townsRelation}, history)
    {
        // Picking a town copies Tow:Town into Act:Town and Tow:Miles into Act:Miles, read from the
        // towns relation.
        addDropList({Form::Town, -1, "", "Tow:Town", {{"Tow:Town", "Act:Town"}, {"Tow:Miles", "Act:Miles"}}},
                    tables.townsRelation);
    }

    // Logs every control it is asked to accept before judging it. A fee of -5 on Fee answers
    // Notify without calling the base check, and the log shows where OK's pass stopped.
    Level takeAccepted(int control) override
    {
        accepted.push_back(control);
        if (control == Form::Fee && record().value(u"Act:Fee").toDecimal().isNegative())
            return Level::Notify;
        return FormWindow::takeAccepted(control);
    }

    // Static, so it can be read after the form has gone. WindowTest clears it before each test so
    // that runs do not mix.
    static inline std::vector<int> accepted; // the controls accepted, in turn
};

// The form procedure: one form on the calling thread with that thread's history record.
inline void actsForm(Tables &tables)
{
    // PerThread keeps one history record per logical thread, so forms run on different threads do
    // not share it.
    static PerThread<std::optional<Record>> history;
    ActsForm form(tables, history.local());
    // The run result is narrowed to one byte for lastResponse.
    lastResponse() = std::uint8_t(form.run());
}

// Every test gets recorded messages, the settings file in its own folder and a few helpers.
class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        // m_messages is already set by its member initialiser when the body runs. The destructor
        // puts a null presenter back, so later messages are not recorded here.
        appErrors().setPresenter(m_messages);
        appSettings().init(QStringLiteral("Gigdates.INI"), AppSettingsMaxBytes);
        ActsForm::accepted.clear();
    }
    ~WindowTest() override { appErrors().setPresenter(nullptr); }

    // Adds an act on the calling thread; answers its ID.
    static qint64 addAct(FileManager &file, const QString &name, qint64 day = 0, const char *fee = "0",
                         const QString &code = {})
    {
        // Clearing first keeps fields from an earlier insert out of this record. The answer is the
        // ID found in the buffer after a successful insert.
        file.buffer().clear();
        file.buffer().set(u"Act:Name", name);
        file.buffer().set(u"Act:Day", day);
        file.buffer().set(u"Act:Fee", Decimal::fromString(QString::fromLatin1(fee)));
        file.buffer().set(u"Act:Code", code);
        EXPECT_EQ(file.insert(), Level::Ok);
        return file.buffer().value(u"Act:ID").toInteger();
    }
    // One act stored through a file of its own, opened and closed around it; answers its ID.
    static qint64 storeAct(const QString &name, const char *fee = "0")
    {
        // Opens its own FileManager, so it relies on no other file being open, and closes it again
        // before answering.
        FileManager file(acts());
        file.open();
        const qint64 id = addAct(file, name, 0, fee);
        file.close();
        return id;
    }
    static void addTown(FileManager &file, const QString &town, const char *miles)
    {
        // Clearing first keeps fields from an earlier insert out of this record.
        file.buffer().clear();
        file.buffer().set(u"Tow:Town", town);
        file.buffer().set(u"Tow:Miles", Decimal::fromString(QString::fromLatin1(miles)));
        EXPECT_EQ(file.insert(), Level::Ok);
    }
    // The titles of the recorded messages, in the order they were shown.
    QStringList titles() const
    {
        QStringList result;
        for (const PresentedMessage &m : m_messages->shown())
            result << m.title;
        return result;
    }

    std::shared_ptr<RecordingPresenter> m_messages = std::make_shared<RecordingPresenter>();
};

} // namespace gig::platform::test
