/*
 * Builds the mailto URL from the trimmed address; DecodedMode keeps "?" and "&" in the path
 * instead of starting a query.
 */
#include "platform/ui/mail_link.h"

namespace gig::platform {

QUrl mailLink(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(trimmed, QUrl::DecodedMode);
    return url;
}

} // namespace gig::platform
