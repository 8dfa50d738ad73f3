#pragma once

#include <QString>

namespace gig::platform {

// Moves the file at `path` out of the way, beside itself, under the first free name of
// `path` + `suffix`, then `path` + `suffix` + 2, 3, ...: a file already under a name (one set
// aside earlier, or one made meanwhile) is never replaced. Answers the name it took; empty
// when the file cannot be moved, with the reason in the system's words in *errorText.
QString setAside(const QString &path, const QString &suffix, QString *errorText = nullptr);

} // namespace gig::platform
