#pragma once

namespace gig::system {

// The changed songs by title, those transposed down (negative half steps) in red; Insert,
// Change, Delete and View call UpdateFixedSongs.
void BrowseChangedSongs();

} // namespace gig::system
