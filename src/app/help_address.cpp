/*
 * Builds a help page's address from the Help section's BaseAddress setting, which defaults to the
 * program folder as a file URL; trailing slashes are trimmed first, so none are doubled.
 */
#include "app/help_address.h"

#include "platform/settings/settings_manager.h"

#include <QCoreApplication>
#include <QUrl>

namespace gig::system {

QString helpAddress(const QString &page)
{
    QString base = platform::appSettings().get(
        QStringLiteral("Help"), QStringLiteral("BaseAddress"),
        QUrl::fromLocalFile(QCoreApplication::applicationDirPath()).toString());
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/documents/gigdatehelp/") + page;
}

} // namespace gig::system
