/*
 * Gives the tests short access to the ThreadManager singleton and the shared yield helpers.
 */
#pragma once

#include "platform/threads/thread_manager.h"
#include "yield_until.h"

namespace gig::platform::test {

inline ThreadManager &threads()
{
    return ThreadManager::instance();
}

using gig::test::settle;
using gig::test::yieldUntil;

} // namespace gig::platform::test
