/*
 * Holds one logical thread's values in creation order, with an index from key to slot beside the
 * vector. find and insert go through the index. erase and clear take a value out of both
 * containers before destroying it, so a destructor that calls back in finds the storage
 * consistent.
 */
#include "platform/threads/thread_storage.h"

namespace gig::platform::detail {

ThreadStorage::~ThreadStorage()
{
    clear();
}

void *ThreadStorage::find(const void *key) const
{
    const auto found = m_index.find(key);
    return found == m_index.end() ? nullptr : m_values[found->second].second.get();
}

void ThreadStorage::insert(const void *key, std::shared_ptr<void> value)
{
    m_index[key] = m_values.size();
    m_values.emplace_back(key, std::move(value));
}

void ThreadStorage::erase(const void *key)
{
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return;
    const std::size_t at = found->second;
    m_index.erase(found);
    std::shared_ptr<void> value = std::move(m_values[at].second);
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto &entry : m_index)
        if (entry.second > at)
            --entry.second;
    // Destroyed only after both containers are updated and the later slots renumbered.
    value.reset();
}

void ThreadStorage::clear()
{
    while (!m_values.empty()) {
        // Taken out before it is destroyed: its destructor may look values up or add new ones.
        std::pair<const void *, std::shared_ptr<void>> last = std::move(m_values.back());
        m_values.pop_back();
        m_index.erase(last.first);
        last.second.reset();
    }
}

} // namespace gig::platform::detail
