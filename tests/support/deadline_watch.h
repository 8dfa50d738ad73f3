#pragma once

// A deadline for a call that nothing else can stop while it runs: code under test that runs on
// the test's own thread and, when broken, loops without end (a count read from a file and
// believed, say). Waits of tests whose code yields are yieldUntil()'s (yield_until.h).

#include "wait_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace gig::test {

// While it lives, a watcher on a thread of its own waits for the deadline. Once it passes, the
// test fails saying `what` did not end, and the test program ends there, since the running call
// can neither be stopped nor be waited for.
class DeadlineWatch {
public:
    explicit DeadlineWatch(std::string what, std::chrono::milliseconds limit = WaitLimit)
        : m_watcher([this, what = std::move(what), limit] {
              std::unique_lock lock(m_lock);
              if (m_ended.wait_for(lock, limit, [this] { return m_done; }))
                  return;
              ADD_FAILURE() << what << " did not end within " << std::chrono::duration<double>(limit).count()
                            << " s; the test program is ended here";
              std::fflush(stdout);
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          })
    {
    }
    ~DeadlineWatch()
    {
        {
            const std::lock_guard lock(m_lock);
            m_done = true;
        }
        m_ended.notify_one();
        m_watcher.join();
    }
    DeadlineWatch(const DeadlineWatch &) = delete;
    DeadlineWatch &operator=(const DeadlineWatch &) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watcher; // last: it starts once the members it uses are there
};

} // namespace gig::test
