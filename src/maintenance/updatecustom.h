#pragma once

namespace gig::system {

// The custom song request form, called by BrowseCustomSongs with PendingRequest 1, 2, 3 or 6:
// picks the provider, the song format and the status from drop lists and the request and
// receipt dates from calendars.
void UpdateCustom();

} // namespace gig::system
