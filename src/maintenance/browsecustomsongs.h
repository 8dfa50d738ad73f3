#pragma once

namespace gig::system {

// The custom song requests browse: the requests by song title; Insert, Change, Delete and View
// call UpdateCustom.
void BrowseCustomSongs();

} // namespace gig::system
