#pragma once

namespace gig::system {

// The albums browse: the albums by name (tab 1) or by genre (tab 2); Insert, Change, Delete and
// View call UpdateAlbums.
void BrowseAlbums();

} // namespace gig::system
