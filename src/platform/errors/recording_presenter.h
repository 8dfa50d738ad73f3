#pragma once

#include "platform/errors/message_presenter.h"

#include <QList>

#include <deque>
#include <mutex>

namespace gig::platform {

// A presenter for tests: keeps every message it is shown and answers questions from a script
// (Yes once the script is used up); OK boxes answer Ok.
class RecordingPresenter : public MessagePresenter {
public:
    MessageAnswer show(const PresentedMessage &message) override;

    void answerNext(MessageAnswer answer);
    QList<PresentedMessage> shown() const;

private:
    mutable std::mutex m_lock;
    QList<PresentedMessage> m_shown;
    std::deque<MessageAnswer> m_answers;
};

} // namespace gig::platform
