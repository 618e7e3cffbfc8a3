// A table of shared objects behind small-number handles, shared by the kernel and GDI handle
// kinds. Handles are multiples of 4 counted from a base of the table's own, so they never look
// like pointers into the program's memory and the kinds never collide.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

template <class T>
class HandleTable {
public:
    explicit HandleTable(uintptr_t firstId) : m_next(firstId) {}

    uintptr_t add(std::shared_ptr<T> object)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        uintptr_t id = m_next;
        m_next += 4;
        m_objects.emplace(id, std::move(object));
        return id;
    }

    std::shared_ptr<T> lookup(uintptr_t id)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_objects.find(id);
        return it == m_objects.end() ? nullptr : it->second;
    }

    // The object without a reference of the caller's: for callers that use it within the call
    // that names the handle while the table still holds it.
    T* peek(uintptr_t id)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_objects.find(id);
        return it == m_objects.end() ? nullptr : it->second.get();
    }

    // Takes the object out of the table and hands it back, so that the caller destroys it
    // outside the lock: a destructor may close other handles.
    std::shared_ptr<T> remove(uintptr_t id)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_objects.find(id);
        if (it == m_objects.end())
            return nullptr;
        std::shared_ptr<T> object = std::move(it->second);
        m_objects.erase(it);
        return object;
    }

private:
    std::mutex m_lock;
    std::unordered_map<uintptr_t, std::shared_ptr<T>> m_objects;
    uintptr_t m_next;
};

} // namespace platform
