#pragma once

namespace gig::system {

// The sale form, called by Sales with PendingRequest 1, 2, 3 or 6. An accepted zip code fills
// the city and the state from ZIPS; a code that ZIPS does not hold opens BrowseZIPS to choose
// one, and when none is chosen the city and the state are blanked and the form cannot complete.
void UpdateCustomer();

} // namespace gig::system
