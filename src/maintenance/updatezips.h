#pragma once

namespace gig::system {

// The zip-code form, called by BrowseZIPS with PendingRequest 1, 2, 3 or 6: the seven fields
// of one ZIPS row.
void UpdateZIPS();

} // namespace gig::system
