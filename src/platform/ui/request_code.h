#pragma once

#include <cstdint>

namespace gig::platform {

// What a caller leaves in PendingRequest for the window it opens.
enum Request : std::uint8_t {
    NoRequest = 0,     // a browse opened from the menu
    InsertRecord = 1,
    ChangeRecord = 2,
    DeleteRecord = 3,  // the form deletes without opening its window
    SelectRecord = 4,  // a browse opened as a lookup
    ViewRecord = 6,
};

} // namespace gig::platform
