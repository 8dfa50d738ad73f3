#pragma once

#include "platform/threads/thread_manager.h"

#include <functional>

namespace gig::platform::test {

inline ThreadManager &threads()
{
    return ThreadManager::instance();
}

// Yields the calling logical thread until `done` holds; bounded, so that a fault fails the test
// instead of hanging it.
inline bool yieldUntil(const std::function<bool()> &done)
{
    for (int turn = 0; turn < 1000 && !done(); ++turn)
        threads().yield();
    return done();
}

} // namespace gig::platform::test
