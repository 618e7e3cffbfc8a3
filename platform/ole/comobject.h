// Reference counting and interface queries shared by the objects of platform/ole.
#pragma once

#include "platform/ole/unknown.h"

namespace ole_internal {

// Implements IUnknown for an object with one interface I (identified by iid) besides IUnknown.
template <class I>
class ComObject : public I {
public:
    explicit ComObject(REFIID iid) : m_iid(iid) {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (ppvObject == nullptr)
            return E_POINTER;
        *ppvObject = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, m_iid))
            return E_NOINTERFACE;
        *ppvObject = static_cast<I*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

protected:
    ~ComObject() override = default;

private:
    const IID m_iid;
    ULONG m_refs = 1;
};

} // namespace ole_internal
