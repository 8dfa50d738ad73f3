/*
 * Times the interval with a timer that starts on construction and restarts after each yield, so
 * the interval counts from the last yield.
 */
#include "platform/threads/yield_pacer.h"

#include "platform/threads/thread_manager.h"

namespace gig::platform {

YieldPacer::YieldPacer(int intervalMs)
    : m_intervalMs(intervalMs)
{
    m_sinceYield.start();
}

bool YieldPacer::tick()
{
    if (!isDue())
        return false;
    ThreadManager::instance().yield();
    m_sinceYield.restart();
    return true;
}

} // namespace gig::platform
