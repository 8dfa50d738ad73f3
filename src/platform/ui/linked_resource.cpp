/*
 * Maps a leading "~" to the resource root, so "~a.gif" becomes ":/a.gif".
 */
#include "platform/ui/linked_resource.h"

namespace gig::platform {

QString linkedResourcePath(const QString &name)
{
    if (name.startsWith(QLatin1Char('~')))
        return QStringLiteral(":/") + name.mid(1);
    return name;
}

} // namespace gig::platform
