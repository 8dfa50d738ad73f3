#pragma once

namespace gig::system {

// The zip-code browse: ZIPS under five sort tabs (zip code, city and state, state, area code,
// time zone). From the menu it maintains the table through UpdateZIPS; opened with request 4 by
// a lookup it starts at the code left in the thread's ZIPS buffer and answers completed with
// the chosen row in that buffer.
void BrowseZIPS();

} // namespace gig::system
