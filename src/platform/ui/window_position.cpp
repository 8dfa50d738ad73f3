#include "platform/ui/window_position.h"

#include "platform/settings/settings_manager.h"

#include <QWidget>

namespace gig::platform {

namespace {

const QString kMaximize = QStringLiteral("Maximize");
const QString kMinimize = QStringLiteral("Minimize");
const QString kXPos = QStringLiteral("XPos");
const QString kYPos = QStringLiteral("YPos");
const QString kWidth = QStringLiteral("Width");
const QString kHeight = QStringLiteral("Height");
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

QRect normalPlace(const QWidget *window)
{
    // A child window has no normal geometry of its own; a top-level one keeps it while
    // maximised or minimised.
    if (window->isWindow() && (window->isMaximized() || window->isMinimized()))
        return window->normalGeometry();
    return window->geometry();
}

} // namespace

bool WindowPosition::restore(const SettingsManager &settings, const QString &section, QWidget *window)
{
    const QString maximize = settings.get(section, kMaximize);
    if (maximize != kYes && maximize != kNo)
        return false;
    const QRect now = normalPlace(window);
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    window->setGeometry(settings.getInt(section, kXPos, now.x()), settings.getInt(section, kYPos, now.y()),
                        settings.getInt(section, kWidth, now.width()),
                        settings.getInt(section, kHeight, now.height()));
    if (maximize == kYes)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void WindowPosition::save(SettingsManager &settings, const QString &section, const QWidget *window)
{
    const QRect place = normalPlace(window);
    settings.put(section, kMaximize, window->isMaximized() ? kYes : kNo);
    settings.put(section, kMinimize, window->isMinimized() ? kYes : kNo);
    settings.putInt(section, kXPos, place.x());
    settings.putInt(section, kYPos, place.y());
    settings.putInt(section, kWidth, place.width());
    settings.putInt(section, kHeight, place.height());
}

} // namespace gig::platform
