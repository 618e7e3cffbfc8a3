#include "fills/vecpatdrawing.h"

#include "fills/fillimport.h"
#include "foundation/tmp.h"
#include "foundation/worldrect.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgimage.h"
#include "players/patterns/tiledraw.h"
#include "players/streamrec.h"
#include "players/zmf/zmfplayer.h"
#include "players/zmfglue/zmfwriter.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"

#include <cstring>

namespace {

// What the preview's tile procedure draws: the record and its cached preview (or 0).
struct PreviewTile {
    const FillPatternTile* record;
    DWORD preview;
};

UdxResult drawPreviewTile(WUdxHead* pipeline, LONG, void* user)
{
    const auto* tile = static_cast<const PreviewTile*>(user);
    return FillDrawPatternTile(pipeline, tile->record, tile->preview);
}

} // namespace

bool VecPatMetafileBounds(DWORD id, LONG* bounds)
{
    HMMIO file = id ? TmpOpen(static_cast<int>(id), 0) : nullptr;
    if (!file)
        return false;
    bool read = false;
    StreamRec stream;
    if (StrmOpen(file, kStrmBorrowedHandle | kStrmKindMmio, 1, &stream) == 1) {
        if (ZmfPlayer* player = ZmfPlayerOpen(&stream)) {
            RECT rect = {};
            read = ZmfPlayerGetPageBounds(player, 0, &rect) == 0;
            if (read) {
                bounds[0] = rect.left;
                bounds[1] = rect.top;
                bounds[2] = rect.right;
                bounds[3] = rect.bottom;
            }
            ZmfPlayerClose(player);
        }
        StrmClose(&stream);
    }
    TmpClose(file);
    return read;
}

DWORD VecPatRecordDrawing(FillImportFile* imported)
{
    int id = 0;
    HMMIO file = TmpCreateFile(&id, 0);
    if (!file)
        return 0;
    StreamRec stream;
    bool recorded = false;
    if (StrmOpen(file, kStrmBorrowedHandle | kStrmKindMmio, 0, &stream) == 1) {
        ZmfWriterBlock block = {};
        block.stream = &stream;
        block.wide = 1;
        if (WUdxHead* recorder = UdxOpen(UdxDeviceZmfWriter, &block)) {
            recorded = UdxBeginPage(recorder) == UdxOk && FillImportConvertDrawing(imported, recorder);
            recorded = UdxEndPage(recorder) == UdxOk && recorded;
            // Closing finishes the file.
            UdxClose(recorder);
        }
        StrmClose(&stream);
    }
    if (!TmpClose(file))
        recorded = false;
    if (!recorded) {
        TmpRelease(id);
        return 0;
    }
    return static_cast<DWORD>(id);
}

ImgImage* VecPatConvertImage(FillImportFile* imported)
{
    UdxImage* shared = FillImportConvertImage(imported);
    if (!shared)
        return nullptr;
    MappedImage* largest = UdxGetLargestImageVariant(shared, nullptr);
    ImgImage* image = largest && largest->image ? ImgDuplicate(largest->image) : nullptr;
    UdxReleaseImage(shared);
    return image;
}

BOOL VecPatDrawTiles(ScaledDC* sdc, ColorContext* colours, const FillPatternTile* fill, DWORD preview,
                     const WorldRect& world)
{
    PreviewTile shown = {fill, preview};
    GduDrawContext client;
    GduInitDrawContext(&client, sdc, colours);
    const UdxClientHooks hooks = {drawPreviewTile, nullptr, nullptr, nullptr, &shown};
    static_assert(sizeof(hooks) == sizeof(client.hooks), "the client hook words are shared");
    std::memcpy(&client.hooks, &hooks, sizeof hooks);
    bool drawn = false;
    if (WUdxHead* pipeline = UdxOpen(UdxDeviceDisplay, &client)) {
        const UdxAttributePair pair = {&fill->header, nullptr, nullptr, 0, nullptr};
        drawn = UdxDrawRectFromBounds(pipeline, &pair, &world, &world, nullptr) == UdxOk;
        UdxClose(pipeline);
    }
    return drawn ? TRUE : FALSE;
}
