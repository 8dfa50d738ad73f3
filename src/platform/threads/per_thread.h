#pragma once

#include <memory>
#include <unordered_map>

namespace gig::platform {

namespace detail {
// The storage of the running logical thread (the main thread, number 1, when no other runs).
// Its entries are destroyed when that logical thread ends.
std::unordered_map<const void *, std::shared_ptr<void>> &currentThreadStorage();
} // namespace detail

// A value of which every logical thread has its own copy, created (value-initialised) on the
// thread's first use and destroyed when the thread ends.
template <typename T>
class PerThread {
public:
    T &local()
    {
        std::shared_ptr<void> &slot = detail::currentThreadStorage()[this];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T *>(slot.get());
    }
};

} // namespace gig::platform
