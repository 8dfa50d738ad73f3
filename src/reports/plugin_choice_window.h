#pragma once

#include <QString>

namespace gig::platform {
struct ReportTargetChooser;
}

namespace gig::system {

// The output choice "Select an Output": Print (when offered) and the chooser's generators as a
// row of buttons, "&Preview" and "Open Output &File". The last choice is remembered under
// "Target:Selected" and "Target:OpenFileOption" in the report type's section of the chooser's
// settings. Modal for the calling logical thread; answers true on OK, false on Cancel or close,
// in which case nothing is written and the chooser is unchanged.
bool PluginChoiceWindow(platform::ReportTargetChooser &chooser, bool withPrinter,
                        const QString &reportType);

} // namespace gig::system
