#include "platform/framework/maps.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

namespace platform {

UINT HashPointerKey(void* key)
{
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4);
}

UINT HashWordKey(WORD key)
{
    return static_cast<UINT>(key) >> 4;
}

UINT HashStringKey(LPCSTR key)
{
    UINT nHash = 0;
    for (const char* p = key ? key : ""; *p; ++p)
        nHash = (nHash << 5) + nHash + static_cast<BYTE>(*p);
    return nHash;
}

} // namespace platform
