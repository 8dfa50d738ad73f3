#pragma once

#include <QString>

class QFileDevice;

namespace gig::platform {

// Why a write to a file (or the commit of a saved file) just failed, in the system's words
// ("No space left on device"): a file device names no reason for a failed write of its own.
QString writeFailureText(const QFileDevice &file);

} // namespace gig::platform
