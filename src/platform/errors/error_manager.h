#pragma once

#include "platform/errors/error_status.h"
#include "platform/errors/level.h"
#include "platform/errors/message_presenter.h"
#include "platform/errors/message_table.h"
#include "platform/threads/per_thread.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace gig::platform {

// Shows the numbered messages of the message table with the texts of the raising call filled
// in. Every logical thread has its own status (last message, open procedures), so threads never
// see each other's errors. Each operation holds the manager's lock, except while the
// presenter shows a message (which may wait for the user).
class ErrorManager {
public:
    ErrorManager();

    // A null presenter restores the default, which writes to standard error.
    void setPresenter(std::shared_ptr<MessagePresenter> presenter);
    // Run after a fatal message has been shown; the default ends the process. An empty
    // function restores the default.
    void setEndProgramHandler(std::function<void()> handler);

    // A window procedure names itself when it opens and clears the name when it closes;
    // a message names the innermost open procedure of its thread.
    void pushProcedure(const QString &name);
    void popProcedure();
    QString procedure() const;

    ErrorStatus status() const;

    // Shows a message of the table with its placeholders filled from `texts`. Answers, by its
    // level: a question Ok for Yes and Cancelled for No; a notification Notify; a fatal message
    // runs the end-program handler and answers Fatal only when that handler returns. A message
    // missing from the table is shown as a notification that says so.
    Level raise(Message message, const MessageTexts &texts = {});
    // Shows a text of a component's own (not a message of the table) with an information icon
    // and an OK button, through the same presenter.
    void inform(const QString &title, const QString &text);
    // Asks a question of a component's own with Yes and No; true for Yes.
    bool confirm(const QString &title, const QString &text);

    // A stop box for diagnostics: shows the text and asks whether to go on; No runs the
    // end-program handler.
    void stop(const QString &text);

    // Shows a message that the caller composed itself (its own caption and text) through the
    // presenter, as raise() shows the table's.
    MessageAnswer present(const PresentedMessage &message);

private:
    mutable std::mutex m_lock;
    std::shared_ptr<MessagePresenter> m_presenter;
    std::function<void()> m_endProgram;
    mutable PerThread<ErrorStatus> m_status;
};

// The text a message of the table shows, its placeholders filled and its line breaks made,
// for a caller that reports it in a box of its own.
QString composeMessage(Message message, const MessageTexts &texts);

// The process-wide error manager.
ErrorManager &appErrors();

} // namespace gig::platform
