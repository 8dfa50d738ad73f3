/*
 * Builds help addresses from a base read from the settings section "Help", falling back to the
 * program's folder as a file URL. Trailing slashes are cut from the base so that joining it to a
 * path starting with "/" leaves a single slash.
 */
#include "common/help_address.h"

#include "platform/settings/settings_manager.h"

#include <QCoreApplication>
#include <QUrl>

namespace gig::system {

namespace {

const QString kSection = QStringLiteral("Help");

// The base address under `key`, then `path`; the setting is named as the user finds it.
platform::HelpAddress addressUnder(const QString &key, const QString &path)
{
    platform::SettingsManager &settings = platform::appSettings();
    QString base = settings.get(kSection, key, QUrl::fromLocalFile(QCoreApplication::applicationDirPath()).toString());
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The second part names the setting and its file, e.g. "[Help] BaseAddress in" followed by the
    // settings file's name.
    return {base + path, QStringLiteral("[%1] %2 in %3").arg(kSection, key, settings.fileName())};
}

} // namespace

platform::HelpAddress helpAddress(const QString &page)
{
    return addressUnder(QStringLiteral("BaseAddress"), QStringLiteral("/documents/gigdatehelp/") + page);
}

platform::HelpAddress quickStartAddress()
{
    return addressUnder(QStringLiteral("QuickStartAddress"), QStringLiteral("/gigdatehelp/quick-start.html"));
}

} // namespace gig::system
