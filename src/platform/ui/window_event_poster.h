#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace gig::platform {

// Turns a window's Qt events into events of the logical thread that opened it, so that the
// thread's procedure handles them in its own event loop: a request to close (the window stays
// open until the thread closes it), the loss of the focus and the window's timer. Create it on
// the window's thread.
class WindowEventPoster : public QObject {
public:
    explicit WindowEventPoster(QWidget *window);

    // Posts an event of the window to its thread.
    void post(int code, int control = 0);
    // The timer in hundredths of a second (0 stops it). At most one timer event waits in the
    // queue: the next is posted once the thread has called timerTaken().
    void setTimer(int hundredths);
    int timer() const { return m_hundredths; }
    void timerTaken();
    // From now on a close of the window goes through (the thread is closing it).
    void allowClose() { m_closeAllowed = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    int m_threadNumber = 0;
    QTimer m_timer;
    int m_hundredths = 0;
    bool m_timerPending = false;
    bool m_closeAllowed = false;
};

} // namespace gig::platform
