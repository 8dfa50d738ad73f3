#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class QTreeWidget;
class QWidget;

namespace gig::platform {
class WindowManager;
}

namespace gig::system {

class ControlBoxDecorator;
class MassUpdateClass;

// The soft look of the mass-update windows: controls of `boxedKinds` (entries and lists in the
// grid window, entries and lists in the builder) that draw their own frame sit on white boxes
// with rounded light grey borders; buttons on `buttonImage`, or on a bevelled panel without one.
void addSoftLookRules(ControlBoxDecorator &decorator, std::initializer_list<int> boxedKinds,
                      const QString &buttonImage);

// Gives the window's title and its declared controls' texts in the object's language. A text
// the language row leaves as it is keeps the keyboard letter the window gave it.
void translateWindow(platform::WindowManager &window, const MassUpdateClass &update);

// An icon by its name ("~name" a linked picture); `fallback` when the name is empty.
QIcon namedIcon(const QString &name, const QIcon &fallback = QIcon());
// The icons of a valid and an invalid expression.
QIcon validIcon(const MassUpdateClass &update);
QIcon invalidIcon(const MassUpdateClass &update);
// The three dots of a drop button that opens a further window.
QIcon ellipsisIcon();

// A list of the mass-update windows: plain rows under column headers, named by its use name,
// and by `name` for screen readers.
QTreeWidget *makeToolList(const char *use, const QString &name, const QStringList &headers, QWidget *parent);

// Hands a widget's events to a function; the function answers whether it took the event.
class EventRelay : public QObject {
public:
    EventRelay(std::function<bool(QObject *, QEvent *)> take, QObject *parent)
        : QObject(parent), m_take(std::move(take))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_take(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_take;
};

} // namespace gig::system
