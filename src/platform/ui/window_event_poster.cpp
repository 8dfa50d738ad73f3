/*
 * Watches one window and turns its close requests, its deactivation and its one-shot timer into
 * events for the logical thread that was current at construction. The thread is looked up by
 * number at each post, so a thread that no longer exists gets nothing.
 */
#include "platform/ui/window_event_poster.h"

#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/window_event.h"

#include <QEvent>
#include <QWidget>

namespace gig::platform {

WindowEventPoster::WindowEventPoster(QWidget *window)
    : m_window(window)
{
    if (LogicalThread *thread = ThreadManager::instance().current())
        m_threadNumber = thread->number();
    window->installEventFilter(this);
    m_timer.setSingleShot(true);
    // While pending is set, setTimer won't rearm, so at most one Timer event waits until
    // timerTaken. A setting of 50 hundredths arms 500 ms.
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timerPending = true;
        post(WindowEvent::Timer);
    });
}

void WindowEventPoster::post(int code, int control)
{
    if (LogicalThread *thread = ThreadManager::instance().thread(m_threadNumber))
        thread->post({code, control, {}, m_window.data()});
}

void WindowEventPoster::setTimer(int hundredths)
{
    m_hundredths = hundredths;
    m_timer.stop();
    if (hundredths > 0 && !m_timerPending)
        m_timer.start(hundredths * 10);
}

void WindowEventPoster::timerTaken()
{
    m_timerPending = false;
    setTimer(m_hundredths);
}

bool WindowEventPoster::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // A close that isn't allowed is ignored here and handed to the thread as CloseWindow,
        // which decides whether the window goes.
        if (watched != m_window || m_closeAllowed)
            return false;
        post(WindowEvent::CloseWindow);
        event->ignore();
        return true;
    case QEvent::WindowDeactivate:
        if (watched == m_window)
            post(WindowEvent::LoseFocus);
        return false;
    default:
        return false;
    }
}

} // namespace gig::platform
