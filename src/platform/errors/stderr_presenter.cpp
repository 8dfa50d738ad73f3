/*
 * Prints the caption and text, then the open procedure in brackets on its own line, to standard
 * error in the local 8-bit encoding, and returns at once.
 */
#include "platform/errors/stderr_presenter.h"

#include <cstdio>

namespace gig::platform {

MessageAnswer StderrPresenter::show(const PresentedMessage &message)
{
    QString out = message.title + QStringLiteral(": ") + message.text;
    if (!message.procedure.isEmpty())
        out += QStringLiteral("\n(") + message.procedure + u')';
    std::fprintf(stderr, "%s\n", out.toLocal8Bit().constData());
    return message.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

} // namespace gig::platform
