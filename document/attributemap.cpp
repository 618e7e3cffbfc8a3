#include "document/attributemap.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <utility>
#include <vector>

IMPLEMENT_SERIAL(WAttributeMap, CObject, VERSIONABLE_SCHEMA | 1)

WAttributeMap::WAttributeMap(const WAttributeMap& other) : CObject(), FrameworkMap()
{
    POSITION pos = other.GetStartPosition();
    while (pos) {
        DWORD key, value;
        other.GetNextAssoc(pos, key, value);
        SetAt(key, value);
    }
}

void WAttributeMap::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (GetCount() > 0xFFFF)
            AfxThrowArchiveException(CArchiveException::generic);
        ar << static_cast<WORD>(GetCount());
        POSITION pos = GetStartPosition();
        while (pos) {
            DWORD key, value;
            GetNextAssoc(pos, key, value);
            ar << key << value;
        }
        return;
    }
    WORD wCount;
    ar >> wCount;
    ar.EnsureAvailable(static_cast<ULONGLONG>(wCount) * 8);
    std::vector<std::pair<DWORD, DWORD>> entries(wCount);
    for (auto& entry : entries)
        ar >> entry.first >> entry.second;
    // Each insertion goes to the head of its chain: inserting the last entry read first gives
    // back the order stored, so the map is stored again as it was read. Of a key stored twice
    // the later value stays, as when the entries are inserted in the order read.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        DWORD former;
        if (!Lookup(it->first, former))
            SetAt(it->first, it->second);
    }
}
