#pragma once

// Helpers for tests that drive windows running on logical threads: the test's own code runs as
// the main thread and yields so that the windows' threads handle what it did.

#include "platform/threads/thread_manager.h"
#include "yield_until.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>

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

// Every entry, drop list, spin box and text box is labelled by its own prompt, and a screen
// reader names it by that prompt.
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
    for (QWidget *control : window->findChildren<QWidget *>()) {
        const bool input = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                           || qobject_cast<QSpinBox *>(control) || qobject_cast<QPlainTextEdit *>(control);
        if (!input || control->objectName().isEmpty() || !control->objectName().startsWith(u'?'))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        const auto prompt = prompts.find(control);
        ASSERT_NE(prompt, prompts.end()) << control->objectName().toStdString() << " has no prompt";
        EXPECT_EQ(name, prompt->second) << control->objectName().toStdString();
    }
}

// A screen reader names every list, tree and grid of the window (each a control of its own, named
// by its use name; a drop list's popup is part of its drop list) and each of its column headings,
// and names those `expected` gives by use name as it says.
inline void expectNamedLists(QWidget *window, const std::map<QString, QString> &expected = {})
{
    std::map<QString, QString> named;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->objectName().startsWith(u'?'))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(view);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        EXPECT_FALSE(name.trimmed().isEmpty()) << view->objectName().toStdString() << " has no name";
        named[view->objectName()] = name;
        // The headings come first among the list's children.
        const int columns = view->model() ? view->model()->columnCount() : 0;
        for (int i = 0; accessible && i < std::min(accessible->childCount(), columns + 1); ++i) {
            QAccessibleInterface *cell = accessible->child(i);
            if (cell && cell->role() == QAccessible::ColumnHeader) {
                EXPECT_FALSE(cell->text(QAccessible::Name).trimmed().isEmpty())
                    << view->objectName().toStdString() << " has a column heading without a name";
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
// and no two alike.
inline void expectNamedButtons(QWidget *window)
{
    std::map<QString, QString> users; // name -> use name
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->objectName().startsWith(u'?') || button->isHidden())
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            << button->objectName().toStdString() << " is named \"" << name.toStdString() << '"';
        const auto [other, added] = users.emplace(name, button->objectName());
        EXPECT_TRUE(added) << button->objectName().toStdString() << " and " << other->second.toStdString()
                           << " are both named \"" << name.toStdString() << '"';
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
