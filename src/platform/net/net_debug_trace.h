#pragma once

#include <QString>

namespace gig::platform {

// The networking kit's trace: one line on standard error.
void NetDebugTrace(const QString &line);

} // namespace gig::platform
