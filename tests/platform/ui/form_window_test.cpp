#include "window_test_support.h"

#include "platform/core/date.h"
#include "platform/core/picture.h"
#include "platform/data/view.h"
#include "platform/ui/win_alert.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>

#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>
#include <optional>

namespace gig::platform::test {
namespace {

// The acts as stored, read on the calling thread.
std::vector<Record> storedActs()
{
    FileManager file(acts());
    EXPECT_EQ(file.open(), Level::Ok);
    View view(file);
    std::vector<Record> result;
    for (const ViewRow &row : view.firstPage(1000))
        result.push_back(row.record);
    file.close();
    return result;
}

// Forms run one after the other on a logical thread of their own, as a browse would call
// them: each with a request and, for change, view and delete, the act it works on.
class FormThread {
public:
    struct Call {
        int request;
        qint64 id = 0;
    };

    FormThread(std::initializer_list<Call> list)
    {
        threads().start(
            [this, calls = std::vector<Call>(list)] {
                Tables tables;
                for (const Call &call : calls) {
                    if (call.id != 0) {
                        tables.acts.open();
                        tables.acts.buffer().set(u"Act:ID", call.id);
                        tables.acts.fetch(acts().primaryKeyIndex());
                    }
                    pendingRequest() = std::uint8_t(call.request);
                    actsForm(tables);
                    answers.push_back(lastResponse());
                    if (call.id != 0)
                        tables.acts.close();
                }
                finished = true;
            },
            QStringLiteral("forms"), 50000);
    }

    // The form window with this title, once it is shown.
    QWidget *form(const QString &title)
    {
        QWidget *window = nullptr;
        yieldUntil([&] { return (window = shownWindow(title)) != nullptr; });
        settle();
        return window;
    }
    bool done() { return yieldUntil([this] { return finished; }); }

    std::vector<int> answers;
    bool finished = false;
};

void click(QWidget *form, const char *useName)
{
    QTest::mouseClick(child<QPushButton>(form, useName), Qt::LeftButton);
    settle();
}

void typeInto(QWidget *form, const char *useName, const QString &text, bool accept = false)
{
    auto *entry = child<QLineEdit>(form, useName);
    entry->selectAll();
    QTest::keyClicks(entry, text);
    if (accept)
        QTest::keyClick(entry, Qt::Key_Return);
    settle();
}

// The controls the accept-all pass of the last OK accepted.
std::vector<int> acceptedAfterOk()
{
    const std::vector<int> &all = ActsForm::accepted;
    const auto ok = std::find(all.rbegin(), all.rend(), int(Form::Ok));
    return std::vector<int>(ok.base(), all.end());
}

using FormTest = WindowTest;

TEST_F(FormTest, TitleTellsTheMode)
{
    const qint64 id = storeAct(QStringLiteral("Gig"));
    const struct {
        int request;
        const char *title;
    } cases[] = {{InsertRecord, "Record Will Be Added"}, {ChangeRecord, "Record Will Be Changed"}, {ViewRecord, "View Record"}};
    for (const auto &c : cases) {
        threads().runMainThread([&] {
            FormThread forms({{c.request, c.request == InsertRecord ? 0 : id}});
            QWidget *form = forms.form(QString::fromLatin1(c.title));
            ASSERT_TRUE(form) << c.title;
            click(form, "?CANCEL");
            ASSERT_TRUE(forms.done());
            EXPECT_EQ(forms.answers, std::vector<int>{RequestCancelled});
        });
    }
    EXPECT_EQ(storedActs().size(), 1u); // a cancelled insert leaves no record behind
}

TEST_F(FormTest, InsertPrimesTheDefaultsAndOkWritesAfterAcceptingEveryControlAgain)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:FEE")->text(), QStringLiteral("$0.30"));
        typeInto(form, "?ACT:NAME", QStringLiteral("Opening"));
        typeInto(form, "?ACT:FEE", QStringLiteral("-5")); // typed but not yet accepted
        ActsForm::accepted.clear();

        click(form, "?OK"); // the pass stops at the refused fee: nothing is written
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(child<QLineEdit>(form, "?ACT:FEE")->hasFocus());
        EXPECT_EQ(acceptedAfterOk(), (std::vector<int>{Form::Name, Form::Day, Form::Fee}));

        typeInto(form, "?ACT:FEE", QStringLiteral("1234.5"));
        ActsForm::accepted.clear();
        click(form, "?OK");
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(forms.answers, std::vector<int>{RequestCompleted});
        // Every field control once, in control order; buttons are not accepted.
        EXPECT_EQ(acceptedAfterOk(), (std::vector<int>{Form::Name, Form::Day, Form::Fee, Form::Town,
                                                       Form::Miles, Form::Paid}));
    });
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value(u"Act:Name").toString(), QStringLiteral("Opening"));
    EXPECT_EQ(stored[0].value(u"Act:Fee").toDecimal(), Decimal::fromString(u"1234.50"));
    EXPECT_TRUE(titles().isEmpty());
}

// A typed number its field cannot hold is refused: its entry keeps the focus and shows again
// what the field holds, so that OK stores what is on screen.
TEST_F(FormTest, AValueTheFieldCannotHoldIsRefusedWithTheRangeMessage)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        typeInto(form, "?ACT:NAME", QStringLiteral("Big"), true);
        auto *fee = child<QLineEdit>(form, "?ACT:FEE");
        fee->setFocus();
        typeInto(form, "?ACT:FEE", QStringLiteral("1234567")); // DECIMAL(7,2)
        QTest::keyClick(fee, Qt::Key_Tab);
        settle();
        ASSERT_EQ(m_messages->shown().size(), 1);
        EXPECT_EQ(m_messages->shown()[0].title, QStringLiteral("Range Error"));
        EXPECT_TRUE(m_messages->shown()[0].text.endsWith(u"must be in range -99999.99 .. 99999.99."));
        EXPECT_EQ(fee->text(), QStringLiteral("$0.30"));
        EXPECT_TRUE(fee->hasFocus());

        click(form, "?OK");
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(forms.answers, std::vector<int>{RequestCompleted});
    });
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value(u"Act:Fee").toDecimal(), Decimal::fromString(u"0.30"));
}

// A button clicked straight from an entry that is then refused queues the entry's acceptance
// and the click back to back, as the mouse does. OK came before the user was told and is not
// taken: the form waits for the correction. Cancel is, as it gives the entry up anyway.
TEST_F(FormTest, OkClickedFromARefusedEntryIsNotTakenButCancelIs)
{
    const qint64 id = storeAct(QStringLiteral("Gig"), "177.11");
    threads().runMainThread([&] {
        FormThread forms({{ChangeRecord, id}});
        const QPointer<QWidget> form = forms.form(QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(form);
        auto *fee = child<QLineEdit>(form, "?ACT:FEE");
        fee->setFocus();
        typeInto(form, "?ACT:FEE", QStringLiteral("999999999999999999"));
        click(form, "?OK"); // takes the focus from the fee, then clicks
        ASSERT_EQ(titles(), QStringList{QStringLiteral("Range Error")});
        ASSERT_TRUE(form && form->isVisible());
        EXPECT_EQ(fee->text(), QStringLiteral("$177.11"));
        EXPECT_TRUE(fee->hasFocus());
        EXPECT_EQ(fee->selectedText(), fee->text());

        typeInto(form, "?ACT:FEE", QStringLiteral("999999"));
        click(form, "?CANCEL");
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(titles(), QStringList({"Range Error", "Range Error"}));
        EXPECT_EQ(forms.answers, std::vector<int>{RequestCancelled});
    });
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value(u"Act:Fee").toDecimal(), Decimal::fromString(u"177.11"));
}

// However many digits are typed, a number its field cannot hold is refused as out of range and
// the entry shows again what the field held: none is read as 0, even one too long to read.
TEST_F(FormTest, ANumberTooLongForItsFieldIsRefusedWhateverItsLength)
{
    const qint64 id = storeAct(QStringLiteral("Gig"), "177.11");
    threads().runMainThread([&] {
        FormThread forms({{ChangeRecord, id}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(form);
        typeInto(form, "?ACT:MILES", QStringLiteral("12.5"), true);
        const struct {
            const char *entry; // DECIMAL(7,2), as money and as a plain decimal
            const char *held;
        } entries[] = {{"?ACT:FEE", "$177.11"}, {"?ACT:MILES", "12.50"}};
        int refused = 0;
        for (const auto &e : entries) {
            for (int digits = 6; digits <= 25; ++digits) {
                typeInto(form, e.entry, QString(digits, u'9'), true);
                ++refused;
                ASSERT_EQ(titles().size(), refused) << e.entry << " " << digits << " digits";
                EXPECT_EQ(titles().last(), QStringLiteral("Range Error")) << e.entry << " " << digits << " digits";
                EXPECT_EQ(child<QLineEdit>(form, e.entry)->text(), QString::fromLatin1(e.held))
                    << e.entry << " " << digits << " digits";
            }
        }
        click(form, "?OK");
        ASSERT_TRUE(forms.done());
    });
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value(u"Act:Fee").toDecimal(), Decimal::fromString(u"177.11"));
    EXPECT_EQ(stored[0].value(u"Act:Miles").toDecimal(), Decimal::fromString(u"12.5"));
}

// A number entry takes digits, sign and separators only; a day that does not exist is refused
// with the form a date is written in, and the entry keeps the focus.
TEST_F(FormTest, EntriesTakeOnlyWhatTheirPictureReadsAndADayThatDoesNotExistIsRefused)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        typeInto(form, "?ACT:FEE", QStringLiteral("abc1x2.5"), true);
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:FEE")->text(), QStringLiteral("$12.50"));
        EXPECT_TRUE(titles().isEmpty());

        typeInto(form, "?ACT:DAY", QStringLiteral("13/45/2026"), true);
        ASSERT_EQ(titles(), QStringList{QStringLiteral("Invalid Date")});
        EXPECT_TRUE(m_messages->shown().last().text.contains(Picture(u"@d17").format(today())));
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:DAY")->text(), QString());
        EXPECT_TRUE(child<QLineEdit>(form, "?ACT:DAY")->hasFocus());

        typeInto(form, "?ACT:DAY", QStringLiteral("2/28/2026"), true);
        EXPECT_EQ(titles().size(), 1);
        click(form, "?OK");
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(forms.answers, std::vector<int>{RequestCompleted});
    });
}

// Esc and Ctrl+F4 end a form as its Cancel button does.
TEST_F(FormTest, EscAndCtrlF4ActAsCancel)
{
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_F4)}) {
        threads().runMainThread([&] {
            FormThread forms({{InsertRecord}});
            QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
            ASSERT_TRUE(form);
            QTest::keyClick(child<QLineEdit>(form, "?ACT:NAME"), key.key(), key.keyboardModifiers());
            ASSERT_TRUE(forms.done());
            EXPECT_EQ(forms.answers, std::vector<int>{RequestCancelled});
        });
    }
    EXPECT_TRUE(storedActs().empty());
    EXPECT_TRUE(titles().isEmpty());
}

// Told to stop while an insert form is open, the program cancels the form without a question
// and keeps nothing of the record it had begun.
TEST_F(FormTest, AnInsertFormOpenWhenTheProgramIsToldToStopLeavesNoRecord)
{
    static bool ended = false;
    ds_SetEndSessionHandler([](qint32) { ended = true; });
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        typeInto(form, "?ACT:NAME", QStringLiteral("Half made"));
        ::raise(SIGTERM);
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(forms.answers, std::vector<int>{RequestCancelled});
    });
    ds_SetEndSessionHandler(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(storedActs().empty());
    EXPECT_TRUE(titles().isEmpty());
}

// A thread ended while its insert form still waits (the program stopping under a message box)
// never reaches the form's own close, yet the begun record goes too.
TEST_F(FormTest, AnInsertFormWhoseThreadIsEndedUnderItLeavesNoRecord)
{
    std::optional<FormThread> forms;
    threads().runMainThread([&] {
        forms.emplace(std::initializer_list<FormThread::Call>{{InsertRecord}});
        QWidget *form = forms->form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        ASSERT_EQ(storedActs().size(), 1u); // the record priming began
    });
    EXPECT_TRUE(forms->answers.empty()) << "the form never answered";
    EXPECT_TRUE(storedActs().empty());
}

TEST_F(FormTest, ATextEntryTakesNoMoreThanItsFieldHolds)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        typeInto(form, "?ACT:NAME", QStringLiteral("The Twenty-Three Char Act"), true); // STRING(20)
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:NAME")->text(), QStringLiteral("The Twenty-Three Cha"));
        click(form, "?OK");
        ASSERT_TRUE(forms.done());
    });
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value(u"Act:Name").toString(), QStringLiteral("The Twenty-Three Cha"));
}

TEST_F(FormTest, CancelAsksOnlyWhenTheRecordChanged)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}, {InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        click(form, "?CANCEL"); // untouched: no question
        EXPECT_TRUE(titles().isEmpty());

        ASSERT_TRUE(yieldUntil([&] { return forms.answers.size() == 1; }));
        form = forms.form(QStringLiteral("Record Will Be Added"));
        typeInto(form, "?ACT:NAME", QStringLiteral("Typed")); // not even accepted yet
        m_messages->answerNext(MessageAnswer::No);
        click(form, "?CANCEL");
        EXPECT_EQ(titles(), QStringList({"Changes will be lost!"}));
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(child<QLineEdit>(form, "?ACT:NAME")->hasFocus()); // the first field

        m_messages->answerNext(MessageAnswer::Yes);
        form->close(); // the close box asks as Cancel does
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(titles(), QStringList({"Changes will be lost!", "Changes will be lost!"}));
        EXPECT_EQ(forms.answers, (std::vector<int>{RequestCancelled, RequestCancelled}));
    });
    EXPECT_TRUE(storedActs().empty()); // the primed records went with the cancelled inserts
}

TEST_F(FormTest, ChangeWritesOnlyWhenTheRecordChanged)
{
    const qint64 id = storeAct(QStringLiteral("Gig"), "10");
    const auto setStoredFee = [id](const char *fee) {
        FileManager file(acts());
        file.open();
        file.buffer().set(u"Act:ID", id);
        ASSERT_EQ(file.fetch(acts().primaryKeyIndex()), Level::Ok);
        file.buffer().set(u"Act:Fee", Decimal::fromString(QString::fromLatin1(fee)));
        ASSERT_EQ(file.update(), Level::Ok);
        file.close();
    };
    threads().runMainThread([&] {
        FormThread forms({{ChangeRecord, id}, {ChangeRecord, id}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(form);
        setStoredFee("99"); // another program changes the record meanwhile
        click(form, "?OK"); // nothing changed here: nothing written over it
        ASSERT_TRUE(yieldUntil([&] { return forms.answers.size() == 1; }));

        form = forms.form(QStringLiteral("Record Will Be Changed"));
        typeInto(form, "?ACT:NAME", QStringLiteral("Renamed"), true);
        click(form, "?OK");
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(forms.answers, (std::vector<int>{RequestCompleted, RequestCompleted}));
    });
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value(u"Act:Fee").toDecimal(), Decimal::fromInteger(99));
    EXPECT_EQ(stored[0].value(u"Act:Name").toString(), QStringLiteral("Renamed"));
}

// What another program does to an act while a form has it open.
void changeStoredAct(qint64 id, const std::function<void(Record &)> &change)
{
    FileManager file(acts());
    ASSERT_EQ(file.open(), Level::Ok);
    file.buffer().set(u"Act:ID", id);
    ASSERT_EQ(file.fetch(acts().primaryKeyIndex()), Level::Ok);
    if (change) {
        change(file.buffer());
        ASSERT_EQ(file.update(), Level::Ok);
    } else {
        ASSERT_EQ(file.deleteRecord(), Level::Ok);
    }
    file.close();
}

// A change form writes only over the record it read. Changed elsewhere meanwhile, the record
// is left as it is there and the user is told; the form then shows it as stored with the user's
// own changes put back in, naming a field changed on both sides with its value there, and OK
// writes them over it, the other change kept. A record deleted meanwhile is not made again: the
// form keeps the input until it is closed.
TEST_F(FormTest, AChangeFormWritesOnlyOverTheRecordItRead)
{
    const qint64 id = storeAct(QStringLiteral("Gig"), "10");
    threads().runMainThread([&] {
        FormThread forms({{ChangeRecord, id}, {ChangeRecord, id}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Changed"));
        ASSERT_TRUE(form);
        typeInto(form, "?ACT:NAME", QStringLiteral("Renamed"), true);
        typeInto(form, "?ACT:FEE", QStringLiteral("20"), true);
        changeStoredAct(id, [](Record &act) {
            act.set(u"Act:Fee", Decimal::fromInteger(99));
            act.set(u"Act:Code", QStringLiteral("EL"));
        });
        click(form, "?OK");
        ASSERT_EQ(titles(), QStringList({"Record Changed Elsewhere"}));
        EXPECT_EQ(m_messages->shown().last().text,
                  QStringLiteral("This record of Acts was changed in another window or program after it was read "
                                 "here.\nNothing was written. The form now shows the record as it is stored, with "
                                 "your own changes put back in: OK writes them, Cancel leaves the record as it is "
                                 "stored. Changed there as well: Fee agreed (\"$99.00\" there)."));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:NAME")->text(), QStringLiteral("Renamed"));
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:FEE")->text(), QStringLiteral("$20.00"));
        ASSERT_EQ(storedActs().size(), 1u);
        EXPECT_EQ(storedActs()[0].value(u"Act:Name").toString(), QStringLiteral("Gig"));
        click(form, "?OK");
        ASSERT_TRUE(yieldUntil([&] { return forms.answers.size() == 1; }));
        const Record written = storedActs().at(0);
        EXPECT_EQ(written.value(u"Act:Name").toString(), QStringLiteral("Renamed"));
        EXPECT_EQ(written.value(u"Act:Fee").toDecimal(), Decimal::fromInteger(20));
        EXPECT_EQ(written.value(u"Act:Code").toString(), QStringLiteral("EL"));

        form = forms.form(QStringLiteral("Record Will Be Changed"));
        typeInto(form, "?ACT:NAME", QStringLiteral("Gone?"), true);
        changeStoredAct(id, nullptr);
        click(form, "?OK");
        EXPECT_EQ(titles().last(), QStringLiteral("Record Deleted Elsewhere"));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:NAME")->text(), QStringLiteral("Gone?"));
        click(form, "?CANCEL");
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(titles().last(), QStringLiteral("Changes will be lost!"));
        EXPECT_EQ(forms.answers, (std::vector<int>{RequestCompleted, RequestCancelled}));
    });
    EXPECT_TRUE(storedActs().empty());
}

// Before each question it is shown, does what another program would do meanwhile.
class ActingPresenter : public RecordingPresenter {
public:
    MessageAnswer show(const PresentedMessage &message) override
    {
        if (message.buttons == MessageButtons::YesNo && !actions.empty()) {
            const std::function<void()> action = actions.front();
            actions.pop_front();
            action();
        }
        return RecordingPresenter::show(message);
    }
    std::deque<std::function<void()>> actions;
};

// Delete leaves a record changed elsewhere after it was read, and says so. One deleted
// meanwhile is gone all the same: the user is told, and the answer lets the browse drop its row.
TEST_F(FormTest, DeleteLeavesARecordChangedElsewhereAndTellsOfOneAlreadyGone)
{
    const qint64 changed = storeAct(QStringLiteral("Changed"));
    const qint64 gone = storeAct(QStringLiteral("Gone"));
    auto presenter = std::make_shared<ActingPresenter>();
    presenter->actions = {[&] { changeStoredAct(changed, [](Record &act) { act.set(u"Act:Code", QStringLiteral("EL")); }); },
                          [&] { changeStoredAct(gone, nullptr); }};
    appErrors().setPresenter(presenter);
    threads().runMainThread([&] {
        FormThread forms({{DeleteRecord, changed}, {DeleteRecord, gone}});
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(forms.answers, (std::vector<int>{RequestCancelled, RequestCompleted}));
    });
    QStringList shown;
    for (const PresentedMessage &message : presenter->shown())
        shown << message.title;
    EXPECT_EQ(shown, QStringList({"Confirm Delete", "Record Changed Elsewhere", "Confirm Delete", "Record Deleted Elsewhere"}));
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].value(u"Act:Code").toString(), QStringLiteral("EL"));
}

TEST_F(FormTest, ViewIsReadOnlyWritesNothingAndAnswersCancelledAfterOk)
{
    const qint64 id = storeAct(QStringLiteral("Gig"), "10");
    threads().runMainThread([&] {
        FormThread forms({{ViewRecord, id}});
        QWidget *form = forms.form(QStringLiteral("View Record"));
        ASSERT_TRUE(form);
        for (const char *entry : {"?ACT:NAME", "?ACT:DAY", "?ACT:FEE", "?ACT:MILES"})
            EXPECT_TRUE(child<QLineEdit>(form, entry)->isReadOnly()) << entry;
        EXPECT_FALSE(child<QComboBox>(form, "?ACT:TOWN:2")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(form, "?CALENDAR")->isEnabled());
        auto *paid = child<QCheckBox>(form, "?ACT:PAID");
        EXPECT_TRUE(paid->isEnabled()); // check boxes stay as they are
        QTest::mouseClick(paid, Qt::LeftButton);
        click(form, "?OK");
        ASSERT_TRUE(forms.done());
        EXPECT_EQ(forms.answers, std::vector<int>{RequestCancelled});
    });
    EXPECT_EQ(storedActs()[0].value(u"Act:Paid").toString(), QString());
    EXPECT_TRUE(titles().isEmpty());
}

TEST_F(FormTest, DropListShowsTheStoredOrderPicksNothingByItselfAndCopiesTheChosenRow)
{
    qint64 known = 0, unknown = 0;
    {
        FileManager townFile(towns());
        townFile.open();
        addTown(townFile, QStringLiteral("Zurich"), "0");
        addTown(townFile, QStringLiteral("Aarau"), "12.5");
        townFile.close();
        FileManager file(acts());
        file.open();
        known = addAct(file, QStringLiteral("Known"));
        file.buffer().set(u"Act:Town", QStringLiteral("Zurich"));
        file.update();
        unknown = addAct(file, QStringLiteral("Unknown"));
        file.buffer().set(u"Act:Town", QStringLiteral("Nowhere"));
        file.update();
        file.close();
    }
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}, {ChangeRecord, known}, {ChangeRecord, unknown}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        auto *town = child<QComboBox>(form, "?ACT:TOWN:2");
        ASSERT_EQ(town->count(), 2);
        EXPECT_EQ(town->itemText(0), QStringLiteral("Zurich")); // as stored, not sorted
        EXPECT_EQ(town->currentIndex(), -1);                    // a blank town is not filled
        typeInto(form, "?ACT:NAME", QStringLiteral("New"), true);
        town->setCurrentIndex(1);
        Q_EMIT town->activated(1);
        settle();
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:MILES")->text(), QStringLiteral("12.50"));
        click(form, "?OK");

        form = forms.form(QStringLiteral("Record Will Be Changed"));
        EXPECT_EQ(child<QComboBox>(form, "?ACT:TOWN:2")->currentIndex(), 0);
        EXPECT_TRUE(child<QComboBox>(form, "?ACT:TOWN:2")->placeholderText().isEmpty());
        click(form, "?CANCEL");
        ASSERT_TRUE(yieldUntil([&] { return forms.answers.size() == 2; }));
        form = forms.form(QStringLiteral("Record Will Be Changed"));
        EXPECT_EQ(child<QComboBox>(form, "?ACT:TOWN:2")->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(form, "?ACT:TOWN:2")->placeholderText(), QStringLiteral("Nowhere"));
        typeInto(form, "?ACT:NAME", QStringLiteral("Still unknown"), true);
        click(form, "?OK"); // the pass over the drop list leaves the unmatched town alone
        ASSERT_TRUE(forms.done());
    });
    const std::vector<Record> stored = storedActs();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].value(u"Act:Town").toString(), QStringLiteral("Aarau"));
    EXPECT_EQ(stored[2].value(u"Act:Miles").toDecimal(), Decimal::fromString(u"12.5"));
    EXPECT_EQ(stored[1].value(u"Act:Town").toString(), QStringLiteral("Nowhere"));
}

TEST_F(FormTest, CalendarTakesTheHighlightedDayOnExitAndNothingWhenClosed)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        click(form, "?CALENDAR");
        auto *calendar = qobject_cast<QDialog *>(forms.form(QStringLiteral("Select a Date")));
        ASSERT_TRUE(calendar);
        auto *days = calendar->findChild<QCalendarWidget *>();
        EXPECT_EQ(days->selectedDate(), QDate::currentDate()); // a blank date opens on today
        EXPECT_EQ(days->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(Qt::red));
        EXPECT_EQ(days->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
        EXPECT_EQ(days->weekdayTextFormat(Qt::Wednesday).foreground().color(), QColor(Qt::black));
        days->setSelectedDate(QDate(2026, 12, 14));
        click(calendar, "?CALENDAR:EXIT");
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:DAY")->text(), QStringLiteral("12/14/2026"));

        click(form, "?CALENDAR");
        calendar = qobject_cast<QDialog *>(forms.form(QStringLiteral("Select a Date")));
        ASSERT_TRUE(calendar);
        days = calendar->findChild<QCalendarWidget *>();
        EXPECT_EQ(days->selectedDate(), QDate(2026, 12, 14)); // opens on the field's date
        // Each arrow turns the month the way a screen reader names it.
        const auto arrow = [calendar](const QString &name) {
            for (QAbstractButton *button : calendar->findChildren<QAbstractButton *>()) {
                if (button->accessibleName() == name)
                    return button;
            }
            return static_cast<QAbstractButton *>(nullptr);
        };
        const auto monthShown = [days] { return QDate(days->yearShown(), days->monthShown(), 1); };
        for (const auto &[name, month] : {std::pair{QStringLiteral("Previous Month"), QDate(2026, 11, 1)},
                                          std::pair{QStringLiteral("Next Month"), QDate(2026, 12, 1)},
                                          std::pair{QStringLiteral("Next Month"), QDate(2027, 1, 1)}}) {
            QAbstractButton *button = arrow(name);
            ASSERT_TRUE(button) << name.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(monthShown(), month) << name.toStdString();
        }
        days->setSelectedDate(QDate(2027, 1, 1));
        calendar->close();
        settle();
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:DAY")->text(), QStringLiteral("12/14/2026"));
        m_messages->answerNext(MessageAnswer::Yes);
        click(form, "?CANCEL");
        ASSERT_TRUE(forms.done());
    });
}

TEST_F(FormTest, HistoryKeyRecallsTheRecordLastCompletedOnTheThread)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}, {InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        auto *name = child<QLineEdit>(form, "?ACT:NAME");
        QTest::keyClick(name, Qt::Key_H, Qt::ControlModifier); // nothing completed yet
        settle();
        EXPECT_EQ(name->text(), QString());
        typeInto(form, "?ACT:NAME", QStringLiteral("First"), true);
        typeInto(form, "?ACT:FEE", QStringLiteral("7"), true);
        click(form, "?OK");
        ASSERT_TRUE(yieldUntil([&] { return forms.answers.size() == 1; }));

        form = forms.form(QStringLiteral("Record Will Be Added"));
        name = child<QLineEdit>(form, "?ACT:NAME");
        QTest::keyClick(name, Qt::Key_H, Qt::ControlModifier);
        settle();
        EXPECT_EQ(name->text(), QStringLiteral("First"));
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:FEE")->text(), QStringLiteral("$0.30")); // only that field
        QTest::keyClick(child<QLineEdit>(form, "?ACT:FEE"), Qt::Key_H, Qt::ControlModifier);
        settle();
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:FEE")->text(), QStringLiteral("$7.00"));
        click(form, "?OK");
        ASSERT_TRUE(forms.done());
    });
    EXPECT_EQ(storedActs().size(), 2u);
}

// A control gives only what its field does not say: the day and fee entries read and show
// through their fields' pictures (the tests above type through them) and take their fields'
// descriptions as tip and status-bar text; the name entry keeps the tip it gives; a field without
// a description gives no tip.
TEST_F(FormTest, ControlsTakeTheirPictureAndTipFromTheirFieldUnlessTheyGiveTheirOwn)
{
    threads().runMainThread([&] {
        FormThread forms({{InsertRecord}});
        QWidget *form = forms.form(QStringLiteral("Record Will Be Added"));
        ASSERT_TRUE(form);
        const struct {
            const char *control;
            QString tip;
        } expected[] = {
            {"?ACT:FEE", QStringLiteral("Fee agreed")},
            {"?ACT:DAY", QStringLiteral("Day of the show")},
            {"?ACT:NAME", QStringLiteral("Who plays")},
            {"?ACT:MILES", QString()},
        };
        for (const auto &row : expected) {
            EXPECT_EQ(child<QWidget>(form, row.control)->toolTip(), row.tip) << row.control;
            EXPECT_EQ(child<QWidget>(form, row.control)->statusTip(), row.tip) << row.control;
        }
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:FEE")->text(), QStringLiteral("$0.30"));
        typeInto(form, "?ACT:MILES", QStringLiteral("-12.5"), true); // the entry's own picture
        EXPECT_EQ(child<QLineEdit>(form, "?ACT:MILES")->text(), QStringLiteral("-12.50"));
        click(form, "?CANCEL");
        ASSERT_TRUE(forms.done());
    });
}

// A form that names a field its tables do not have stops the program as the form is made,
// naming the field: before anything is shown, read or written.
TEST(FormDeclarationDeathTest, AMisspeltFieldStopsTheProgramWhenTheFormIsMade)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *what;
        std::function<void(WindowDecl &, FormSetup &, DropListSetup &)> misspell;
        const char *message;
    };
    const Case cases[] = {
        {"an entry", [](WindowDecl &d, FormSetup &, DropListSetup &) {
             std::find_if(d.controls.begin(), d.controls.end(), [](const ControlDecl &c) {
                 return c.number == Form::Fee;
             })->field = "Act:Fea";
         }, "Act:Fea is not a field of the table Acts"},
        {"a calendar", [](WindowDecl &, FormSetup &s, DropListSetup &) { s.calendars[0].field = "Act:Dya"; },
         "Act:Dya is not a field of the table Acts"},
        {"a drop list's lookup", [](WindowDecl &, FormSetup &, DropListSetup &l) { l.display = "Tow:Twon"; },
         "Tow:Twon is not a field of the table Towns"},
        {"a drop list's copy", [](WindowDecl &, FormSetup &, DropListSetup &l) { l.updates[1].second = "Act:Mils"; },
         "Act:Mils is not a field of the table Acts"},
    };
    const auto makeForm = [](const Case &c) {
        WindowDecl decl = formDecl();
        FormSetup setup = formSetup();
        DropListSetup town{Form::Town, -1, "", "Tow:Town", {{"Tow:Town", "Act:Town"}, {"Tow:Miles", "Act:Miles"}}};
        c.misspell(decl, setup, town);
        Tables tables;
        std::optional<Record> history;
        FormWindow form(QStringLiteral("UpdateActs"), decl, setup, tables.actsRelation,
                        {&tables.actsRelation, &tables.townsRelation}, history);
        form.addDropList(town, tables.townsRelation);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DEATH(makeForm(c), c.message);
    }
}

} // namespace
} // namespace gig::platform::test
