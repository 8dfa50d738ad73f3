#pragma once

// Waits of tests whose code runs as a logical thread. Each waits for its condition against a
// deadline in time, never for a count of turns: a fast machine runs many turns before a timer
// fires, and a busy one few.

#include "platform/threads/thread_manager.h"
#include "wait_limit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>

#include <chrono>
#include <functional>

namespace gig::test {

// Yields the calling logical thread until `done` holds or the time is up; answers done().
inline bool yieldUntil(const std::function<bool()> &done, std::chrono::milliseconds limit = WaitLimit)
{
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        platform::ThreadManager::instance().yield();
    }
    return true;
}

namespace detail {

// Notes the arrival of the event that settle() posts behind the queued ones.
class QueueMarker : public QObject {
public:
    bool arrived = false;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        arrived = true;
        return true;
    }
};

} // namespace detail

// Yields until what has been set going has run its course: twice in a row, a marker posted
// behind every queued event has come through and no other logical thread is left ready to run.
// Answers false when the time is up first.
inline bool settle(std::chrono::milliseconds limit = WaitLimit)
{
    const QDeadlineTimer deadline(limit);
    for (int quiet = 0; quiet < 2;) {
        detail::QueueMarker marker;
        QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), Qt::LowEventPriority);
        if (!yieldUntil([&] { return marker.arrived; }, std::chrono::milliseconds(deadline.remainingTime())))
            return false;
        quiet = platform::ThreadManager::instance().hasReadyThreads() ? 0 : quiet + 1;
    }
    return true;
}

} // namespace gig::test
