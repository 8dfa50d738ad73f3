/*
 * Tests the report's date and text prompts by calling each on a report thread of its own and
 * driving its window from the test thread. A test starts the call, waits for the window by its
 * title, reads and types into entries found by name, closes the window by some means, then yields
 * until the thread has stored its answer. Remembered answers are checked in inventorySettings, in
 * a section named for the prompt and under the prompt text as key. The window must be awaited
 * before it is touched, and a result is read only after yieldUntil has seen it set.
 */
#include "oversized_settings.h"
#include "report_test_support.h"

#include "reports/report_prompts.h"

#include "platform/core/date.h"
#include "platform/expr/expression.h"
#include "platform/expr/name_scope.h"
#include "platform/threads/handover.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/response_code.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <optional>

namespace gig::system::test {
namespace {

// Titles by which awaitWindow finds a prompt's window; each prompt shows one of these whatever
// text it asks under.
const QString kDateTitle = QStringLiteral("Input Date");
const QString kUserTitle = QStringLiteral("User Input");

class ReportPromptsTest : public ReportTest {
protected:
    // Calls `prompt` on a thread of its own, as a running report does, and answers what it returned.
    template <typename Call>
    static void start(Call call, std::optional<platform::Value> &result)
    {
        // The lambda holds `result` by reference, so the caller's optional must outlive the
        // thread's call; every test reads it only after yieldUntil reports it set.
        threads().start([call, &result] { result = call(); }, QStringLiteral("Report"), 25000);
    }
    // Selects all before typing so that the text replaces what the prompt offered instead of being
    // added to it. A missing entry records a fatal failure that returns from this helper only, so
    // the calling test goes on.
    static void typeInto(QWidget *window, const char *entry, const QString &text)
    {
        auto *line = child<QLineEdit>(window, entry);
        ASSERT_TRUE(line) << entry << " is not there to type into";
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    // Gives a marker naming the missing entry instead of dereferencing null, so a comparison fails
    // with a readable value.
    static QString entryText(QWidget *window, const char *entry)
    {
        const auto *line = child<QLineEdit>(window, entry);
        return line ? line->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(entry));
    }
};

// Formats a date serial as month/day/year without leading zeros, the form the date entry shows;
// the serial of 15 March 2025 gives "3/15/2025".
QString shortDate(qint64 serial)
{
    return platform::toQDate(serial).toString(QStringLiteral("M/d/yyyy"));
}

// The first ask offers today; the typed answer is returned and stored as a serial; the same text
// asked again offers that answer back, and a new text offers today.
TEST_F(ReportPromptsTest, DatePromptOffersTodayThenTheLastAnswerForTheSameText)
{
    run([&] {
        std::optional<platform::Value> result;
        start([] { return platform::Value(InputDate(QStringLiteral("From date"))); }, result);
        QWidget *window = awaitWindow(kDateTitle);
        ASSERT_TRUE(window);
        EXPECT_EQ(child<QLabel>(window, "?RETURNVALUE:PROMPT")->text(), QStringLiteral("From date"));
        expectNamedControls(window); // heard as the prompt it is asked under
        EXPECT_EQ(entryText(window, "?RETVALUE"), shortDate(platform::today()));
        typeInto(window, "?RETVALUE", QStringLiteral("3/15/2025"));
        click(window, "?CLOSE");
        ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->toInteger(), platform::dateSerial(2025, 3, 15));
        // Stored under the prompt text as written, space and all.
        EXPECT_EQ(inventorySettings().get(QStringLiteral("InputDate"), QStringLiteral("From date")),
                  QString::number(platform::dateSerial(2025, 3, 15)));

        // Cleared so that the wait below sees this call's answer, not the one before.
        result.reset();
        start([] { return platform::Value(InputDate(QStringLiteral("From date"))); }, result);
        window = awaitWindow(kDateTitle);
        EXPECT_EQ(entryText(window, "?RETVALUE"), QStringLiteral("3/15/2025"));
        click(window, "?CLOSE");
        ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));

        result.reset();
        // No answer is remembered under "To date", so closing untouched returns today itself.
        start([] { return platform::Value(InputDate(QStringLiteral("To date"))); }, result);
        window = awaitWindow(kDateTitle);
        EXPECT_EQ(entryText(window, "?RETVALUE"), shortDate(platform::today()));
        click(window, "?CLOSE");
        ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->toInteger(), platform::today());
        // Its window's place is kept with the program's other windows.
        EXPECT_EQ(platform::appSettings().get(QStringLiteral("InputDate"), QStringLiteral("Maximize")),
                  QStringLiteral("No"));
    });
}

// A date that is no date is refused with a message and the prompt stays open, however the user
// tries to close it; the answer given before is neither returned nor written over.
TEST_F(ReportPromptsTest, ADateThatIsNoDateIsRefusedAndThePromptStaysOpen)
{
    run([&] {
        const QString earlier = QString::number(platform::dateSerial(2025, 3, 15));
        // An earlier answer is seeded so the test can show that refused dates never overwrite it.
        inventorySettings().put(QStringLiteral("InputDate"), QStringLiteral("From date"), earlier);
        std::optional<platform::Value> result;
        start([] { return platform::Value(InputDate(QStringLiteral("From date"))); }, result);
        // The prompt's window goes with the prompt: a prompt that closes leaves no window to test.
        const QPointer<QWidget> window = awaitWindow(kDateTitle);
        ASSERT_TRUE(window);
        const char *const stillOpen = "the prompt closed on a date that is no date";
        // A text that is no date, a month and day out of range, and a day past the end of a month
        // that exists.
        for (const char *typed : {"hello", "13/45/2025", "2/30/2025"}) {
            SCOPED_TRACE(typed);
            // Counted before each try so that each refusal must add exactly one message.
            const qsizetype told = m_messages->shown().size();
            typeInto(window, "?RETVALUE", QString::fromLatin1(typed));
            click(window, "?CLOSE");
            // Lets the refusal's message and the window's events run before anything is checked.
            settle();
            ASSERT_EQ(m_messages->shown().size(), told + 1);
            EXPECT_EQ(m_messages->shown().last().title, QStringLiteral("Invalid Date"));
            EXPECT_TRUE(m_messages->shown().last().text.contains(QLatin1String("From date")));
            ASSERT_TRUE(window && window->isVisible()) << stillOpen;
            EXPECT_EQ(entryText(window, "?RETVALUE"), QString::fromLatin1(typed));
        }
        // The close box is refused in the same way as Ok.
        window->close();
        settle();
        ASSERT_TRUE(window && window->isVisible()) << stillOpen;
        EXPECT_FALSE(result.has_value());
        EXPECT_EQ(inventorySettings().get(QStringLiteral("InputDate"), QStringLiteral("From date")), earlier);

        // A real date then closes the prompt, and only now is the stored answer replaced.
        typeInto(window, "?RETVALUE", QStringLiteral("2/28/2025"));
        click(window, "?CLOSE");
        ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->toInteger(), platform::dateSerial(2025, 2, 28));
        EXPECT_EQ(inventorySettings().get(QStringLiteral("InputDate"), QStringLiteral("From date")),
                  QString::number(platform::dateSerial(2025, 2, 28)));
    });
}

TEST_F(ReportPromptsTest, UserPromptGivesNumbersAsNumbersAndOtherTextAsText)
{
    // `number` is whether the prompt must answer a number; `expected` is compared as text.
    struct Case {
        const char *typed;
        platform::Value expected;
        bool number;
    };
    // The third case shows the answer cut to its first 30 characters, and that cut text is also
    // what is stored.
    const Case cases[] = {
        {"2024", platform::Value(2024), true},
        {"Kelly", platform::Value("Kelly"), false},
        {"A text longer than thirty characters", platform::Value("A text longer than thirty char"), false},
    };
    run([&] {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            std::optional<platform::Value> result;
            start([] { return InputUser(QStringLiteral("Customer")); }, result);
            QWidget *window = awaitWindow(kUserTitle);
            ASSERT_TRUE(window);
            typeInto(window, "?USER", QString::fromLatin1(c.typed));
            click(window, "?CLOSE");
            ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
            EXPECT_EQ(result->isNumber(), c.number);
            EXPECT_EQ(result->toString(), c.expected.toString());
            // The remembered answer is the same text the prompt returned.
            EXPECT_EQ(inventorySettings().get(QStringLiteral("InputUser"), QStringLiteral("Customer")),
                      c.expected.toString());
        }
    });
}

// A number with more digits than can be read is refused as out of range, not answered as 0;
// the entry keeps it for mending.
TEST_F(ReportPromptsTest, AUserNumberTooLongToReadIsRefusedAndThePromptStaysOpen)
{
    run([&] {
        std::optional<platform::Value> result;
        start([] { return InputUser(QStringLiteral("Customer")); }, result);
        const QPointer<QWidget> window = awaitWindow(kUserTitle);
        ASSERT_TRUE(window);
        // 25 nines, typed in place of a readable number.
        const QString tooLong(25, u'9');
        typeInto(window, "?USER", tooLong);
        click(window, "?CLOSE");
        settle();
        // Nothing has been shown earlier in this run, so this refusal is the only message.
        ASSERT_EQ(m_messages->shown().size(), 1);
        EXPECT_EQ(m_messages->shown().last().title, QStringLiteral("Range Error"));
        EXPECT_TRUE(m_messages->shown().last().text.contains(QLatin1String("Customer")));
        ASSERT_TRUE(window && window->isVisible()) << "the prompt closed on a number too long to read";
        EXPECT_EQ(entryText(window, "?USER"), tooLong);
        EXPECT_FALSE(result.has_value());

        // 18 nines are read, and the answer keeps every digit.
        typeInto(window, "?USER", QString(18, u'9'));
        click(window, "?CLOSE");
        ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->toString(), QString(18, u'9'));
    });
}

// However the window is closed, what the entry holds is kept and returned: Enter answers as Ok,
// the default button, does and Esc as the close box does, in both prompts.
TEST_F(ReportPromptsTest, EnterAnswersAsOkAndEscAsTheCloseBoxKeepingWhatWasTyped)
{
    // Each way of closing, with the response code platform::lastResponse must give after it.
    const struct {
        const char *how;
        std::function<void(QWidget *, QLineEdit *)> close;
        platform::Response response;
    } ways[] = {
        {"Ok", [](QWidget *window, QLineEdit *) { click(window, "?CLOSE"); }, platform::RequestCompleted},
        {"Enter", [](QWidget *, QLineEdit *entry) { QTest::keyClick(entry, Qt::Key_Return); }, platform::RequestCompleted},
        {"close box", [](QWidget *window, QLineEdit *) { window->close(); }, platform::RequestCancelled},
        {"Esc", [](QWidget *, QLineEdit *entry) { QTest::keyClick(entry, Qt::Key_Escape); }, platform::RequestCancelled},
    };
    // For the date prompt `kept` is the stored serial, not the text typed, which is what both the
    // answer and the remembered value show.
    const struct {
        const QString &title;
        const char *entry;
        const char *section;
        std::function<platform::Value()> ask;
        QString typed;
        QString kept;
    } prompts[] = {
        {kUserTitle, "?USER", "InputUser", [] { return InputUser(QStringLiteral("Venue")); },
         QStringLiteral("Blue Moon"), QStringLiteral("Blue Moon")},
        {kDateTitle, "?RETVALUE", "InputDate", [] { return platform::Value(InputDate(QStringLiteral("Venue"))); },
         QStringLiteral("3/15/2025"), QString::number(platform::dateSerial(2025, 3, 15))},
    };
    run([&] {
        for (const auto &prompt : prompts) {
            for (const auto &way : ways) {
                SCOPED_TRACE(prompt.title.toStdString() + " closed by " + way.how);
                // Cleared so the entry starts empty and what is kept can only come from typing.
                inventorySettings().put(QLatin1String(prompt.section), QStringLiteral("Venue"), QString());
                std::optional<platform::Value> result;
                std::optional<int> response;
                // The response is recorded after the answer on the same thread, so waiting for the
                // response ensures both are set.
                threads().start([&] {
                    result = prompt.ask();
                    response = platform::lastResponse();
                }, QStringLiteral("Report"), 25000);
                QWidget *window = awaitWindow(prompt.title);
                ASSERT_TRUE(window);
                // Ok being the default button is what lets Enter in the entry answer as Ok.
                EXPECT_TRUE(child<QPushButton>(window, "?CLOSE")->isDefault());
                typeInto(window, prompt.entry, prompt.typed);
                // The entry is passed for the key presses; the other ways use only the window.
                way.close(window, child<QLineEdit>(window, prompt.entry));
                ASSERT_TRUE(yieldUntil([&] { return response.has_value(); }));
                EXPECT_EQ(result->toString(), prompt.kept);
                EXPECT_EQ(*response, way.response);
                EXPECT_EQ(inventorySettings().get(QLatin1String(prompt.section), QStringLiteral("Venue")), prompt.kept);
            }
        }
    });
}

TEST_F(ReportPromptsTest, LongPromptWidensTheWindowAndOkStaysCentred)
{
    run([&] {
        // The window width for the short text, then for the long one, compared after the loop.
        QList<int> widths;
        for (const QString &prompt : {QStringLiteral("Year"),
                                      QStringLiteral("The first year of the engagements to be listed in this report")}) {
            std::optional<platform::Value> result;
            start([prompt] { return InputUser(prompt); }, result);
            QWidget *window = awaitWindow(kUserTitle);
            ASSERT_TRUE(window);
            auto *label = child<QLabel>(window, "?USER:PROMPT");
            auto *entry = child<QLineEdit>(window, "?USER");
            auto *ok = child<QPushButton>(window, "?CLOSE");
            // The entry starts 5 dialog units right of the label's right edge, converted to pixels
            // for this window.
            EXPECT_EQ(entry->x(), label->x() + label->width() + platform::dialogUnitsToPixelsX(window, 5));
            EXPECT_LE(entry->geometry().right(), window->width());
            // Centred to within one pixel, allowing for integer halving of the widths.
            EXPECT_LE(std::abs(ok->geometry().center().x() - window->width() / 2), 1);
            widths << window->width();
            click(window, "?CLOSE");
            ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
        }
        EXPECT_GT(widths[1], widths[0]);
    });
}

// A report binds both prompts; within one run a prompt text is asked once however often the
// expression calling it is evaluated, and a call without a prompt text is accepted.
TEST_F(ReportPromptsTest, BoundPromptsAskOncePerRunAndPromptText)
{
    run([&] {
        std::optional<platform::Value> result;
        // The whole report runs on its own thread so that its prompt windows can be answered here.
        threads().start(
            [&] {
                RunPrompts prompts;
                platform::NameScope scope;
                // Binding puts both prompt names into the scope, so expressions compiled against
                // it can call them.
                prompts.bind(scope);
                // Inside the expression's quoted literal a doubled quote stands for one, so typing
                // M yields Son:Title >= 'M'.
                const platform::Expression filter = platform::Expression::compile(
                    QStringLiteral("'Son:Title >= ''' & InputUser('From title') & ''''"), scope);
                const platform::Expression noArgument = platform::Expression::compile(QStringLiteral("InputDate()"), scope);
                QString text;
                // Three evaluations, one for each record, must show only one window for this
                // prompt text.
                for (int record = 0; record < 3; ++record)
                    text = filter.evaluate().value.toString();
                // Called with no prompt text, the date prompt asks under "Return Value", as
                // checked below.
                noArgument.evaluate();
                result = platform::Value(text);
            },
            QStringLiteral("Report"), 25000);
        QWidget *window = awaitWindow(kUserTitle);
        ASSERT_TRUE(window);
        EXPECT_EQ(child<QLabel>(window, "?USER:PROMPT")->text(), QStringLiteral("From title"));
        typeInto(window, "?USER", QStringLiteral("M"));
        click(window, "?CLOSE");
        // Asked once: the next window is the date prompt, not this one again.
        window = awaitWindow(kDateTitle);
        ASSERT_TRUE(window);
        EXPECT_EQ(child<QLabel>(window, "?RETURNVALUE:PROMPT")->text(), QStringLiteral("Return Value"));
        click(window, "?CLOSE");
        ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
        EXPECT_EQ(result->toString(), QStringLiteral("Son:Title >= 'M'"));
        // Only the one text was ever asked, so only it is remembered in this section.
        EXPECT_EQ(inventorySettings().keys(QStringLiteral("InputUser")), QStringList({"From title"}));
    });
}


// A remembered answer is offered only when it is one the entry could have given: the text
// prompt's of 30 characters is, one of 31 is not; nor is a date padded past that width.
TEST_F(ReportPromptsTest, RememberedAnswersLongerThanTheEntryTakesAreNotOffered)
{
    struct Case {
        bool user; // the text prompt, else the date prompt
        QString remembered;
        QString offered;
    };
    run([&] {
        // The remembered date is stored as its serial in text form.
        const QString date = QString::number(platform::dateSerial(2025, 3, 15));
        const Case cases[] = {
            {true, QString(30, u'k'), QString(30, u'k')},
            {true, QString(31, u'k'), QString()},
            {false, date, QStringLiteral("3/15/2025")},
            {false, QString(31 - date.size(), u'0') + date, shortDate(platform::today())},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.remembered.toStdString());
            const bool user = c.user;
            // Seeded under the text each case asks, so the prompt finds it at once.
            inventorySettings().put(user ? QStringLiteral("InputUser") : QStringLiteral("InputDate"),
                                    QStringLiteral("Asked"), c.remembered);
            std::optional<platform::Value> result;
            if (user)
                start([] { return InputUser(QStringLiteral("Asked")); }, result);
            else
                start([] { return platform::Value(InputDate(QStringLiteral("Asked"))); }, result);
            QWidget *window = awaitWindow(user ? kUserTitle : kDateTitle);
            ASSERT_TRUE(window);
            // Each prompt's entry has its own name, so the one read follows the case.
            EXPECT_EQ(entryText(window, user ? "?USER" : "?RETVALUE"), c.offered);
            click(window, "?CLOSE");
            ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
        }
    });
}

// A file of remembered answers larger than the program ever makes it is set aside whole, the
// user is told where, and the prompt offers its default.
TEST_F(ReportPromptsTest, AnAnswersFileLargerThanItsBoundIsSetAsideAndTheDefaultOffered)
{
    // The saved answer inside this oversized file must not be offered, so the entry showing today
    // shows that the file was not read.
    const QByteArray oversized =
        gig::test::oversizedSettings("[InputDate]\nFrom date=80000\n", inventorySettings().maxBytes());
    gig::test::writeSettingsFile(QStringLiteral("invntory.ini"), oversized);
    run([&] {
        std::optional<platform::Value> result;
        start([] { return platform::Value(InputDate(QStringLiteral("From date"))); }, result);
        QWidget *window = awaitWindow(kDateTitle);
        ASSERT_TRUE(window);
        EXPECT_EQ(entryText(window, "?RETVALUE"), shortDate(platform::today()));
        click(window, "?CLOSE");
        ASSERT_TRUE(yieldUntil([&] { return result.has_value(); }));
    });
    // Checked after the run, when the file has been set aside and the user shown where it went.
    EXPECT_TRUE(gig::test::setAsideWhole(QStringLiteral("invntory.ini"), oversized, shownTexts()));
}

} // namespace
} // namespace gig::system::test
