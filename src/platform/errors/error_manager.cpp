/*
 * Fills the numbered messages of the message table with the caller's texts and shows them through
 * a replaceable presenter, keeping each thread's last message and stack of open procedure names.
 * Every operation copies what it needs (presenter, end handler, status fields) under the lock and
 * calls the presenter only after releasing it, so a presenter waiting on the user blocks no other
 * thread. Fatal messages, and stop boxes not answered Yes, then run the end-program handler.
 * composeMessage gives the same expanded text without showing anything.
 */
#include "platform/errors/error_manager.h"

#include "platform/errors/message_table.h"
#include "platform/errors/stderr_presenter.h"

#include <QStringView>

#include <cstdlib>

namespace gig::platform {

namespace {

// Added after the placeholders are filled, only to messages whose level is Fatal.
const QString kFatalSuffix = QStringLiteral("  Press OK to end this application");

std::shared_ptr<MessagePresenter> defaultPresenter()
{
    return std::make_shared<StderrPresenter>();
}

void endProgram()
{
    // The default handler never returns, so raise() answers Fatal only when a replacement handler
    // does return.
    std::exit(EXIT_FAILURE);
}

// One pass over the table text, so that a filled-in text is never itself expanded and a "|"
// inside it stays a "|".
QString compose(const QString &text, const MessageTexts &texts)
{
    // Names match case-blind at any '%'; a '%' that starts none of them is copied as it stands.
    // Example: "No %File|%ErrorText" with file "a|b" gives "No a|b", a line break, then the error
    // text.
    const std::pair<QString, const QString *> placeholders[] = {
        {QStringLiteral("%File"), &texts.file},         {QStringLiteral("%Key"), &texts.key},
        {QStringLiteral("%Field"), &texts.field},       {QStringLiteral("%Message"), &texts.message},
        {QStringLiteral("%ErrorText"), &texts.errorText},
    };
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'|') {
            out += u'\n';
            ++i;
            continue;
        }
        bool filled = false;
        if (text[i] == u'%') {
            for (const auto &[name, value] : placeholders) {
                if (QStringView(text).mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    out += *value;
                    i += name.size();
                    filled = true;
                    break;
                }
            }
        }
        if (!filled)
            out += text[i++];
    }
    return out;
}

} // namespace

QString composeMessage(Message message, const MessageTexts &texts)
{
    const std::optional<MessageDefinition> definition = findMessage(message);
    // A number missing from the table gives an empty text here, while raise() shows a notification
    // saying it is missing.
    return definition ? compose(definition->text, texts) : QString();
}

ErrorManager::ErrorManager()
    : m_presenter(defaultPresenter())
    , m_endProgram(endProgram)
{
}

void ErrorManager::setPresenter(std::shared_ptr<MessagePresenter> presenter)
{
    std::lock_guard guard(m_lock);
    // Callers holding the old presenter through a copy keep it alive until their show() returns.
    m_presenter = presenter ? std::move(presenter) : defaultPresenter();
}

void ErrorManager::setEndProgramHandler(std::function<void()> handler)
{
    std::lock_guard guard(m_lock);
    m_endProgram = handler ? std::move(handler) : endProgram;
}

void ErrorManager::pushProcedure(const QString &name)
{
    std::lock_guard guard(m_lock);
    m_status.local().procedures.append(name);
}

void ErrorManager::popProcedure()
{
    std::lock_guard guard(m_lock);
    QStringList &procedures = m_status.local().procedures;
    // A pop with no open procedure is ignored, so an unbalanced close does not fail.
    if (!procedures.isEmpty())
        procedures.removeLast();
}

QString ErrorManager::procedure() const
{
    std::lock_guard guard(m_lock);
    const QStringList &procedures = m_status.local().procedures;
    return procedures.isEmpty() ? QString() : procedures.last();
}

ErrorStatus ErrorManager::status() const
{
    std::lock_guard guard(m_lock);
    // Answers a copy, so the caller's status does not follow later messages.
    return m_status.local();
}

void ErrorManager::inform(const QString &title, const QString &text)
{
    PresentedMessage message;
    std::shared_ptr<MessagePresenter> presenter;
    {
        std::lock_guard guard(m_lock);
        message.title = title;
        message.text = text;
        // Copied under the lock and shown outside it; the shared pointer keeps this presenter
        // alive even if setPresenter replaces it meanwhile.
        presenter = m_presenter;
    }
    presenter->show(message);
}

bool ErrorManager::confirm(const QString &title, const QString &text)
{
    PresentedMessage message;
    message.level = Level::Question;
    message.buttons = MessageButtons::YesNo;
    std::shared_ptr<MessagePresenter> presenter;
    {
        std::lock_guard guard(m_lock);
        message.title = title;
        message.text = text;
        presenter = m_presenter;
    }
    return presenter->show(message) == MessageAnswer::Yes;
}

Level ErrorManager::raise(Message message, const MessageTexts &texts)
{
    const int number = int(message);
    // A number not in the table still becomes a Notify message whose text names the number, so the
    // status below records it like any other.
    const MessageDefinition definition = findMessage(message).value_or(
        MessageDefinition{number, Level::Notify, QStringLiteral("Error"),
                          QStringLiteral("Message %1 is not in the message table.").arg(number)});
    PresentedMessage shown;
    std::shared_ptr<MessagePresenter> presenter;
    std::function<void()> endHandler;
    {
        std::lock_guard guard(m_lock);
        ErrorStatus &status = m_status.local();
        // Recorded before the message is shown, so the thread's status reflects it even when a
        // fatal handler ends the program.
        status.texts = texts;
        status.lastNumber = number;
        status.lastLevel = definition.level;
        shown.number = number;
        shown.level = definition.level;
        shown.title = definition.title;
        shown.text = compose(definition.text, texts);
        if (definition.level == Level::Fatal)
            shown.text += kFatalSuffix;
        if (!status.procedures.isEmpty())
            shown.procedure = status.procedures.last();
        shown.buttons = definition.level == Level::Question ? MessageButtons::YesNo : MessageButtons::Ok;
        presenter = m_presenter;
        endHandler = m_endProgram;
    }
    const MessageAnswer answer = presenter->show(shown);
    switch (definition.level) {
    case Level::Question:
        // Yes answers Ok; any other answer, No included, answers Cancelled.
        return answer == MessageAnswer::Yes ? Level::Ok : Level::Cancelled;
    case Level::Fatal:
        // The handler copied under the lock runs here, outside it.
        endHandler();
        return Level::Fatal;
    default:
        return definition.level;
    }
}

void ErrorManager::stop(const QString &text)
{
    PresentedMessage message;
    message.level = Level::Question;
    message.title = QStringLiteral("Stop");
    message.text = text + QStringLiteral("\n\nGo on? No ends the program.");
    message.buttons = MessageButtons::YesNo;
    std::shared_ptr<MessagePresenter> presenter;
    std::function<void()> endHandler;
    {
        std::lock_guard guard(m_lock);
        if (!m_status.local().procedures.isEmpty())
            message.procedure = m_status.local().procedures.last();
        presenter = m_presenter;
        endHandler = m_endProgram;
    }
    if (presenter->show(message) != MessageAnswer::Yes)
        endHandler();
}

ErrorManager &appErrors()
{
    // A function-local static: built once, on first use, with its initialisation safe across
    // threads.
    static ErrorManager manager;
    return manager;
}

MessageAnswer ErrorManager::present(const PresentedMessage &message)
{
    std::shared_ptr<MessagePresenter> presenter;
    {
        std::lock_guard guard(m_lock);
        presenter = m_presenter;
    }
    // Unlike raise(), this leaves the thread's status untouched.
    return presenter->show(message);
}

} // namespace gig::platform
