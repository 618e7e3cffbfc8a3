// The binary metafile player for fuzzing: the file opened, every page played into a small
// memory-image pipeline; and the pixel-map images such files may hold.
#include "fuzz/fuzzreaders.h"

#include "imaging/imgimage.h"
#include "platform/gdi/gdi.h"
#include "players/streamrec.h"
#include "players/zmf/zmfpixelmap.h"
#include "players/zmf/zmfplayer.h"
#include "udx/udx.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"

#include <cstdlib>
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

bool FuzzReadPixelMap(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> dib;
    if (!ZmfPixelMapToDib(data, size, &dib))
        return false;
    // The DIB is drawn as the player's images are: its header and table first, the rows after.
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    const size_t header = dib.size() >= sizeof(BITMAPINFOHEADER) ? sizeof(BITMAPINFOHEADER) : 0;
    if (!header)
        return false;
    const size_t colours = info->bmiHeader.biBitCount <= 8 ? size_t(1) << info->bmiHeader.biBitCount : 0;
    const size_t bitsAt = header + colours * sizeof(RGBQUAD);
    if (bitsAt > dib.size())
        return false;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateBitmap(16, 16, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, target);
    StretchDIBits(memory, 0, 0, 16, 16, 0, 0, info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight),
                  dib.data() + bitsAt, info, DIB_RGB_COLORS, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    return true;
}
