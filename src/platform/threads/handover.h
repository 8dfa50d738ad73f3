#pragma once

#include <cstdint>

namespace gig::platform {

// The hand-over values of the current logical thread; each thread starts with them at zero.

// The request code a caller leaves for the window it opens.
std::uint8_t &pendingRequest();
// The response code a window leaves for its caller when it ends.
std::uint8_t &lastResponse();
// The record move a form asks of the browse that called it.
std::int32_t &pendingNavigation();

} // namespace gig::platform
