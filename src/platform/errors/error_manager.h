#pragma once

#include "platform/errors/error_status.h"
#include "platform/errors/level.h"
#include "platform/errors/message_presenter.h"
#include "platform/threads/per_thread.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace gig::platform {

// Shows the numbered messages of the message table with the raising thread's texts filled in.
// Every logical thread has its own status (texts, last message, open procedures), so threads
// never see each other's errors. Each operation holds the manager's lock, except while the
// presenter shows a message (which may wait for the user).
class ErrorManager {
public:
    ErrorManager();

    // A null presenter restores the default, which writes to standard error.
    void setPresenter(std::shared_ptr<MessagePresenter> presenter);
    // Run after a fatal message has been shown; the default ends the process. An empty
    // function restores the default.
    void setEndProgramHandler(std::function<void()> handler);

    // The calling thread's texts for %File, %Key, %Field, %Message and %ErrorText; set them
    // before raising. They stay until set again.
    void setFile(const QString &text);
    void setKey(const QString &text);
    void setField(const QString &text);
    void setMessageText(const QString &text);
    void setErrorText(const QString &text);

    // A window procedure names itself when it opens and clears the name when it closes;
    // a message names the innermost open procedure of its thread.
    void pushProcedure(const QString &name);
    void popProcedure();
    QString procedure() const;

    ErrorStatus status() const;

    // Shows message `number` of the table. Answers, by its level: a question Ok for Yes and
    // Cancelled for No; a notification Notify; a fatal message runs the end-program handler and
    // answers Fatal only when that handler returns. A number missing from the table is shown
    // as a notification that says so.
    Level raise(int number);
    // The same with the %Message text set first.
    Level raise(int number, const QString &messageText);

private:
    void setText(QString ErrorStatus::*text, const QString &value);

    mutable std::mutex m_lock;
    std::shared_ptr<MessagePresenter> m_presenter;
    std::function<void()> m_endProgram;
    mutable PerThread<ErrorStatus> m_status;
};

// The process-wide error manager.
ErrorManager &appErrors();

} // namespace gig::platform
