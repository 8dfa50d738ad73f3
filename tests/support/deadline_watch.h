#pragma once

// A deadline for a call that nothing else can stop while it runs: code under test that runs on
// the test's own thread and, when broken, loops without end (a count read from a file and
// believed, say). Waits of tests whose code yields are yieldUntil()'s (yield_until.h).

#include "late_watch.h"
#include "wait_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gig::test {

// While it lives, a watcher on a thread of its own waits for the deadline. Once it passes, the
// test fails saying `what` did not end, and the test program ends there, since the running call
// can neither be stopped nor be waited for.
class DeadlineWatch {
public:
    explicit DeadlineWatch(std::string what, std::chrono::milliseconds limit = WaitLimit)
        : m_watch(limit, [what = std::move(what), limit] {
              ADD_FAILURE() << what << " did not end within " << std::chrono::duration<double>(limit).count()
                            << " s; the test program is ended here";
              std::fflush(stdout);
              std::fflush(stderr);
              std::_Exit(EXIT_FAILURE);
          })
    {
    }

private:
    LateWatch m_watch;
};

} // namespace gig::test
