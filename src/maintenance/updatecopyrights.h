#pragma once

namespace gig::system {

// The copyright form, called by BrowseCopyrights with PendingRequest 1, 2, 3 or 6: picks the
// artist, the album, the status and the distributor from drop lists and five dates from
// calendars. cop:Song holds the song title, cop:Title the album name.
void Updatecopyrights();

} // namespace gig::system
