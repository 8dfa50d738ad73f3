#pragma once

namespace gig::platform {

// Level codes: a message carries one, and operations answer one (Ok when all went well).
enum class Level : int {
    Ok = 0,
    Question = 1, // asks yes or no
    Fatal = 3,    // the program ends once the user has pressed OK
    Cancelled = 4,
    Notify = 5,   // informs; the user presses OK
};

} // namespace gig::platform
