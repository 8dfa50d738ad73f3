#pragma once

#include "platform/errors/error_manager.h"
#include "platform/errors/recording_presenter.h"
#include "platform/settings/settings_manager.h"
#include "platform/threads/thread_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace gig::system::test {

inline platform::ThreadManager &threads()
{
    return platform::ThreadManager::instance();
}

// Lets the other logical threads run until `done` holds or the time is up.
inline bool waitUntil(const std::function<bool()> &done, int seconds = 30)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < seconds * 1000)
        threads().yield();
    return done();
}

inline QWidget *shownWindow(const QString &title)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
        for (QWidget *inner : window->findChildren<QWidget *>()) {
            if (inner->isWindow() || !inner->isVisible() || inner->windowTitle() != title)
                continue;
            if (inner->parentWidget() && inner->parentWidget()->inherits("QMdiSubWindow"))
                return inner;
        }
    }
    return nullptr;
}

// Waits for the window with this title and lets it take the events of its opening.
inline QWidget *awaitWindow(const QString &title)
{
    QWidget *window = nullptr;
    waitUntil([&] { return (window = shownWindow(title)) != nullptr; });
    threads().yield();
    return window;
}

inline bool awaitClosed(const QString &title)
{
    return waitUntil([&] { return shownWindow(title) == nullptr; });
}

template <typename T>
T *child(QWidget *window, const char *useName)
{
    return window ? window->findChild<T *>(QString::fromLatin1(useName)) : nullptr;
}

inline void click(QWidget *window, const char *useName)
{
    QTest::mouseClick(child<QPushButton>(window, useName), Qt::LeftButton);
}

// The process's managers as the program sets them up, messages recorded instead of shown.
class ReportTest : public ::testing::Test {
protected:
    ReportTest()
    {
        platform::appErrors().setPresenter(m_messages);
        platform::appSettings().init(QStringLiteral("Gigdates.INI"));
    }
    ~ReportTest() override { platform::appErrors().setPresenter(nullptr); }

    static void run(const std::function<void()> &body) { threads().runMainThread(body); }

    std::shared_ptr<platform::RecordingPresenter> m_messages = std::make_shared<platform::RecordingPresenter>();
};

} // namespace gig::system::test
