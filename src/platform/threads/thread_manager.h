#pragma once

#include "platform/threads/logical_thread.h"
#include "platform/threads/per_thread.h"
#include "platform/threads/thread_event.h"
#include "platform/threads/thread_storage.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace gig::platform {

namespace detail {
class ThreadWatcher;
}

// Runs the logical threads, all on the GUI's OS thread.
//
// A thread's fiber runs until it waits for an event, yields or ends; control then goes back to
// the main loop. Fibers are resumed only from the main stack, by a queued call; signal handlers
// and event filters only post to a thread's queue. Thread 1 is the main thread (runMainThread);
// other threads are numbered from 2 upwards and numbers are never reused, so a stale number
// finds no thread rather than a wrong one.
//
// A thread ends when its procedure has returned and none of its windows is open any more. Then
// the end hooks run (last registered first), then its per-thread values are destroyed. When the
// main thread ends the application ends: every other thread is cancelled first (a thread that
// never ran is dropped without running anything; a waiting thread gets ThreadCancelled thrown out
// of its wait, unwinds its stack and runs its end hooks), then the main thread runs its end
// hooks. End hooks must not wait. Waits are not allowed inside catch blocks or destructors either:
// the C++ runtime keeps the exceptions in flight per OS thread, not per fiber. An exception that
// leaves a procedure or a hook is reported on standard error and ends that step, never the process.
// A wait called on the main stack stops the program: it would otherwise never return.
class ThreadManager {
public:
    static constexpr int MainThread = 1;

    static ThreadManager &instance();

    ThreadManager(const ThreadManager &) = delete;
    ThreadManager &operator=(const ThreadManager &) = delete;

    // Starts `procedure` on a new logical thread at the next turn of the main loop; answers its
    // number, or 0 once the application is ending.
    int start(std::function<void()> procedure, const QString &name, std::size_t stackSize);

    // Runs `procedure` as the main thread inside the application's event loop (the caller has
    // created the QApplication); answers the exit code once every thread has ended.
    int runMainThread(std::function<void()> procedure);

    // The running thread; on the main stack, the main thread (null when it does not exist).
    LogicalThread *current() const;
    LogicalThread *thread(int number) const;
    // The live threads, by number.
    std::vector<LogicalThread *> threads() const;
    // True while some logical thread other than the running one waits for its turn to run.
    bool hasReadyThreads() const { return !m_ready.empty(); }
    // True on a logical thread's fiber, where yield() and the waits may be called.
    bool isOnFiber() const { return m_running != nullptr; }

    // Hooks run on every thread, the main thread included, at its start and at its end.
    int addStartHook(std::function<void()> hook);
    int addEndHook(std::function<void()> hook);
    void removeHook(int id);

    // Makes a top-level window belong to the current thread (it moves if another thread had it).
    void registerWindow(QWidget *window);
    // The thread of the nearest registered window that is `widget` or contains it.
    LogicalThread *ownerOf(const QWidget *widget) const;
    // True while a modal window of the widget's thread blocks the widget's window: its mouse,
    // key and close input is then dropped.
    bool isBlocked(const QWidget *widget) const;

    // The following run on the current logical thread's fiber, never on the main stack.

    // The next event of the queue, waiting (the main loop runs meanwhile) while it is empty.
    ThreadEvent waitEvent();
    // The first queued event that `accept` takes; the others stay queued in their order.
    ThreadEvent waitEvent(const std::function<bool(const ThreadEvent &)> &accept);
    // Lets the main loop and the other threads run; resumes at the next turn.
    void yield();
    // Shows `window` (never exec(): its modality is cleared) as modal for the current thread
    // and waits until it is closed or destroyed; answers a dialog's result, else 0.
    int waitModal(QWidget *window);

    // Closes every window that a waitModal() of the thread waits on, as its user would close it,
    // so that the waits answer; for the program's end, when the thread's other windows close and
    // can do so only once the waits above them are over. Called on the main stack too.
    void closeAwaitedWindows(int threadNumber);

private:
    friend class LogicalThread;
    friend class ModalScope;
    friend class detail::ThreadWatcher;
    friend detail::ThreadStorage &detail::currentThreadStorage();
    friend void detail::forgetInAllThreads(const void *key);

    ThreadManager() = default;

    LogicalThread &runningThread() const;
    detail::ThreadWatcher &watcher();
    // The body of every thread's fiber.
    void runThread(LogicalThread &thread);
    void runHooks(const std::vector<std::pair<int, std::function<void()>>> &hooks, bool reverse);
    // Inside the fiber: back to the main loop until woken; throws ThreadCancelled when cancelled.
    void suspend(LogicalThread &thread);
    void wake(LogicalThread &thread);
    void scheduleDispatch();
    void dispatch();
    void resume(LogicalThread &thread);
    void cancel(LogicalThread &thread);
    void endOtherThreads();
    // Runs queued resumptions outside the event loop while `pending` holds and some are queued.
    void drain(const std::function<bool()> &pending);

    detail::ThreadStorage &currentStorage();
    void forgetInAllStorages(const void *key);
    void addThread(int number, const QString &name, std::size_t stackSize,
                   std::function<void()> procedure);
    void removeThread(int number);
    // Answers the modal's id.
    int beginModal(QWidget *window, bool awaitAnswer);
    void endModal(int threadNumber, int modalId);
    // `sender` is null when the window is being destroyed.
    void windowClosed(const QObject *window, QObject *sender, int result);
    void windowDestroyed(const QObject *window);
    // Brings the modal window that blocks `widget` to the front.
    void raiseModal(const QWidget *widget);

    std::map<int, std::unique_ptr<LogicalThread>> m_threads;
    int m_nextNumber = MainThread + 1;
    int m_nextHookId = 1;
    int m_nextModalId = 1;
    bool m_ending = false;
    bool m_dispatchPending = false;
    LogicalThread *m_running = nullptr;
    std::deque<int> m_ready;
    std::vector<std::pair<int, std::function<void()>>> m_startHooks;
    std::vector<std::pair<int, std::function<void()>>> m_endHooks;
    QHash<const QObject *, int> m_windowOwner; // window -> thread number
    QHash<const QObject *, int> m_blocked;     // window -> number of modal windows blocking it
    QPointer<detail::ThreadWatcher> m_watcher;
    detail::ThreadStorage m_outsideStorage; // used while no thread exists
};

} // namespace gig::platform
