/*
 * Checks that an end-of-session query from the main thread reaches the thread of a window alerted
 * through WinAlert, and stops reaching it once the window is withdrawn. The OK-to-end and
 * end-session handlers are plain functions: one answers g_answer and the other counts into
 * g_ended. The test steers each detail::queryEndSession result by setting g_answer before the
 * call. The window's thread records each event it waits for into received, and the main thread
 * reads that list only after yieldUntil has seen the thread move on.
 */
#include "platform/threads/logical_thread.h"
#include "platform/threads/thread_manager.h"
#include "platform/ui/win_alert.h"
#include "platform/ui/window_event.h"
#include "yield_until.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace gig::platform;

namespace {

// An event code posted by the test itself. Seeing it as the next event shows that no query arrived
// in between.
constexpr int kMarker = 1000;

using gig::test::yieldUntil;

// Nonzero lets the session end and zero refuses it. The handler ignores its argument.
int g_answer = 1;
int answerEndSession(qint32) { return g_answer; }
int g_ended = 0;
void onEndSession(qint32) { ++g_ended; }

} // namespace

TEST(WinAlert, EndSessionQueryReachesTheAlertedWindowsThreadUntilWithdrawn)
{
    ThreadManager &threads = ThreadManager::instance();
    ds_SetOkToEndSessionHandler(answerEndSession);
    ds_SetEndSessionHandler(onEndSession);
    threads.runMainThread([&] {
        QWidget *browse = nullptr;
        int browseThread = 0;
        std::vector<ThreadEvent> received;
        bool withdrawn = false;
        browseThread = threads.start(
            [&] {
                QWidget window;
                browse = &window;
                WinAlert::alertEndSession(&window);
                // The thread takes exactly two events before it withdraws, so the first query must
                // produce both the query and the end notice.
                received.push_back(threads.waitEvent());
                received.push_back(threads.waitEvent());
                WinAlert::withdraw(&window);
                withdrawn = true;
                received.push_back(threads.waitEvent());
            },
            QStringLiteral("BrowseVenue"), 50000);
        ASSERT_TRUE(yieldUntil([&] { return browse != nullptr; }));

        // With a nonzero answer the query succeeds, and the alerted thread receives the query
        // followed by the end-session event.
        g_answer = 1;
        EXPECT_TRUE(detail::queryEndSession());
        ASSERT_TRUE(yieldUntil([&] { return withdrawn; }));
        // The query, then, as the session will end, the window is told to close.
        ASSERT_EQ(received.size(), 2u);
        EXPECT_EQ(received[0].code, WindowEvent::EndSessionQuery);
        EXPECT_EQ(received[0].sender, browse);
        EXPECT_EQ(received[1].code, WindowEvent::EndSession);

        // With a zero answer the query fails. Because the window is withdrawn, its thread must see
        // the posted marker as its third event, not a query.
        g_answer = 0;
        EXPECT_FALSE(detail::queryEndSession());
        threads.thread(browseThread)->post({kMarker, 0, {}, nullptr});
        ASSERT_TRUE(yieldUntil([&] { return received.size() == 3; }));
        EXPECT_EQ(received[2].code, kMarker) << "a withdrawn window gets no query";

        detail::endSession();
        // The test expects endSession to call the installed handler exactly once.
        EXPECT_EQ(g_ended, 1);
    });
}
