#pragma once

class QMenu;
class QPoint;
class QString;

namespace gig::platform {

// Pops `menu` up at the screen position `at`, named `name` for screen readers.
//
// A popup menu is a window of its own, which the toolkit leaves out of the accessible
// application's children; while one of these menus is open, the application lists it after its
// windows, so that a screen reader finds the menu as it finds the windows.
void popUpMenu(QMenu &menu, const QString &name, const QPoint &at);

} // namespace gig::platform
