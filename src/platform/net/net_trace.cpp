/*
 * Keeps a process-wide on/off flag and an optional sink; line() drops text while tracing is off,
 * otherwise hands it to the sink or to NetDebugTrace.
 */
#include "platform/net/net_trace.h"

#include "platform/net/net_debug_trace.h"

namespace gig::platform {

namespace {

bool s_enabled = false;
std::function<void(const QString &)> s_sink;

} // namespace

void NetTrace::setEnabled(bool enabled)
{
    s_enabled = enabled;
}

bool NetTrace::enabled()
{
    return s_enabled;
}

void NetTrace::setSink(std::function<void(const QString &)> sink)
{
    s_sink = std::move(sink);
}

void NetTrace::line(const QString &text)
{
    if (!s_enabled)
        return;
    if (s_sink)
        s_sink(text);
    else
        NetDebugTrace(text);
}

} // namespace gig::platform
