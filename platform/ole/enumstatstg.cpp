#include "platform/ole/elements.h"

#include "platform/ole/taskmem.h"

#include <algorithm>

namespace ole_internal {

EnumStatStg::EnumStatStg(std::vector<Item> items)
    : ComObject<IEnumSTATSTG>(IID_IEnumSTATSTG), m_items(std::move(items))
{
}

HRESULT EnumStatStg::Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched)
{
    if (pceltFetched != nullptr)
        *pceltFetched = 0;
    if (rgelt == nullptr || (celt > 1 && pceltFetched == nullptr))
        return STG_E_INVALIDPOINTER;
    ULONG fetched = 0;
    while (fetched < celt && m_next < m_items.size()) {
        const Item& item = m_items[m_next];
        HRESULT hr = FillStat(item.entry, item.name, item.type, 0, STATFLAG_DEFAULT,
                              &rgelt[fetched]);
        if (FAILED(hr)) {
            for (ULONG i = 0; i < fetched; ++i)
                CoTaskMemFree(rgelt[i].pwcsName);
            return hr;
        }
        ++fetched;
        ++m_next;
    }
    if (pceltFetched != nullptr)
        *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
}

HRESULT EnumStatStg::Skip(ULONG celt)
{
    size_t left = m_items.size() - m_next;
    m_next += std::min<size_t>(celt, left);
    return celt <= left ? S_OK : S_FALSE;
}

HRESULT EnumStatStg::Reset()
{
    m_next = 0;
    return S_OK;
}

} // namespace ole_internal
