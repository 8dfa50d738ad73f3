#pragma once

#include "maintenance/tool_browse_window.h"
#include "platform/ui/browse_window.h"
#include "platform/ui/window_decl.h"

namespace gig::system {

// The engagements browse: every engagement with its money and mileage columns, by date (tab 1)
// or by venue (tab 2); Insert, Change, Delete and View call Updategigdates.
void Browsegigdates();

// The browse's window and list, as the procedure declares them.
const platform::WindowDecl &browsegigdatesWindow();
platform::BrowseSetup browsegigdatesSetup();
QuickFilterSetup browsegigdatesFilter();

} // namespace gig::system
