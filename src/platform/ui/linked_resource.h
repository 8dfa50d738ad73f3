#pragma once

#include <QString>

namespace gig::platform {

// Names with a leading "~" ("~RBmainback.gif") name pictures linked into the program; they
// live among the Qt resources under the same name. Any other name is a file path, kept as it is.
QString linkedResourcePath(const QString &name);

} // namespace gig::platform
