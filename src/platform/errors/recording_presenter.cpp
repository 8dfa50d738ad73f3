/*
 * Records each message under one mutex, so shows from several threads and reads by the test never
 * interleave. Scripted answers are used in order and only by Yes/No questions, so an OK box leaves
 * the script for the next question.
 */
#include "platform/errors/recording_presenter.h"

namespace gig::platform {

MessageAnswer RecordingPresenter::show(const PresentedMessage &message)
{
    std::lock_guard guard(m_lock);
    m_shown.append(message);
    if (message.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    if (m_answers.empty())
        return MessageAnswer::Yes;
    const MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void RecordingPresenter::answerNext(MessageAnswer answer)
{
    std::lock_guard guard(m_lock);
    m_answers.push_back(answer);
}

QList<PresentedMessage> RecordingPresenter::shown() const
{
    std::lock_guard guard(m_lock);
    return m_shown;
}

} // namespace gig::platform
