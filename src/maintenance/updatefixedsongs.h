#pragma once

namespace gig::system {

// The changed-song form, called by BrowseChangedSongs with PendingRequest 1, 2, 3 or 6: the
// song comes from the title list of printable songs (copying its artist, vocalist, key,
// recording status and album), the processing PC, editing application and status from drop
// lists. A half-step change outside the dictionary's range is refused without a message, and
// accepting the status "Approved" stamps today's date as the approval date.
void UpdateFixedSongs();

} // namespace gig::system
