#include "platform/threads/thread_watcher.h"

#include "platform/threads/thread_manager.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace gig::platform::detail {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

ThreadWatcher::ThreadWatcher(QObject *parent)
    : QObject(parent)
{
}

bool ThreadWatcher::eventFilter(QObject *receiver, QEvent *event)
{
    ThreadManager &manager = ThreadManager::instance();
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide) {
        // A minimised window gets a Hide too but stays visible.
        if (manager.m_windowOwner.contains(receiver)
            && !static_cast<QWidget *>(receiver)->isVisible()) {
            const auto *dialog = qobject_cast<QDialog *>(receiver);
            manager.windowClosed(receiver, receiver, dialog ? dialog->result() : 0);
        }
        return false;
    }
    if (manager.m_blocked.isEmpty() || !isUserInput(type) || !receiver->isWidgetType())
        return false;
    // Closing by program (close(), done()) is not the user's input and goes through.
    if (type == QEvent::Close && !event->spontaneous())
        return false;
    const auto *widget = static_cast<const QWidget *>(receiver);
    if (!manager.isBlocked(widget))
        return false;
    if (type == QEvent::MouseButtonPress)
        manager.raiseModal(widget);
    // An accepted override keeps the key from firing the window's shortcuts; an ignored close
    // keeps the window open.
    if (type == QEvent::Close)
        event->ignore();
    else
        event->accept();
    return true;
}

} // namespace gig::platform::detail
