#pragma once

namespace gig::system {

// The song list: every song by title (tab 1) or by genre (tab 2), the songs marked for printing
// in blue; Insert, Change, Delete and View call UpdateSonglist.
void BrowseSongList();

} // namespace gig::system
