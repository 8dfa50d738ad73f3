#include "platform/threads/thread_manager.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_event_poster.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace gig::platform;

namespace {

bool yieldUntil(const std::function<bool()> &done)
{
    for (int turn = 0; turn < 1000 && !done(); ++turn)
        ThreadManager::instance().yield();
    return done();
}

} // namespace

TEST(WindowEventPoster, PostsTheWindowsEventsToItsThread)
{
    ThreadManager &threads = ThreadManager::instance();
    threads.runMainThread([&] {
        QWidget *window = nullptr;
        WindowEventPoster *poster = nullptr;
        QList<std::pair<int, int>> seen; // code, control
        bool done = false;
        threads.start(
            [&] {
                QWidget about;
                WindowEventPoster events(&about);
                about.show();
                window = &about;
                poster = &events;
                for (;;) {
                    const ThreadEvent event = threads.waitEvent();
                    seen << std::make_pair(event.code, event.control);
                    if (event.code == WindowEvent::Timer) {
                        QTest::qWait(50); // a slow turn: the timer must not pile events up
                        events.timerTaken();
                        events.setTimer(0);
                    }
                    if (event.code == WindowEvent::Accepted)
                        break;
                }
                events.allowClose();
                about.close();
                done = !about.isVisible();
            },
            QStringLiteral("AboutScreen"), 25000);
        ASSERT_TRUE(yieldUntil([&] { return window != nullptr; }));

        window->close();
        EXPECT_TRUE(window->isVisible()) << "the thread decides when its window closes";
        poster->setTimer(1);
        ASSERT_TRUE(yieldUntil([&] { return seen.contains({WindowEvent::Timer, 0}); }));
        poster->post(WindowEvent::Accepted, 7);
        ASSERT_TRUE(yieldUntil([&] { return done; }));

        const QList<std::pair<int, int>> expected{
            {WindowEvent::CloseWindow, 0}, {WindowEvent::Timer, 0}, {WindowEvent::Accepted, 7}};
        EXPECT_EQ(seen, expected);
    });
}
