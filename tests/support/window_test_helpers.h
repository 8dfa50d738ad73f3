#pragma once

// Helpers for tests that drive windows running on logical threads: the test's own code runs as
// the main thread and yields so that the windows' threads handle what it did.

#include "platform/threads/thread_manager.h"
#include "yield_until.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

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
