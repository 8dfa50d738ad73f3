#pragma once

#include "platform/threads/thread_storage.h"

#include <memory>

namespace gig::platform {

namespace detail {
// The storage of the running logical thread (the main thread, number 1, when no other runs).
// Its entries are destroyed when that logical thread ends.
ThreadStorage &currentThreadStorage();
// Destroys the values of `key` in every live thread and outside them.
void forgetInAllThreads(const void *key);
} // namespace detail

// A value of which every logical thread has its own copy, created (value-initialised) on the
// thread's first use and destroyed when the thread ends.
template <typename T>
class PerThread {
public:
    PerThread() = default;
    PerThread(const PerThread &) = delete;
    PerThread &operator=(const PerThread &) = delete;
    // A later PerThread at the same address must not find this one's values.
    ~PerThread() { detail::forgetInAllThreads(this); }

    T &local()
    {
        detail::ThreadStorage &storage = detail::currentThreadStorage();
        if (void *value = storage.find(this))
            return *static_cast<T *>(value);
        auto value = std::make_shared<T>();
        T &result = *value;
        storage.insert(this, std::move(value));
        return result;
    }
};

} // namespace gig::platform
