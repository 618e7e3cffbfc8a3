// The transfer engine behind PatBlt, BitBlt, StretchBlt, StretchDIBits and SetDIBitsToDevice,
// and the pixel conversion between surfaces of different depths.
#pragma once

#include "platform/gdi/dc.h"

#include <vector>

namespace platform {

// Converts raw pixels of one surface into raw pixels of another through their colours.
class PixelConverter {
public:
    PixelConverter(const Surface& from, const Surface& to);
    uint32_t operator()(uint32_t pixel) const
    {
        if (m_identity)
            return pixel;
        if (!m_table.empty())
            return m_table[pixel < m_table.size() ? pixel : 0];
        // Pictures come in runs of one colour: the nearest entry of an indexed target is looked
        // up once a run, not once a pixel.
        if (!m_hasLast || pixel != m_lastPixel) {
            m_lastPixel = pixel;
            m_lastResult = m_to.pixelFromColour(m_from.colourFromPixel(pixel));
            m_hasLast = true;
        }
        return m_lastResult;
    }

private:
    const Surface& m_from;
    const Surface& m_to;
    bool m_identity = false;
    std::vector<uint32_t> m_table; // for indexed sources
    mutable bool m_hasLast = false;
    mutable uint32_t m_lastPixel = 0, m_lastResult = 0;
};

// Where a transfer reads from.
struct BltSource {
    const Surface* surface = nullptr;
    // Colour to monochrome: source pixels of this colour become 1, all others 0.
    COLORREF bkColour = RGB(255, 255, 255);
    // A monochrome device bitmap: 0 bits take the destination's text colour, 1 bits its
    // background colour. Otherwise the source's colour table applies.
    bool monoUsesDcColours = false;
};

// The bytes a 32-bit copy may read and write together before it writes past the caches:
// three quarters of the last-level cache. A copy the cache holds is quicker through it, as the
// destination's lines come in from there; a larger one would only evict the cache's lines,
// and reading the destination's lines in from memory first takes longer than writing past.
size_t BltStreamedCopyBytes();

// Transfers the source rectangle (surface pixels; negative extents mirror) onto the destination
// rectangle (device units of `dst`; negative extents mirror) through the ROP3 code in `rop`,
// with the destination's brush as pattern and `stretchMode` when shrinking. `src` may be null
// when the operation does not read a source.
BOOL BltTransfer(DeviceContext& dst, int dx, int dy, int dw, int dh, const BltSource* src, int sx,
                 int sy, int sw, int sh, DWORD rop, int stretchMode);

} // namespace platform
