#pragma once

namespace gig::platform {

// Thrown out of a wait or a yield when the application ends while the logical thread still
// runs, so that its stack unwinds. Deliberately not a std::exception: code that catches
// everything must rethrow it.
struct ThreadCancelled {};

} // namespace gig::platform
