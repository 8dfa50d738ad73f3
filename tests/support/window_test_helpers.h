#pragma once

// Helpers for tests that drive windows running on logical threads: the test's own code runs as
// the main thread and yields so that the windows' threads handle what it did.

#include "platform/threads/thread_manager.h"
#include "yield_until.h"

#include <QApplication>
#include <QString>
#include <QWidget>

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

} // namespace gig::test
