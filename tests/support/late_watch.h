#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace gig::test {

// While it lives, a watcher on a thread of its own waits for `limit` to pass; then it calls
// `late`, and again every 20 ms, until the watch goes. What the test waits on can thus be ended
// or let go from outside when it overruns.
class LateWatch {
public:
    LateWatch(std::chrono::milliseconds limit, std::function<void()> late)
        : m_watcher([this, limit, late = std::move(late)] {
              std::unique_lock lock(m_lock);
              if (m_ended.wait_for(lock, limit, [this] { return m_done; }))
                  return;
              do
                  late();
              while (!m_ended.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; }));
          })
    {
    }
    ~LateWatch()
    {
        {
            const std::lock_guard lock(m_lock);
            m_done = true;
        }
        m_ended.notify_one();
        m_watcher.join();
    }
    LateWatch(const LateWatch &) = delete;
    LateWatch &operator=(const LateWatch &) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watcher; // last: it starts once the members it uses are there
};

} // namespace gig::test
