#include "common/help_address.h"

#include "platform/settings/settings_manager.h"

#include <QCoreApplication>
#include <QUrl>

namespace gig::system {

namespace {

QString baseAddress(const QString &key)
{
    QString base = platform::appSettings().get(QStringLiteral("Help"), key,
                                               QUrl::fromLocalFile(QCoreApplication::applicationDirPath()).toString());
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

} // namespace

QString helpAddress(const QString &page)
{
    return baseAddress(QStringLiteral("BaseAddress")) + QStringLiteral("/documents/gigdatehelp/") + page;
}

QString quickStartAddress()
{
    return baseAddress(QStringLiteral("QuickStartAddress")) + QStringLiteral("/gigdatehelp/quick-start.html");
}

} // namespace gig::system
