// Writing embedded fonts: each font captured whole into memory first, so that a font that
// cannot be captured leaves nothing half-written in the presentation's stream.

#include "fonts/fontembed.h"

#include "fonts/fontcapture.h"
#include "fonts/pfrformat.h"

#include <algorithm>
#include <cstring>

FontEmbedContext FontEmbedCreateContext()
{
    return FontCaptureStart();
}

int FontEmbedWriteFont(FontEmbedContext context, HDC hdc, FontEmbedWriteProc write, void* data)
{
    if (!write)
        return kFeWriteFailed;
    MemHandle block = 0;
    uint32_t size = 0;
    FontCaptureSink sink = {};
    sink.mode = kFcSinkMemory;
    sink.block = &block;
    sink.size = &size;
    const int captured = FontCaptureFont(context, hdc, 0, &sink, nullptr, 0, kFcListBytes);
    if (captured != kFcOk)
        return captured;
    const auto* bytes = static_cast<const uint8_t*>(MemLock(block, 0));
    int result = bytes ? kFeOk : kFeWriteFailed;
    for (uint32_t done = 0; result == kFeOk && done < size;) {
        const int32_t piece = static_cast<int32_t>(std::min<uint32_t>(size - done, pfr::kMaxPiece));
        if (write(data, bytes + done, piece) != piece)
            result = kFeWriteFailed;
        done += static_cast<uint32_t>(piece);
    }
    MemFree(block);
    return result;
}

int FontEmbedFreeContext(FontEmbedContext context)
{
    return FontCaptureEnd(context);
}

int FontEmbedResourceLength(const uint8_t* header, uint32_t maxLength, uint32_t* length)
{
    *length = 0;
    if (!header || maxLength < pfr::kHeaderSize || std::memcmp(header, "PFR0", 4) != 0 ||
        pfr::Get16(header + pfr::kHdrVersion) != pfr::kVersion ||
        pfr::Get16(header + pfr::kHdrSecondSignature) != pfr::kSecondSignature ||
        pfr::Get16(header + pfr::kHdrHeaderSize) != pfr::kHeaderSize)
        return kFeBadResource;
    const uint32_t glyphOffset = pfr::Get24(header + pfr::kHdrGlyphOffset);
    const uint32_t total = glyphOffset + pfr::Get24(header + pfr::kHdrGlyphSize) + pfr::kTrailerSize;
    if (glyphOffset < pfr::kHeaderSize || total > maxLength)
        return kFeBadResource;
    *length = total;
    return kFeOk;
}
