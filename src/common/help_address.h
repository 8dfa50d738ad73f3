#pragma once

#include "platform/ui/help_link.h"

#include <QString>

namespace gig::system {

// The address of a help page: the help base address, then "/documents/gigdatehelp/" and the
// page (none: the help folder itself). The base is the setting "BaseAddress" of the section
// "Help" in the settings file; without it, the program's own folder.
platform::HelpAddress helpAddress(const QString &page = {});

// The quick-start page: a second base address, the setting "QuickStartAddress" of the section
// "Help" (without it, the program's own folder), then "/gigdatehelp/quick-start.html".
platform::HelpAddress quickStartAddress();

} // namespace gig::system
