#include "platform/ui/drop_list_box.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QFontComboBox>

namespace gig::platform {

namespace {

// The toolkit's own interface of a drop list names it, on Linux, by the text it holds, so that
// its prompt is never heard once a value is chosen.
class AccessibleDropList : public QAccessibleWidget {
public:
    explicit AccessibleDropList(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Value)
            return QAccessibleWidget::text(kind);
        return box()->currentIndex() >= 0 ? box()->currentText() : box()->placeholderText();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        return state;
    }

    // Its one child is the list that drops down.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == box()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

// The toolkit's font drop list is asked for under its own class first, before the drop list it
// is: answered here, it is heard as every drop list of ours.
QAccessibleInterface *accessibleDropList(const QString &className, QObject *object)
{
    if (className != QLatin1String(DropListBox::staticMetaObject.className())
        && className != QLatin1String(QFontComboBox::staticMetaObject.className()))
        return nullptr;
    return new AccessibleDropList(static_cast<QComboBox *>(object));
}

void installAccessibleDropList()
{
    QAccessible::installFactory(accessibleDropList);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installAccessibleDropList)

DropListBox::DropListBox(QWidget *parent) : QComboBox(parent) {}

} // namespace gig::platform
