// Pixel surfaces of the raster core.
//
// A surface is a rectangle of pixels in one of the DIB depths (1, 4, 8, 16, 24, 32 bits) with
// rows top-down in memory (a bottom-up DIB section uses a negative stride). Pixel values are
// the raw device bits: XRGB for 32 and 24 bits, 5-5-5 (or 5-6-5) for 16 bits, palette indices
// otherwise.
// Raster operations work on these raw bits, as the device does, so XOR passes cancel exactly.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Surface {
public:
    // A surface that owns zeroed memory, starting on a 64-byte boundary; rows padded to
    // `rowAlign` bytes (2 for device bitmaps, 4 for DIBs).
    Surface(int width, int height, int bitCount, int rowAlign);
    // Surfaces are shared, never copied: the first row points into the owned memory.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // A surface over memory someone else owns (a DIB section). `firstRow` is the top row;
    // `stride` is negative for bottom-up memory.
    Surface(int width, int height, int bitCount, uint8_t* firstRow, std::ptrdiff_t stride);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bitCount() const { return m_bitCount; }
    std::ptrdiff_t stride() const { return m_stride; }
    uint8_t* row(int y) const { return m_firstRow + y * m_stride; }
    // The mask of meaningful bits in a pixel value.
    uint32_t pixelMask() const { return m_bitCount >= 24 ? 0xFFFFFFu : (1u << m_bitCount) - 1; }

    // 16-bit surfaces are 5-5-5 unless switched to 5-6-5.
    bool rgb565() const { return m_rgb565; }
    void setRgb565(bool on) { m_rgb565 = on; }

    uint32_t getPixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t value);

    // Colour table of an indexed surface (1, 4, 8 bits). A device monochrome bitmap has black
    // and white.
    std::vector<RGBQUAD>& colours() { return m_colours; }
    const std::vector<RGBQUAD>& colours() const { return m_colours; }

    // Converts between raw pixels and colours. Indexed surfaces map to the nearest entry
    // (PALETTEINDEX values select an entry directly); monochrome device surfaces by brightness.
    uint32_t pixelFromColour(COLORREF colour) const;
    COLORREF colourFromPixel(uint32_t pixel) const;

private:
    int m_width;
    int m_height;
    int m_bitCount;
    std::ptrdiff_t m_stride;
    uint8_t* m_firstRow;
    // Zeroed by the allocator: fresh pages of a large surface are not written twice.
    struct FreeMemory {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, FreeMemory> m_owned;
    std::vector<RGBQUAD> m_colours;
    bool m_rgb565 = false;
};

} // namespace platform
