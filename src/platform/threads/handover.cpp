/*
 * Backs each hand-over accessor with its own PerThread value and returns a reference to what
 * local() gives, so callers read and write that slot in place.
 */
#include "platform/threads/handover.h"

#include "platform/threads/per_thread.h"

namespace gig::platform {

namespace {
PerThread<std::uint8_t> g_pendingRequest;
PerThread<std::uint8_t> g_lastResponse;
PerThread<std::int32_t> g_pendingNavigation;
} // namespace

std::uint8_t &pendingRequest()
{
    return g_pendingRequest.local();
}

std::uint8_t &lastResponse()
{
    return g_lastResponse.local();
}

std::int32_t &pendingNavigation()
{
    return g_pendingNavigation.local();
}

} // namespace gig::platform
