#include "players/oleitemdraw.h"

#include "platform/framework/oleclientitem.h"
#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"
#include "players/plyfront.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cstring>

namespace {

// A packed DIB in a block of its own, for the pipeline's image call.
int drawItemDib(WUdxHead* pipeline, const std::vector<BYTE>& bytes, const WorldRect& r)
{
    HGLOBAL hDib = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    void* pBits = hDib ? GlobalLock(hDib) : nullptr;
    if (!pBits) {
        if (hDib)
            GlobalFree(hDib);
        return 1;
    }
    std::memcpy(pBits, bytes.data(), bytes.size());
    GlobalUnlock(hDib);
    // The picture's lower-left corner, then its upper-right one (world y up).
    const POINT corners[2] = {{std::min(r.left, r.right), std::min(r.top, r.bottom)},
                              {std::max(r.left, r.right), std::max(r.top, r.bottom)}};
    const UdxResult result = UdxDrawPackedDib(pipeline, hDib, corners);
    GlobalFree(hDib);
    return result == UdxOk ? 0 : 1;
}

} // namespace

int OleItemToPipeline(COleClientItem* item, const WorldRect* destination, WUdxHead* pipeline, DWORD /*aspect*/)
{
    if (!item || !destination || !pipeline)
        return 1;
    const std::vector<BYTE>& bytes = item->GetPresentationBytes();
    if (bytes.empty())
        return 1;
    const UINT size = static_cast<UINT>(bytes.size());
    PlyStartup();
    int result = 1;
    switch (item->GetPresentationFormat()) {
    case CF_ENHMETAFILE:
        if (HENHMETAFILE hMeta = SetEnhMetaFileBits(size, bytes.data())) {
            result = EmfPlay(pipeline, hMeta, destination, 0) == kPlyComplete ? 0 : 1;
            DeleteEnhMetaFile(hMeta);
        }
        break;
    case CF_METAFILEPICT:
        if (HMETAFILE hMeta = SetMetaFileBitsEx(size, bytes.data())) {
            result = WmfPlay(pipeline, hMeta, destination, 0) == kPlyComplete ? 0 : 1;
            DeleteMetaFile(hMeta);
        }
        break;
    case CF_DIB:
        result = drawItemDib(pipeline, bytes, *destination);
        break;
    default:
        break;
    }
    PlyShutdown();
    return result;
}
