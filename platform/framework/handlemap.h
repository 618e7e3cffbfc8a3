// The maps from system handles to framework objects, one per object kind and thread.
//
// A permanent object is one the program made and attached (a CWnd it created, a CDC it
// constructed); it stays in the map until it detaches. A temporary object is made by FromHandle
// for a handle without a permanent object; it lives until the next idle time (DeleteTemp), so a
// pointer from FromHandle must not be kept across messages. Temporary objects are detached
// before they are deleted: deleting them never destroys the window, DC or GDI object.
#pragma once

#include <memory>
#include <unordered_map>

template <class T, class H, H T::*HandleMember>
class CHandleMap {
public:
    // pfnNew makes the temporary object of the right class for the handle (default: a T).
    T* FromHandle(H h, T* (*pfnNew)(H) = nullptr)
    {
        if (h == nullptr)
            return nullptr;
        if (T* p = LookupPermanent(h))
            return p;
        auto it = m_temporary.find(h);
        if (it != m_temporary.end())
            return it->second.get();
        std::unique_ptr<T> p(pfnNew != nullptr ? pfnNew(h) : new T);
        (*p).*HandleMember = h;
        T* result = p.get();
        m_temporary.emplace(h, std::move(p));
        return result;
    }
    T* LookupPermanent(H h) const
    {
        auto it = m_permanent.find(h);
        return it == m_permanent.end() ? nullptr : it->second;
    }
    T* LookupTemporary(H h) const
    {
        auto it = m_temporary.find(h);
        return it == m_temporary.end() ? nullptr : it->second.get();
    }
    void SetPermanent(H h, T* p) { m_permanent[h] = p; }
    void RemoveHandle(H h)
    {
        m_permanent.erase(h);
        auto it = m_temporary.find(h);
        if (it != m_temporary.end()) {
            it->second.get()->*HandleMember = nullptr;
            m_temporary.erase(it);
        }
    }
    void DeleteTemp()
    {
        auto temporary = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporary)
            entry.second.get()->*HandleMember = nullptr;
    }

private:
    std::unordered_map<H, T*> m_permanent;
    std::unordered_map<H, std::unique_ptr<T>> m_temporary;
};
