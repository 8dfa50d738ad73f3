/*
 * Checks that WindowEventPoster turns a window's close request and timer ticks into events on the
 * window's own logical thread, alongside events posted to it directly. The AboutScreen thread owns
 * the window and the poster. It loops on waitEvent, logging each code and control pair into seen,
 * until an Accepted event arrives. The main thread closes the window, starts a timer and posts
 * Accepted, then compares the log. Pointers to the window and poster are published only after both
 * exist, and every main-thread step waits on them through yieldUntil.
 */
#include "platform/threads/thread_manager.h"
#include "platform/ui/window_event.h"
#include "platform/ui/window_event_poster.h"
#include "yield_until.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace gig::platform;

using gig::test::yieldUntil;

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
                    // The expected log holds a single Timer entry, so any ticks that queued up
                    // during the wait below would fail the final comparison.
                    if (event.code == WindowEvent::Timer) {
                        // A slow turn, while a timer of five periods fires: the window's
                        // timer must not pile events up meanwhile.
                        bool later = false;
                        QTimer::singleShot(50, [&] { later = true; });
                        ASSERT_TRUE(yieldUntil([&] { return later; }));
                        // timerTaken and then setTimer(0) are called only after the slow turn, so
                        // the timer is still running while the thread is busy.
                        events.timerTaken();
                        events.setTimer(0);
                    }
                    if (event.code == WindowEvent::Accepted)
                        break;
                }
                // Only after allowClose does close really hide the window. Before that, a close
                // becomes a CloseWindow event, as the main thread's close shows. done records that
                // the window did hide.
                events.allowClose();
                about.close();
                done = !about.isVisible();
            },
            QStringLiteral("AboutScreen"), 25000);
        ASSERT_TRUE(yieldUntil([&] { return window != nullptr; }));

        // A close from another thread must leave the window shown and arrive as the first logged
        // event, CloseWindow with control 0.
        window->close();
        EXPECT_TRUE(window->isVisible()) << "the thread decides when its window closes";
        poster->setTimer(1);
        ASSERT_TRUE(yieldUntil([&] { return seen.contains({WindowEvent::Timer, 0}); }));
        // The 7 comes back as the event's control, as the expected list shows.
        poster->post(WindowEvent::Accepted, 7);
        ASSERT_TRUE(yieldUntil([&] { return done; }));

        const QList<std::pair<int, int>> expected{
            {WindowEvent::CloseWindow, 0}, {WindowEvent::Timer, 0}, {WindowEvent::Accepted, 7}};
        EXPECT_EQ(seen, expected);
    });
}
