#pragma once

#include <cstdint>

namespace gig::platform {

// What a window leaves in LastResponse when it ends.
enum Response : std::uint8_t {
    RequestCompleted = 1,
    RequestCancelled = 2,
};

} // namespace gig::platform
