// A table of shared objects behind small-number handles, shared by the kernel and GDI handle
// kinds. Handles are multiples of 4 counted from a base of the table's own, so they never look
// like pointers into the program's memory and the kinds never collide.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {

template <class T>
class HandleTable {
public:
    explicit HandleTable(uintptr_t firstId) : m_next(firstId), m_serial(++s_tables) {}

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
    // that names the handle while the table still holds it. Every drawing call starts here, most
    // with the handle the thread named last, so each thread keeps the last object it found while
    // no object has left the table since (handles are never given out twice).
    T* peek(uintptr_t id)
    {
        thread_local Recent recent;
        const uint64_t removals = m_removals.load(std::memory_order_acquire);
        if (recent.table == m_serial && recent.id == id && recent.removals == removals)
            return recent.object;
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_objects.find(id);
        if (it == m_objects.end())
            return nullptr;
        // Only an object found is remembered: a handle not yet given out may be given next.
        recent = Recent{m_serial, id, m_removals.load(std::memory_order_relaxed), it->second.get()};
        return recent.object;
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
        m_removals.fetch_add(1, std::memory_order_release);
        return object;
    }

private:
    // A thread's last object found, by the serial number of its table (a table made later at the
    // same address is another table).
    struct Recent {
        uint64_t table = 0;
        uintptr_t id = 0;
        uint64_t removals = 0;
        T* object = nullptr;
    };

    std::mutex m_lock;
    // Objects taken out so far: a thread's remembered answer holds while this has not moved.
    std::atomic<uint64_t> m_removals{0};
    std::unordered_map<uintptr_t, std::shared_ptr<T>> m_objects;
    uintptr_t m_next;
    const uint64_t m_serial;
    static inline std::atomic<uint64_t> s_tables{0};
};

} // namespace platform
