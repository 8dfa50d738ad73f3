#include "reports/report_prompts.h"

#include "common/window_style_class.h"

#include "platform/core/date.h"
#include "platform/core/decimal.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/errors/error_manager.h"
#include "platform/expr/name_scope.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/handover.h"
#include "platform/ui/dialog_units.h"
#include "platform/ui/input_limit.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/response_code.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_manager.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <optional>
#include <utility>

namespace gig::system {

namespace {

using platform::ControlKind;
using platform::Level;

constexpr int kUserWidth = 30;

// One prompt as its window and its remembered answers differ.
struct PromptKind {
    const char *procedure; // also the INI section of its answers and of its window's place
    platform::WindowDecl decl;
    int prompt; // control numbers
    int entry;
    int ok;
    const char *picture;
    int entryWidth; // dialog units
};

const PromptKind &dateKind()
{
    enum { Prompt = 1, Entry, Ok };
    static const PromptKind kind{
        "InputDate",
        {"Input Date",
         {
             {.number = Prompt, .use = "?RETURNVALUE:PROMPT", .kind = ControlKind::Prompt, .text = "Return Value"},
             {.number = Entry, .use = "?RETVALUE", .kind = ControlKind::Entry, .picture = "@D17"},
             {.number = Ok, .use = "?CLOSE", .kind = ControlKind::Button, .text = "Ok"},
         }},
        Prompt, Entry, Ok, "@D17", 60};
    return kind;
}

const PromptKind &userKind()
{
    enum { Ok = 1, Prompt, Entry };
    static const PromptKind kind{
        "InputUser",
        {"User Input",
         {
             {.number = Ok, .use = "?CLOSE", .kind = ControlKind::Button, .text = "Ok"},
             {.number = Prompt, .use = "?USER:PROMPT", .kind = ControlKind::Prompt, .text = "User:"},
             {.number = Entry, .use = "?USER", .kind = ControlKind::Entry, .picture = "@s30",
              .tip = "User Input"},
         }},
        Prompt, Entry, Ok, "@s30", 124};
    return kind;
}

QString sectionOf(const PromptKind &kind)
{
    return QString::fromLatin1(kind.procedure);
}

// The prompt text the window was drawn with.
QString ownPrompt(const PromptKind &kind)
{
    for (const platform::ControlDecl &control : kind.decl.controls) {
        if (control.number == kind.prompt)
            return QString::fromLatin1(control.text);
    }
    return {};
}

// The window of one prompt: the prompt text, the entry sized to its picture, Ok centred below.
class PromptWindow : public platform::WindowManager {
public:
    PromptWindow(const PromptKind &kind, const QString &prompt, const platform::Value &initial)
        : WindowManager(sectionOf(kind), kind.decl), m_kind(kind), m_prompt(prompt), m_picture(
              QString::fromLatin1(kind.picture)), m_value(initial)
    {
    }

    const platform::Value &value() const { return m_value; }

    Level init() override
    {
        nameProcedure();
        if (const Level level = WindowManager::init(); level != Level::Ok)
            return level;
        setFirstField(m_kind.entry);
        setCloseControl(m_kind.ok, platform::RequestCompleted);
        openWindow();
        alertEndSession();
        entry()->setText(m_picture.format(m_value));
        if (m_picture.kind() == platform::Picture::Kind::String)
            platform::limitInput(entry(), kUserWidth);
        layOut();
        applyStyle();
        restorePosition();
        // Enter answers as Ok, the default button, does; Esc as the close box does.
        control<QPushButton>(m_kind.ok)->setDefault(true);
        alertKey(platform::KeyCode::Enter);
        alertKey(platform::KeyCode::Esc);
        return Level::Ok;
    }

    Level takeAlertKey(int keyCode, int control) override
    {
        switch (keyCode) {
        case platform::KeyCode::Enter: post(platform::WindowEvent::Accepted, m_kind.ok); return Level::Notify;
        case platform::KeyCode::Esc: post(platform::WindowEvent::CloseWindow); return Level::Notify;
        default: return WindowManager::takeAlertKey(keyCode, control);
        }
    }

    Level takeAccepted(int control) override
    {
        if ((control == m_kind.entry || control == m_kind.ok) && !acceptEntry())
            return Level::Notify;
        return WindowManager::takeAccepted(control);
    }

    // The close box answers as Ok does.
    Level takeCloseWindow() override
    {
        if (!acceptEntry())
            return Level::Notify;
        return WindowManager::takeCloseWindow();
    }

protected:
    void applyStyle() override { appStyle().applyToWindow(procedureName(), window()); }

private:
    QLineEdit *entry() const { return control<QLineEdit>(m_kind.entry); }

    // What keeps the entry's text from being the answer: a date that is no date, or a number
    // with more digits than can be read (never to be taken as 0).
    std::optional<std::pair<platform::Message, platform::MessageTexts>> refusal(const QString &text) const
    {
        if (m_picture.isUnreadableDate(text))
            return {{platform::Message::InvalidDate,
                     {.field = m_prompt, .message = m_picture.format(platform::Value(platform::today()))}}};
        if (platform::isNumeric(text) && !platform::Value(text).toDecimal().isValid())
            return {{platform::Message::ValueOutOfRange, {.field = m_prompt, .message = platform::Decimal::readableRange()}}};
        return std::nullopt;
    }

    // Takes what the entry shows as the answer. Text that cannot be taken is refused: the user
    // is told, the entry keeps it for mending, and the answer stays what it was. Leaving the
    // entry by pressing Ok is one attempt, told once: the same text is not told twice in a row.
    bool acceptEntry()
    {
        const QString text = entry()->text();
        if (const auto refused = refusal(text)) {
            if (text != m_refused) {
                m_refused = text;
                platform::appErrors().raise(refused->first, refused->second);
            } else {
                m_refused.clear();
            }
            select(m_kind.entry);
            entry()->selectAll();
            return false;
        }
        m_refused.clear();
        m_value = m_picture.deformat(text);
        entry()->setText(m_picture.format(m_value));
        return true;
    }

    // The entry stands 5 units right of the prompt; the window is as wide as both and 29 units.
    void layOut()
    {
        QWidget *w = window();
        delete w->layout(); // the controls stay; they are placed here instead
        auto *label = control<QLabel>(m_kind.prompt);
        auto *ok = control<QPushButton>(m_kind.ok);
        setPromptText(m_kind.prompt, m_prompt);
        label->adjustSize();
        const auto x = [w](int units) { return platform::dialogUnitsToPixelsX(w, units); };
        const auto y = [w](int units) { return platform::dialogUnitsToPixelsY(w, units); };
        const int entryWidth = x(m_kind.entryWidth);
        const int entryHeight = entry()->sizeHint().height();
        const int top = y(7);
        label->move(x(4), top + (entryHeight - label->height()) / 2);
        entry()->setGeometry(label->x() + label->width() + x(5), top, entryWidth, entryHeight);
        const int width = label->width() + entryWidth + x(29);
        const QSize button = ok->sizeHint();
        ok->setGeometry(width / 2 - button.width() / 2, top + entryHeight + y(7), button.width(), button.height());
        w->setFixedSize(width, ok->y() + button.height() + y(7));
        outerWindow()->adjustSize();
    }

    const PromptKind &m_kind;
    const QString m_prompt;
    const platform::Picture m_picture;
    platform::Value m_value;
    QString m_refused; // the text last refused
};

platform::Value ask(const PromptKind &kind, const QString &prompt, const platform::Value &initial)
{
    PromptWindow window(kind, prompt, initial);
    platform::lastResponse() = std::uint8_t(window.run());
    return window.value();
}

// An answer kept is no longer than the user's entry takes (a date is kept as its day number):
// a longer one is not the program's and is not offered.
QString remembered(const PromptKind &kind, const QString &prompt, const QString &defaultValue)
{
    return inventorySettings().text(sectionOf(kind), prompt, kUserWidth, defaultValue);
}

void remember(const PromptKind &kind, const QString &prompt, const QString &answer)
{
    // A prompt text that cannot be a key (blank, or holding "=") is asked but not remembered.
    inventorySettings().put(sectionOf(kind), prompt, answer);
}

} // namespace

platform::SettingsManager &inventorySettings()
{
    // Two sections (the date and the text prompts) with room for 512 answers each, a line of a
    // prompt text and its answer within 1 KiB; an answer that would pass it is not remembered.
    constexpr qint64 maxBytes = qint64(2) /* sections */ * 512 /* prompts */ * 1024 /* bytes */;
    static platform::SettingsManager settings(QStringLiteral("invntory.ini"), maxBytes);
    return settings;
}

qint64 InputDate(const QString &prompt)
{
    const PromptKind &kind = dateKind();
    bool known = false;
    qint64 initial = remembered(kind, prompt, {}).toLongLong(&known);
    if (!known)
        initial = platform::today();
    const qint64 answer = ask(kind, prompt, platform::Value(initial)).toInteger();
    remember(kind, prompt, QString::number(answer));
    return answer;
}

platform::Value InputUser(const QString &prompt)
{
    const PromptKind &kind = userKind();
    const QString answer = platform::fitToWidth(ask(kind, prompt, remembered(kind, prompt, {})).toString(), kUserWidth);
    remember(kind, prompt, answer);
    if (platform::isNumeric(answer))
        return platform::Value(answer).toDecimal();
    return answer;
}

void RunPrompts::bind(platform::NameScope &scope)
{
    // Without an argument a prompt shows its window's own prompt text.
    const auto once = [](std::map<QString, platform::Value> &answers, const PromptKind &kind,
                         const std::vector<platform::Value> &args, platform::Value (*ask)(const QString &)) {
        const QString prompt = args.empty() ? ownPrompt(kind) : platform::clip(args.front().toString());
        auto found = answers.find(prompt);
        if (found == answers.end())
            found = answers.emplace(prompt, ask(prompt)).first;
        return found->second;
    };
    scope.bindFunction(QStringLiteral("InputDate"), 0, 1, [this, once](const std::vector<platform::Value> &args) {
        return once(m_dates, dateKind(), args, [](const QString &prompt) { return platform::Value(InputDate(prompt)); });
    });
    scope.bindFunction(QStringLiteral("InputUser"), 0, 1, [this, once](const std::vector<platform::Value> &args) {
        return once(m_users, userKind(), args, &InputUser);
    });
}

} // namespace gig::system
