#include "document/attributemap.h"

#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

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
    for (WORD i = 0; i < wCount; ++i) {
        DWORD key, value;
        ar >> key >> value;
        SetAt(key, value);
    }
}
