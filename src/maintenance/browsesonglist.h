#pragma once

#include "maintenance/tool_browse_window.h"
#include "platform/ui/window_decl.h"

namespace gig::system {

// The song list: every song by title (tab 1) or by genre (tab 2), the songs marked for printing
// in blue; Insert, Change, Delete and View call UpdateSonglist.
void BrowseSongList();

// The browse's window, list and quick filter, as the procedure declares them.
const platform::WindowDecl &browseSongListWindow();
platform::BrowseSetup browseSongListSetup();
QuickFilterSetup browseSongListFilter();

} // namespace gig::system
