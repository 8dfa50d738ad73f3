#pragma once

#include <QString>

#include <functional>

namespace gig::platform {

// The networking layer's protocol trace: off unless the program was started with a trace switch.
// Lines go to NetDebugTrace; a test may take them instead. Secrets never reach it: the clients
// mask what they send after a log-in command.
class NetTrace {
public:
    static void setEnabled(bool enabled);
    static bool enabled();
    // Null restores NetDebugTrace.
    static void setSink(std::function<void(const QString &)> sink);
    static void line(const QString &text);
};

} // namespace gig::platform
