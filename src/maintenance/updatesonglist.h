#pragma once

namespace gig::system {

// The song form, called by BrowseSongList with PendingRequest 1, 2, 3 or 6: genre, vocalist,
// learning status, recording status and album come from drop lists. Whenever the window is
// reset it loads the song's changed-song record into the thread's FixedSon buffer.
void UpdateSonglist();

} // namespace gig::system
