#pragma once

namespace gig::platform {

// Work done page after page (a report's pages made, stored away, written as PDF) takes and frees
// the same memory for every page, some of it in blocks of megabytes. Left to the allocator's
// defaults, freed memory goes back to the system at once and is fetched again for the next page,
// which costs more than the work itself; from the first call on, the process keeps it for reuse
// (up to some tens of megabytes). Later calls do nothing.
void keepFreedMemoryForReuse();

} // namespace gig::platform
