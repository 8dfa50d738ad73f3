/*
 * Saves a window's normal place, size and maximised state in its procedure's settings section and
 * restores them from there. Both sides go through normalPlace() and withinScreen(): a maximised
 * window is kept with the size it returns to, and no size larger than the screen's available area
 * is written or applied.
 */
#include "platform/ui/window_position.h"

#include "platform/settings/settings_manager.h"

#include <QScreen>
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

// No window is kept or made larger than the screen has room for.
QSize withinScreen(QSize size, const QWidget *window)
{
    if (const QScreen *screen = window->screen())
        return size.boundedTo(screen->availableGeometry().size());
    return size;
}

} // namespace

bool WindowPosition::restore(const SettingsManager &settings, const QString &section, QWidget *window)
{
    const QString maximize = settings.get(section, kMaximize);
    // Any other value leaves the window where it is and answers false.
    if (maximize != kYes && maximize != kNo)
        return false;
    const QRect now = normalPlace(window);
    // Maximised is cleared first so that setGeometry sets the normal place; it is set again
    // afterwards when the section reads "Yes".
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    const QSize size = withinScreen(
        {settings.getInt(section, kWidth, now.width()), settings.getInt(section, kHeight, now.height())}, window);
    window->setGeometry(settings.getInt(section, kXPos, now.x()), settings.getInt(section, kYPos, now.y()),
                        size.width(), size.height());
    if (maximize == kYes)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void WindowPosition::save(SettingsManager &settings, const QString &section, const QWidget *window)
{
    QRect place = normalPlace(window);
    place.setSize(withinScreen(place.size(), window));
    settings.edit([&](IniDocument &ini) {
        // The && chain stops at the first put that fails and hands false to edit().
        return ini.put(section, kMaximize, window->isMaximized() ? kYes : kNo)
               && ini.put(section, kMinimize, window->isMinimized() ? kYes : kNo)
               && ini.putInt(section, kXPos, place.x()) && ini.putInt(section, kYPos, place.y())
               && ini.putInt(section, kWidth, place.width()) && ini.putInt(section, kHeight, place.height());
    });
}

} // namespace gig::platform
