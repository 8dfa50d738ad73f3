#pragma once

#include <sys/resource.h>

#include <csignal>

namespace gig::test {

// While it lives, no file this process writes may grow past `bytes`: writing beyond fails as on
// a full disk (the system's reason is "File too large" instead). Needs no rights of its own: a
// process may always lower its own limit.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 16 * 1024)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

} // namespace gig::test
