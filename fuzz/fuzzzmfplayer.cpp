// The binary metafile player for fuzzing: the file opened, every page played into a small
// memory-image pipeline.
#include "fuzz/fuzzreaders.h"

#include "imaging/imgimage.h"
#include "players/streamrec.h"
#include "players/zmf/zmfplayer.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"

#include <vector>

bool FuzzPlayBinaryMetafile(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    HMMIO mmio = FuzzOpenMemoryFile(&bytes);
    if (mmio == nullptr)
        return false;
    StreamRec stream;
    bool accepted = false;
    if (StrmOpen(mmio, kStrmBorrowedHandle | kStrmKindMmio, 1, &stream) == 1) {
        if (ZmfPlayer* player = ZmfPlayerOpen(&stream)) {
            // A 64 x 48 RGB image showing a square of 64 inches.
            MemorySinkBlock block = {};
            block.createMode = 1;
            block.kind = MemorySinkRgb;
            block.width = 64;
            block.height = 48;
            block.xResolution = block.yResolution = 96;
            block.worldRect = {0, 64 * 254000, 64 * 254000, 0};
            block.fountainSteps = 10;
            block.miterLimit = 45000000;
            if (WUdxHead* pipeline = UdxOpen(UdxDeviceMemory, &block)) {
                accepted = ZmfPlayerPlay(player, pipeline) == 0;
                UdxClose(pipeline);
            }
            if (block.image != nullptr)
                ImgDestroy(block.image);
            ZmfPlayerClose(player);
        }
        StrmClose(&stream);
    }
    mmioClose(mmio, 0);
    return accepted;
}
