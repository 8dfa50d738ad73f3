#pragma once

namespace gig::system {

// The album form, called by BrowseAlbums with PendingRequest 1, 2, 3 or 6: the album's name,
// genre (from the genre choices), publication and registration, and its fifteen tracks each
// with a cover and a licence flag.
void UpdateAlbums();

} // namespace gig::system
