// The rich text player and the metafile's text form for fuzzing: the input played into a small
// memory-image pipeline.
#include "fuzz/fuzzreaders.h"

#include "imaging/imgimage.h"
#include "players/rtfplyr/rtfparse.h"
#include "players/zmfplyr/zmftextplay.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"

#include <vector>

namespace {

// Runs `play` on a 64 x 48 RGB image showing a square of 64 inches.
template <typename Play>
bool onMemoryImage(Play play)
{
    MemorySinkBlock block = {};
    block.createMode = 1;
    block.kind = MemorySinkRgb;
    block.width = 64;
    block.height = 48;
    block.xResolution = block.yResolution = 96;
    block.worldRect = {0, 64 * 254000, 64 * 254000, 0};
    block.fountainSteps = 10;
    block.miterLimit = 45000000;
    bool accepted = false;
    if (WUdxHead* pipeline = UdxOpen(UdxDeviceMemory, &block)) {
        accepted = play(pipeline);
        UdxClose(pipeline);
    }
    if (block.image != nullptr)
        ImgDestroy(block.image);
    return accepted;
}

} // namespace

bool FuzzPlayRichText(const uint8_t* data, size_t size)
{
    return onMemoryImage([&](WUdxHead* pipeline) {
        return RtfPlayMemory(reinterpret_cast<const char*>(data), size, pipeline, nullptr) == kRtfOk;
    });
}

bool FuzzPlayTextMetafile(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    HMMIO mmio = FuzzOpenMemoryFile(&bytes);
    if (mmio == nullptr)
        return false;
    RECT bounds;
    ZmfTextGetBounds(mmio, &bounds);
    bool accepted = onMemoryImage([&](WUdxHead* pipeline) { return ZmfTextPlay(pipeline, mmio) == 1; });
    mmioClose(mmio, 0);
    return accepted;
}
