#include "platform/ui/key_alert_filter.h"

#include "platform/threads/thread_manager.h"
#include "platform/ui/browse_list.h"
#include "platform/ui/key_codes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace gig::platform::detail {

KeyAlertFilter::KeyAlertFilter(QWidget *window, std::function<void(int, QWidget *)> alerted)
    : m_window(window), m_alerted(std::move(alerted))
{
    // Keys go to the focus widget and clicks to the widget under the mouse: watch them all.
    qApp->installEventFilter(this);
}

KeyAlertFilter::~KeyAlertFilter()
{
    qApp->removeEventFilter(this);
}

bool KeyAlertFilter::eventFilter(QObject *watched, QEvent *event)
{
    int code = 0;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: code = keyCode(*static_cast<QKeyEvent *>(event)); break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: code = mouseKeyCode(*static_cast<QMouseEvent *>(event)); break;
    default: return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (code == 0 || !m_keys.contains(code) || !widget || !m_window
        || (widget != m_window && !m_window->isAncestorOf(widget))
        || ThreadManager::instance().isBlocked(widget))
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // An alert key of the window comes before the toolkit's shortcuts (the child window's
        // Ctrl+W close among them): claimed here, it arrives as the key press below.
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) {
        // The list never sees this press: it learns where it was from here.
        for (QWidget *w = widget; w && w != m_window; w = w->parentWidget()) {
            if (auto *list = dynamic_cast<BrowseList *>(w)) {
                list->noteMouseDown(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
                break;
            }
        }
    }
    m_alerted(code, widget);
    return true;
}

} // namespace gig::platform::detail
