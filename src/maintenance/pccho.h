#pragma once

namespace gig::system {

// The processing-PC choices have no windows: their menu item only reports that the procedure
// is not defined, and answers cancelled.
void PCCho();

} // namespace gig::system
