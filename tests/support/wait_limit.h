#pragma once

#include <chrono>

namespace gig::test {

// How long a test waits for what it set going. Generous for any machine, however busy; a fault
// still ends as a failure instead of a hang.
constexpr std::chrono::seconds WaitLimit{30};

} // namespace gig::test
