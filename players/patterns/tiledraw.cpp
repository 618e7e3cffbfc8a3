#include "players/patterns/tiledraw.h"

#include "fills/fillrecords.h"
#include "fills/refcountfill.h"
#include "fills/tileimage.h"
#include "foundation/mem.h"
#include "foundation/tmp.h"
#include "players/streamrec.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <cstring>

namespace {

// The record whose pattern object the block is, through the owner the block keeps.
const FillPatternTile* ownerRecord(LONG object)
{
    const auto block = static_cast<MemHandle>(object);
    if (MemSize(block) < FILL_PATTERN_OBJECT_SIZE)
        return nullptr;
    const auto* bytes = static_cast<const BYTE*>(MemLock(block, 0));
    if (!bytes)
        return nullptr;
    WRefCountFill* owner = nullptr;
    std::memcpy(&owner, bytes + FILL_PATTERN_OBJECT_OWNER, sizeof(owner));
    MemUnlock(block);
    const FillRecord* record = owner ? owner->GetRecord() : nullptr;
    return record && FillTypeHasPatternObject(record->type) ? reinterpret_cast<const FillPatternTile*>(record)
                                                            : nullptr;
}

UdxResult playPicture(WUdxHead* pipeline, DWORD id)
{
    HMMIO picture = id ? TmpOpen(static_cast<int>(id), 0) : nullptr;
    if (!picture)
        return UdxFailed;
    StreamRec stream;
    UdxResult result = UdxFailed;
    if (StrmOpen(picture, kStrmBorrowedHandle | kStrmKindMmio, 1, &stream) == 1) {
        result = UdxPlayMetafile(pipeline, &stream);
        StrmClose(&stream);
    }
    TmpClose(picture);
    return result;
}

} // namespace

UdxResult FillDrawPatternObject(WUdxHead* pipeline, LONG object, void* /*user*/)
{
    return FillDrawPatternTile(pipeline, ownerRecord(object), 0);
}

UdxResult FillDrawPatternTile(WUdxHead* pipeline, const FillPatternTile* tile, DWORD image)
{
    if (!tile || !pipeline)
        return UdxFailed;
    if (tile->header.type == FillTypeVectorPattern && !image)
        return playPicture(pipeline, tile->imageId);
    UdxImage* shared = FillTileImageGet(image ? image : tile->imageId);
    if (!shared)
        return UdxFailed;
    // The image's bottom-left and top-right corners on the tile rectangle (left, top, right,
    // bottom, y up).
    const LONG* rect = tile->tileRect;
    const POINT corners[2] = {{rect[0], rect[3]}, {rect[2], rect[1]}};
    return UdxDrawImage(pipeline, shared, corners);
}
