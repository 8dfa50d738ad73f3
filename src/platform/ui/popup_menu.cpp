/*
 * Makes open popup menus reachable by screen readers. A factory installed at application start
 * replaces the application's accessible interface with one that lists, after the toolkit's own
 * children, each visible top-level QMenu whose accessible parent is the application. The menus are
 * looked up again on every call, so the list follows menus as they open and close. popUpMenu only
 * names the menu and opens it.
 */
#include "platform/ui/popup_menu.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>

namespace gig::platform {

namespace {

// The popup menus open now whose accessible parent is the application: not a submenu nor a menu
// of a menu bar, which their parents already list.
QList<QMenu *> openPopupMenus()
{
    QList<QMenu *> menus;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *menu = qobject_cast<QMenu *>(window);
        if (!menu || !menu->isVisible())
            continue;
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(menu);
        const QAccessibleInterface *parent = accessible ? accessible->parent() : nullptr;
        if (parent && parent->object() == qApp)
            menus.append(menu);
    }
    return menus;
}

class AccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(openPopupMenus().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu *> menus = openPopupMenus();
        // Indices past the windows count into the open menus; an index past their end gives null.
        return index - windows < menus.size() ? QAccessible::queryAccessibleInterface(menus[index - windows]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int window = QAccessibleApplication::indexOfChild(child);
        // The base class finds windows; a child that is neither a window nor a listed menu gives
        // -1.
        if (window >= 0 || !child)
            return window;
        const qsizetype menu = openPopupMenus().indexOf(qobject_cast<QMenu *>(child->object()));
        return menu >= 0 ? QAccessibleApplication::childCount() + int(menu) : -1;
    }
};

QAccessibleInterface *accessibleApplication(const QString &, QObject *object)
{
    // The factory answers only for the application object and returns null for any other object.
    return object && object == qApp ? new AccessibleApplication : nullptr;
}

// Before anything asks for the application's accessible interface, which is made once.
void installAccessibleApplication()
{
    QAccessible::installFactory(accessibleApplication);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAccessibleApplication)

void popUpMenu(QMenu &menu, const QString &name, const QPoint &at)
{
    menu.setAccessibleName(name);
    menu.popup(at);
}

} // namespace gig::platform
