/*
 * Tells which kind of control a Qt widget is from its class, and walks a window's widgets depth
 * first, handing each control and its kind to a visitor. The class tests run from subclass to
 * base, so a check box or radio button is never taken as a plain button. The walk enters group
 * boxes and plain containers, but enters a tab widget only through its pages. It does not enter
 * other controls, child windows, the MDI area or the menu, tool and status bars.
 */
#include "platform/ui/control_type.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

namespace gig::platform {

ControlType controlType(const QWidget *widget)
{
    // A label with a buddy is that control's prompt; any other label is static text.
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->buddy() ? ControlType::Prompt : ControlType::String;
    if (qobject_cast<const QLineEdit *>(widget))
        return ControlType::Entry;
    if (qobject_cast<const QCheckBox *>(widget))
        return ControlType::Check;
    if (qobject_cast<const QRadioButton *>(widget))
        return ControlType::Radio;
    // Tested after check and radio, which derive from QAbstractButton too.
    if (qobject_cast<const QAbstractButton *>(widget))
        return ControlType::Button;
    if (qobject_cast<const QGroupBox *>(widget))
        return ControlType::Group;
    if (qobject_cast<const QAbstractItemView *>(widget))
        return ControlType::List;
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable() ? ControlType::DropCombo : ControlType::DropList;
    if (qobject_cast<const QAbstractSpinBox *>(widget))
        return ControlType::Spin;
    if (qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget))
        return ControlType::Text;
    if (qobject_cast<const QTabWidget *>(widget))
        return ControlType::Sheet;
    return ControlType::Other;
}

namespace {

bool holdsControls(const QWidget *widget, ControlType type)
{
    // A group box is the only classified control whose children are walked, so the inner parts of
    // a view or combo box are never visited.
    if (type == ControlType::Group)
        return true;
    if (type != ControlType::Other)
        return false;
    // Unclassified widgets, such as frames, are entered as containers unless they are an MDI area
    // or a bar.
    return !qobject_cast<const QMdiArea *>(widget) && !qobject_cast<const QMenuBar *>(widget)
        && !qobject_cast<const QStatusBar *>(widget) && !qobject_cast<const QToolBar *>(widget);
}

void walk(QWidget *parent, const std::function<void(QWidget *, ControlType)> &visit)
{
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Non-widget children and child windows (dialogs, MDI subwindows) are skipped along with
        // all they contain.
        if (!widget || widget->isWindow())
            continue;
        const ControlType type = controlType(widget);
        if (type != ControlType::Other)
            visit(widget, type);
        if (auto *sheet = qobject_cast<QTabWidget *>(widget)) {
            // Only its pages: the tab bar and its scroll buttons are parts of the sheet.
            for (int tab = 0; tab < sheet->count(); ++tab)
                walk(sheet->widget(tab), visit);
        } else if (holdsControls(widget, type)) {
            walk(widget, visit);
        }
    }
}

} // namespace

void forEachControl(QWidget *window, const std::function<void(QWidget *, ControlType)> &visit)
{
    // The window itself is never passed to visit, only what lies inside it.
    walk(window, visit);
}

} // namespace gig::platform
