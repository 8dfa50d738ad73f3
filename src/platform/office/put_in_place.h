#pragma once

#include <QString>

namespace gig::platform {

// Moves a finished file to its target name: renamed when it can be, else copied to a temporary
// file beside the target that is then renamed over it. Either way an existing file of that name
// is replaced only by a whole new one.
// Answers the absolute target name, or a blank name with a reason in `error`.
QString putInPlace(const QString &written, const QString &target, QString &error);

} // namespace gig::platform
