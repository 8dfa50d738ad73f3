#include "platform/ui/window_closer.h"

#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

namespace gig::platform {

namespace {

QWidget *innermostWindow(const LogicalThread &thread)
{
    const QList<QWidget *> windows = thread.windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->isVisible())
            return *it;
    }
    return nullptr;
}

// The newest thread, other than the running one, that has a window open; its number and that
// window.
std::pair<int, QWidget *> nextWindow()
{
    ThreadManager &threads = ThreadManager::instance();
    const LogicalThread *self = threads.current();
    const std::vector<LogicalThread *> all = threads.threads();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (*it == self)
            continue;
        if (QWidget *window = innermostWindow(**it))
            return {(*it)->number(), window};
    }
    return {0, nullptr};
}

// Waits until the window asked to close has closed (true) or has stayed open (false). `before`
// are the windows its thread had open when it was asked.
bool awaitAnswer(const QPointer<QWidget> &asked, int threadNumber, const QList<QWidget *> &before,
                 std::chrono::milliseconds busyWait)
{
    ThreadManager &threads = ThreadManager::instance();
    QElapsedTimer busy;
    busy.start();
    for (;;) {
        const LogicalThread *thread = threads.thread(threadNumber);
        if (!thread)
            return true;
        const bool closed = !asked || !asked->isVisible();
        QWidget *shown = innermostWindow(*thread);
        if (closed && shown && !before.contains(shown)) {
            // A window may tell its user something as it closes (its place could not be saved):
            // they read it before the next window is asked, instead of it being closed unread.
            busy.restart();
        } else if (thread->waitsForInput()) {
            // Closed, once its thread is done closing it (it still uses what the program's end
            // takes down). Back at its window with the window still there: kept. With a window
            // above it: asking its user, who may take their time.
            if (closed)
                return true;
            if (shown == asked)
                return false;
            busy.restart();
        } else if (busy.elapsed() > busyWait.count()) {
            return closed;
        }
        threads.yield();
    }
}

} // namespace

bool closeOtherThreadsWindows(std::chrono::milliseconds busyWait)
{
    for (;;) {
        const auto [threadNumber, window] = nextWindow();
        if (!window)
            return true;
        const QPointer<QWidget> asked(window);
        const QList<QWidget *> before = ThreadManager::instance().thread(threadNumber)->windows();
        window->close();
        if (!awaitAnswer(asked, threadNumber, before, busyWait)) {
            if (asked) {
                asked->raise();
                asked->activateWindow();
            }
            return false;
        }
    }
}

} // namespace gig::platform
