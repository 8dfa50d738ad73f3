/*
 * Checks ThreadManager's cooperative logical threads. It covers per-thread hand-over values and
 * PerThread storage, start and end hooks, yield and YieldPacer turns, each thread's event queue,
 * and when threads end through their windows or the main thread. Each test runs its body through
 * runMainThread and checks the exact order in which threads take turns. g_log gathers the traces
 * of hooks and destructors in the order they fire.
 */
#include "thread_test_support.h"

#include "platform/threads/handover.h"
#include "platform/threads/per_thread.h"
#include "platform/threads/thread_cancelled.h"
#include "platform/threads/yield_pacer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gig::platform {
namespace {

using test::threads;
using test::yieldUntil;
using test::settle;

TEST(ThreadManager, HandOverValuesAreSeparateAndStartAtZero)
{
    // The -1 starts can't pass a check that wants 0, so a thread that never wrote its slot fails.
    struct Seen {
        int request = -1, response = -1, navigation = -1, ownNumber = 0, number = 0;
    };
    std::vector<Seen> seen(2);
    int done = 0;

    threads().runMainThread([&] {
        EXPECT_EQ(threads().current()->number(), ThreadManager::MainThread);
        // Nonzero values on the main thread: a child that inherited them would show 4, 2 and -3
        // instead of 0.
        pendingRequest() = 4;
        lastResponse() = 2;
        pendingNavigation() = -3;
        for (int i = 0; i < 2; ++i) {
            // start returns the new thread's number; it is later compared with what the thread
            // reports for itself.
            seen[i].number = threads().start(
                [&, i] {
                    seen[i].request = pendingRequest();
                    seen[i].response = lastResponse();
                    seen[i].navigation = pendingNavigation();
                    seen[i].ownNumber = threads().current()->number();
                    pendingRequest() = 10 + i;
                    pendingNavigation() = 100 + i;
                    threads().yield(); // the other thread writes its own values meanwhile
                    EXPECT_EQ(pendingRequest(), 10 + i);
                    EXPECT_EQ(pendingNavigation(), 100 + i);
                    ++done;
                },
                QStringLiteral("browse"), 25000);
        }
        ASSERT_TRUE(yieldUntil([&] { return done == 2; }));
        // The children's writes of 10+i and 100+i must not reach the main thread's values.
        EXPECT_EQ(pendingRequest(), 4);
        EXPECT_EQ(lastResponse(), 2);
        EXPECT_EQ(pendingNavigation(), -3);
    });

    for (const Seen &s : seen) {
        EXPECT_EQ(s.request, 0);
        EXPECT_EQ(s.response, 0);
        EXPECT_EQ(s.navigation, 0);
        EXPECT_GT(s.number, ThreadManager::MainThread);
        EXPECT_EQ(s.ownNumber, s.number);
    }
    EXPECT_NE(seen[0].number, seen[1].number);
}

// Global because the hooks and the Traced destructor capture nothing and still have to log.
std::vector<std::string> g_log;

struct Traced {
    std::string name;
    // Logging in the destructor shows when a thread's PerThread values die compared with its end
    // hooks.
    ~Traced() { g_log.push_back("destroy " + name); }
};
PerThread<Traced> g_first;
PerThread<Traced> g_second;

// Prefixes the current thread's number, so each line shows which thread wrote it; the main thread
// logs as "1".
std::string here()
{
    return std::to_string(threads().current()->number()) + " ";
}

class ThreadHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        // Start hooks run in the order added and end hooks in reverse, as "end 2" before "end 1"
        // shows.
        m_hooks = {threads().addStartHook([] { g_log.push_back(here() + "start 1"); }),
                   threads().addStartHook([] { g_log.push_back(here() + "start 2"); }),
                   threads().addEndHook([] { g_log.push_back(here() + "end 1"); }),
                   threads().addEndHook([] { g_log.push_back(here() + "end 2"); })};
    }
    void TearDown() override
    {
        // The manager is a shared singleton, so hooks left registered would log in later tests.
        for (const int id : m_hooks)
            threads().removeHook(id);
    }

    std::vector<int> m_hooks;
};

TEST_F(ThreadHooks, RunOnEveryThreadBeforeAndAfterItsValuesLive)
{
    int child = 0;
    threads().runMainThread([&] {
        child = threads().start(
            [] {
                g_log.push_back(here() + "procedure");
                g_first.local().name = here() + "first";
                g_second.local().name = here() + "second";
            },
            QStringLiteral("child"), 25000);
        // thread() returns null once the child has ended.
        ASSERT_TRUE(yieldUntil([&] { return !threads().thread(child); }));
        g_log.push_back("main returns");
    });

    const std::string c = std::to_string(child) + " ";
    const std::vector<std::string> expected = {
        "1 start 1", "1 start 2",
        c + "start 1", c + "start 2", c + "procedure", c + "end 2", c + "end 1",
        // Values go last-created first, after the end hooks.
        "destroy " + c + "second", "destroy " + c + "first",
        "main returns", "1 end 2", "1 end 1",
    };
    EXPECT_EQ(g_log, expected);
}

TEST_F(ThreadHooks, EndingTheMainThreadEndsTheOthersFirst)
{
    bool unwound = false;
    bool droppedRan = false;
    int waiting = 0;
    const int exitCode = threads().runMainThread([&] {
        waiting = threads().start(
            [&] {
                // Its destructor runs only if the waiting thread's stack is unwound, and it sets
                // unwound.
                struct Guard {
                    bool &flag;
                    ~Guard() { flag = true; }
                } guard{unwound};
                threads().waitEvent(); // nothing is ever posted
                ADD_FAILURE() << "the wait returned";
            },
            QStringLiteral("waiting"), 50000);
        // Four lines are the main thread's two start hooks plus the child's two, so the child is
        // inside waitEvent.
        ASSERT_TRUE(yieldUntil([&] { return g_log.size() == 4; })); // the child has started
        // Started too late to run before the main thread ends: it never runs.
        threads().start([&] { droppedRan = true; }, QStringLiteral("dropped"), 25000);
        g_log.push_back("main returns");
    });

    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(droppedRan);
    EXPECT_TRUE(threads().threads().empty());
    const std::string child = std::to_string(waiting) + " ";
    const std::vector<std::string> expected = {
        "1 start 1", "1 start 2", child + "start 1", child + "start 2", "main returns",
        child + "end 2", child + "end 1", "1 end 2", "1 end 1",
    };
    // The child ends (its end hooks) after the main procedure returns and before the main thread's
    // own end hooks.
    EXPECT_EQ(g_log, expected);
}

TEST(ThreadManager, PerThreadBuiltWhereAnEndedOneStoodStartsEmpty)
{
    // A short-lived PerThread (a test's manager, a window's object) may be rebuilt at the same
    // address; it must not inherit its predecessor's values.
    alignas(PerThread<int>) unsigned char place[sizeof(PerThread<int>)];
    // Placement new builds both PerThread objects in the same storage.
    auto *first = new (place) PerThread<int>;
    first->local() = 42;
    first->~PerThread<int>();
    auto *second = new (place) PerThread<int>;
    // 0 rather than 42: the value set through the first object is not seen by the second.
    EXPECT_EQ(second->local(), 0);
    second->~PerThread<int>();
}

TEST(ThreadManager, YieldLetsOtherThreadsRun)
{
    std::string order;
    int finished = 0;
    threads().runMainThread([&] {
        // Each worker appends its letter three times and yields after each.
        for (const char letter : {'A', 'B'}) {
            threads().start(
                [&, letter] {
                    for (int i = 0; i < 3; ++i) {
                        order += letter;
                        if (letter == 'A' && i == 0) {
                            // Posted now, delivered by the main loop before A goes on.
                            QMetaObject::invokeMethod(
                                qApp, [&] { order += 'q'; }, Qt::QueuedConnection);
                        }
                        threads().yield();
                    }
                    ++finished;
                },
                QStringLiteral("worker"), 25000);
        }
        ASSERT_TRUE(yieldUntil([&] { return finished == 2; }));
    });
    // A appends and posts q, B appends, the main loop delivers q, then A and B alternate: "AB" +
    // "q" + "ABAB".
    EXPECT_EQ(order, "ABqABAB");
}

// A loop that only ticks its pacer gives the other threads their turns: it spins until the test's
// thread has had two, which it never would if the pacer did not yield.
TEST(ThreadManager, PacedLoopLetsOtherThreadsRun)
{
    int turnsSeenByLoop = -1;
    bool loopDone = false;
    int turns = 0;
    threads().runMainThread([&] {
        threads().start(
            [&] {
                YieldPacer pacer(2);
                const QDeadlineTimer deadline(gig::test::WaitLimit);
                // The deadline ends a loop whose pacer never yields, so that case fails the check
                // instead of spinning forever.
                while (turns < 2 && !deadline.hasExpired())
                    pacer.tick();
                turnsSeenByLoop = turns;
                loopDone = true;
            },
            QStringLiteral("loop"), 25000);
        // Each evaluation of the predicate is one turn of the test's thread, counted in turns.
        ASSERT_TRUE(yieldUntil([&] {
            ++turns;
            return loopDone;
        }));
    });
    EXPECT_GE(turnsSeenByLoop, 2);
}

TEST(ThreadManager, EventsWaitInTheQueueAndKeepTheirOrder)
{
    std::vector<int> received;
    threads().runMainThread([&] {
        const int number = threads().start(
            [&] {
                // The filter takes code 3 first and leaves 1 and 2 queued in their order.
                received.push_back(threads()
                                       .waitEvent([](const ThreadEvent &e) { return e.code == 3; })
                                       .code);
                for (int i = 0; i < 3; ++i)
                    received.push_back(threads().waitEvent().code);
            },
            QStringLiteral("receiver"), 25000);
        // Posted before the thread has even run, then while it runs but does not wait.
        for (const int code : {1, 2, 3})
            threads().thread(number)->post({code, 0, {}, {}});
        // Three received means the thread waits again, so 4 is posted while it waits.
        ASSERT_TRUE(yieldUntil([&] { return received.size() == 3; }));
        threads().thread(number)->post({4, 0, {}, {}});
        ASSERT_TRUE(yieldUntil([&] { return !threads().thread(number); }));
    });
    // 3 from the filtered wait, then 1 and 2 from the queue, then 4.
    EXPECT_EQ(received, (std::vector<int>{3, 1, 2, 4}));
}

TEST(ThreadManager, ThreadLivesUntilItsLastWindowCloses)
{
    threads().runMainThread([] {
        // WA_DeleteOnClose deletes the window on close, and the QPointer then goes null.
        QPointer<QWidget> window;
        const int number = threads().start(
            [&] {
                // The procedure returns right after show, but the thread stays alive while its
                // registered window is open.
                window = new QWidget;
                window->setAttribute(Qt::WA_DeleteOnClose);
                threads().registerWindow(window);
                window->show();
            },
            QStringLiteral("window"), 25000);
        ASSERT_TRUE(yieldUntil([&] { return !window.isNull(); }));
        settle();
        EXPECT_NE(threads().thread(number), nullptr);
        window->close();
        // Closing its last window ends the thread.
        EXPECT_TRUE(yieldUntil([&] { return !threads().thread(number); }));
    });
}

TEST(ThreadManager, MainThreadGoesOnAfterItsLastWindowCloses)
{
    bool wentOn = false;
    const int exitCode = threads().runMainThread([&] {
        QWidget frame;
        // The close fires from the event loop run inside waitModal, so the wait returns at once.
        QTimer::singleShot(0, &frame, &QWidget::close);
        threads().waitModal(&frame);
        // Shut-down work after the frame has closed must still run.
        threads().yield();
        wentOn = true;
    });
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(wentOn);
}

TEST(ThreadManager, AMainThreadWokenAsItEndsLeavesNoTurnToTheNextOne)
{
    // Woken as it ends, the main thread leaves with a turn still queued; the next main thread
    // has the same number and must not take that turn as a second place of its own.
    threads().runMainThread([] { threads().thread(ThreadManager::MainThread)->post({1, 0, {}, {}}); });
    threads().runMainThread([] {
        EXPECT_TRUE(settle());
        // The next main thread has the same number and must not see that wake-up as a ready
        // thread.
        EXPECT_FALSE(threads().hasReadyThreads());
    });
}

} // namespace
} // namespace gig::platform
