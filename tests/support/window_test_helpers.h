#pragma once

// Helpers for tests that drive windows running on logical threads: the test's own code runs as
// the main thread and yields so that the windows' threads handle what it did.

#include "platform/threads/thread_manager.h"
#include "yield_until.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace gig::test {

inline platform::ThreadManager &threads()
{
    return platform::ThreadManager::instance();
}

// The visible top-level window with this title.
inline QWidget *shownWindow(const QString &title)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

// Waits for the window with this title to show.
inline QWidget *awaitWindow(const QString &title)
{
    QWidget *window = nullptr;
    yieldUntil([&] { return (window = shownWindow(title)) != nullptr; });
    settle();
    return window;
}

template <typename T>
T *child(QWidget *window, const char *useName)
{
    return window ? window->findChild<T *>(QString::fromLatin1(useName)) : nullptr;
}

// Every button and label in sight shows its whole text in the font at hand and lies inside the
// window: the sizes a window was drawn with suit one font, and a desktop may give a wider one.
inline void expectTextsWhole(QWidget *window)
{
    const QRect inside = window->rect();
    const auto expectWhole = [&](QWidget *control, int needed) {
        if (!control->isVisibleTo(window))
            return;
        EXPECT_GE(control->width(), needed) << control->objectName().toStdString() << " cuts its text";
        EXPECT_TRUE(inside.contains(QRect(control->mapTo(window, QPoint()), control->size())))
            << control->objectName().toStdString() << " passes the window's edge";
    };
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->text().isEmpty())
            expectWhole(button, button->sizeHint().width());
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            expectWhole(label, label->minimumSizeHint().width());
    }
}

// What a screen reader says as the control's name.
inline QString heardName(QWidget *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The control's use name, or for a part the toolkit builds, its class and object name.
inline std::string describe(const QWidget *control)
{
    if (control->objectName().startsWith(u'?'))
        return control->objectName().toStdString();
    return std::string(control->metaObject()->className()) + " " + control->objectName().toStdString();
}

// A piece the toolkit builds inside another control (a drop list's popup, a spin box's entry, a
// list's headings and corner) is heard as part of that control.
inline bool partOfAControl(const QWidget *widget)
{
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent)
            || qobject_cast<const QAbstractItemView *>(parent))
            return true;
    }
    return false;
}

// A control is named after its label or purpose: a name is heard, it has no blank at either end,
// and it is not the value the control holds.
inline void expectNamedForItsUse(QWidget *control, const QString &value = {})
{
    const QString name = heardName(control);
    EXPECT_FALSE(name.trimmed().isEmpty()) << describe(control) << " has no name";
    EXPECT_EQ(name, name.trimmed()) << describe(control) << " is named with a blank at an end";
    if (!value.trimmed().isEmpty()) {
        EXPECT_NE(name, value) << describe(control) << " is named by the value it holds";
    }
}

// Calls `check` with every entry, drop list, spin box and text box of the window and what it
// holds; with a drop list, once for each of its choices held (it must have one to hold).
inline void forEachHoldingControl(QWidget *window, const std::function<void(QWidget *, const QString &)> &check)
{
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (partOfAControl(control))
            continue;
        if (auto *list = qobject_cast<QComboBox *>(control)) {
            EXPECT_GT(list->count(), 0) << describe(list) << " has no choice to hold";
            const QSignalBlocker quiet(list);
            const int held = list->currentIndex();
            for (int choice = -1; choice < list->count(); ++choice) {
                list->setCurrentIndex(choice);
                check(list, list->currentText());
            }
            list->setCurrentIndex(held);
        } else if (auto *entry = qobject_cast<QLineEdit *>(control)) {
            check(entry, entry->text());
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control)) {
            check(spin, spin->text());
        } else if (auto *box = qobject_cast<QPlainTextEdit *>(control)) {
            check(box, box->toPlainText());
        }
    }
}

// Every entry, drop list, spin box and text box is named for its use whatever it holds; each of
// the window's own is labelled by its own prompt, and a screen reader names it by that prompt.
inline void expectNamedControls(QWidget *window)
{
    std::map<const QWidget *, QString> prompts;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->buddy())
            continue;
        QString prompt = label->text().remove(u'&').trimmed();
        prompt.chop(prompt.endsWith(u':') ? 1 : 0);
        EXPECT_FALSE(prompts.contains(label->buddy())) << prompt.toStdString() << " labels a labelled control";
        prompts[label->buddy()] = prompt;
    }
    forEachHoldingControl(window, [&](QWidget *control, const QString &value) {
        expectNamedForItsUse(control, value);
        if (!control->objectName().startsWith(u'?'))
            return;
        const auto prompt = prompts.find(control);
        ASSERT_NE(prompt, prompts.end()) << describe(control) << " has no prompt";
        EXPECT_EQ(heardName(control), prompt->second)
            << describe(control) << " holding \"" << value.toStdString() << '"';
    });
}

// A screen reader names every list, tree and grid of the window (each a control of its own; a
// drop list's popup is part of its drop list) and each column heading of a list, and names those
// `expected` gives by use name as it says.
inline void expectNamedLists(QWidget *window, const std::map<QString, QString> &expected = {})
{
    std::map<QString, QString> named;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        const QAccessible::Role role = accessible ? accessible->role() : QAccessible::NoRole;
        if (partOfAControl(control)
            || (role != QAccessible::List && role != QAccessible::Tree && role != QAccessible::Table))
            continue;
        expectNamedForItsUse(control);
        named[control->objectName()] = heardName(control);
        // The headings come first among the list's children.
        const auto *view = qobject_cast<QAbstractItemView *>(control);
        const int columns = view && view->model() ? view->model()->columnCount() : 0;
        for (int i = 0; i < std::min(accessible->childCount(), columns + 1); ++i) {
            QAccessibleInterface *cell = accessible->child(i);
            if (cell && cell->role() == QAccessible::ColumnHeader) {
                EXPECT_FALSE(cell->text(QAccessible::Name).trimmed().isEmpty())
                    << describe(control) << " has a column heading without a name";
            }
        }
    }
    for (const auto &[use, name] : expected) {
        const auto found = named.find(use);
        ASSERT_NE(found, named.end()) << use.toStdString() << " is not a list of the window";
        EXPECT_EQ(found->second, name) << use.toStdString();
    }
}

// A screen reader names each button of the window by what it does: not by marks alone ("..."),
// with no blank at either end, and no two alike.
inline void expectNamedButtons(QWidget *window)
{
    std::map<QString, std::string> users; // name -> the button
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->isHidden() || partOfAControl(button))
            continue;
        expectNamedForItsUse(button);
        const QString name = heardName(button);
        EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            << describe(button) << " is named \"" << name.toStdString() << '"';
        const auto [other, added] = users.emplace(name, describe(button));
        EXPECT_TRUE(added) << describe(button) << " and " << other->second << " are both named \""
                           << name.toStdString() << '"';
    }
}

// A screen reader finds the open popup menu among the application's children, under its name,
// with its items.
inline void expectOnAccessibilityTree(QMenu *menu, const QString &name)
{
    QAccessibleInterface *application = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface *found = nullptr;
    for (int i = 0; i < application->childCount(); ++i) {
        if (application->child(i)->object() == menu)
            found = application->child(i);
    }
    ASSERT_TRUE(found) << name.toStdString() << " is not among the application's children";
    EXPECT_EQ(found->text(QAccessible::Name), name);
    EXPECT_EQ(found->parent(), application);
    EXPECT_GE(application->indexOfChild(found), 0);
    EXPECT_EQ(found->childCount(), menu->actions().size());
}

} // namespace gig::test
