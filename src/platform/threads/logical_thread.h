#pragma once

#include "platform/threads/thread_event.h"
#include "platform/threads/thread_storage.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <boost/context/fiber.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

namespace gig::platform {

namespace detail {
// Where a thread's fiber stack and the main stack lie, for AddressSanitizer (logical_thread.cpp).
struct FiberStacks {
    const void *fiberBottom = nullptr;
    std::size_t fiberSize = 0;
    const void *callerBottom = nullptr;
    std::size_t callerSize = 0;
    void *fiberFakeStack = nullptr;
};
} // namespace detail

// A procedure running "on a thread of its own": a fiber on the GUI's OS thread with its own
// stack, per-thread values, event queue and windows. Created and scheduled by ThreadManager.
class LogicalThread {
public:
    LogicalThread(const LogicalThread &) = delete;
    LogicalThread &operator=(const LogicalThread &) = delete;
    ~LogicalThread();

    int number() const { return m_number; }
    const QString &name() const { return m_name; }
    // The stack size the starter asked for; the real stack is never smaller than 1 MiB.
    std::size_t stackSize() const { return m_stackSize; }

    // Appends an event to the queue and wakes the thread if it waits. Callable from any fiber
    // or from the main stack (signal handlers, event filters).
    void post(ThreadEvent event);
    // Takes the queued events that `which` names out of the queue; the others keep their order.
    void discard(const std::function<bool(const ThreadEvent &)> &which);

    // The windows registered with this thread that still exist, in registration order.
    QList<QWidget *> windows() const;

    // True while the thread waits for an event that has not come yet (a user's answer, say):
    // everything posted to it so far has been seen, and it is not ready to run.
    bool waitsForInput() const { return m_state == State::Suspended && !m_scheduled; }

private:
    friend class ThreadManager;

    enum class State { NotStarted, Running, Suspended, Finished };

    // One modal window of the thread and the windows it blocks.
    struct Modal {
        int id = 0;
        const QObject *key = nullptr; // the window, still comparable once it is destroyed
        QPointer<QWidget> window;
        bool answerPending = false; // ThreadManager::waitModal() waits for the window to close
        QList<QPointer<QWidget>> blocked;
    };

    LogicalThread(int number, QString name, std::size_t stackSize, std::function<void()> procedure);

    // From the main stack: runs the fiber until it suspends or ends.
    void switchIn();
    // From inside the fiber: back to the main stack until resumed.
    void switchOut();
    bool hasOpenWindows() const;

    const int m_number;
    const QString m_name;
    const std::size_t m_stackSize;
    std::function<void()> m_procedure;
    State m_state = State::NotStarted;
    bool m_scheduled = false; // in the manager's ready list
    bool m_cancelled = false;
    bool m_returned = false; // the procedure has returned and the windows have closed
    boost::context::fiber m_fiber;  // held while the thread is suspended
    boost::context::fiber m_caller; // the main stack, held while the thread runs
    detail::FiberStacks m_stacks;
    std::deque<ThreadEvent> m_queue;
    QList<QPointer<QWidget>> m_windows;
    std::vector<Modal> m_modals;
    detail::ThreadStorage m_storage;
};

} // namespace gig::platform
