#pragma once

namespace gig::system {

// The engagements browse: every engagement with its money and mileage columns, by date (tab 1)
// or by venue (tab 2); Insert, Change, Delete and View call Updategigdates.
void Browsegigdates();

} // namespace gig::system
