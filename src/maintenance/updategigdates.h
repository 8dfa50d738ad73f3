#pragma once

namespace gig::system {

// The engagement form, called by Browsegigdates with PendingRequest 1, 2, 3 or 6: picks the
// venue (with its miles) and the status from drop lists and the date from a calendar, and
// computes the ending mileage, the mileage expense and the net revenue as their entries are
// accepted.
void Updategigdates();

} // namespace gig::system
