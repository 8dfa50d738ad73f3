/*
 * Writes each trace line to standard error in the local 8-bit encoding, flushed at once.
 */
#include "platform/net/net_debug_trace.h"

#include <cstdio>

namespace gig::platform {

void NetDebugTrace(const QString &line)
{
    const QByteArray text = line.toLocal8Bit() + '\n';
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

} // namespace gig::platform
