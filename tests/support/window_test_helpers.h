#pragma once

// Helpers for tests that drive windows running on logical threads: the test's own code runs as
// the main thread and yields so that the windows' threads handle what it did.

#include "platform/threads/thread_manager.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <functional>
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

// Yields the calling logical thread until `done` holds; bounded, so that a fault fails the test
// instead of hanging it.
inline bool yieldUntil(const std::function<bool()> &done)
{
    for (int turn = 0; turn < 2000 && !done(); ++turn)
        threads().yield();
    return done();
}

// Lets every queued event be handled.
inline void settle()
{
    for (int turn = 0; turn < 20; ++turn)
        threads().yield();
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
