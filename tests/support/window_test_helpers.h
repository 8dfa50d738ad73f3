#pragma once

// Helpers for tests that drive windows running on logical threads: the test's own code runs as
// the main thread and yields so that the windows' threads handle what it did.

#include "platform/threads/thread_manager.h"
#include "yield_until.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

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

// A screen reader names every list, tree and grid of the window (each a control of its own, named
// by its use name; a drop list's popup is part of its drop list), and names those `expected`
// gives by use name as it says.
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
    }
    for (const auto &[use, name] : expected) {
        const auto found = named.find(use);
        ASSERT_NE(found, named.end()) << use.toStdString() << " is not a list of the window";
        EXPECT_EQ(found->second, name) << use.toStdString();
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
