#pragma once

namespace gig::system {

// The copyrights browse: purchased copyrights and licences by song title; Insert, Change,
// Delete and View call Updatecopyrights.
void BrowseCopyrights();

} // namespace gig::system
