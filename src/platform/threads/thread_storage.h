#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gig::platform::detail {

// The per-thread values of one logical thread, keyed by their PerThread object. Values are
// destroyed last-created first, like objects with automatic storage, so that a value may still
// use the values it was built on while it is destroyed.
class ThreadStorage {
public:
    ThreadStorage() = default;
    ThreadStorage(const ThreadStorage &) = delete;
    ThreadStorage &operator=(const ThreadStorage &) = delete;
    ~ThreadStorage();

    void *find(const void *key) const;
    void insert(const void *key, std::shared_ptr<void> value);
    // Destroys the value of `key`, if any.
    void erase(const void *key);
    // Destroys every value; values created by those destructors are destroyed as well.
    void clear();

private:
    std::unordered_map<const void *, std::size_t> m_index;
    std::vector<std::pair<const void *, std::shared_ptr<void>>> m_values;
};

} // namespace gig::platform::detail
