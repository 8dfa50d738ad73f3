/*
 * Opens one modal level through ThreadManager on construction and closes it on destruction;
 * beginModal stops the program outside a logical thread, so current() is never null afterwards.
 */
#include "platform/threads/modal_scope.h"

#include "platform/threads/thread_manager.h"

namespace gig::platform {

ModalScope::ModalScope(QWidget *window)
    : ModalScope(window, false)
{
}

ModalScope::ModalScope(QWidget *window, bool awaitAnswer)
    : m_threadNumber(0),
      m_id(ThreadManager::instance().beginModal(window, awaitAnswer))
{
    m_threadNumber = ThreadManager::instance().current()->number();
}

ModalScope::~ModalScope()
{
    ThreadManager::instance().endModal(m_threadNumber, m_id);
}

} // namespace gig::platform
