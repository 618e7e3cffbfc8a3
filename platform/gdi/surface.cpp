// Pixel access and colour conversion for every surface depth.
#include "platform/gdi/surface.h"

#include <climits>
#include <cstdlib>
#include <new>

namespace platform {
namespace {

int alignedRowBytes(int width, int bitCount, int rowAlign)
{
    int bits = width * bitCount;
    int align = rowAlign * 8;
    return (bits + align - 1) / align * rowAlign;
}

int colourDistance(const RGBQUAD& entry, COLORREF colour)
{
    int dr = entry.rgbRed - GetRValue(colour);
    int dg = entry.rgbGreen - GetGValue(colour);
    int db = entry.rgbBlue - GetBValue(colour);
    return dr * dr + dg * dg + db * db;
}

} // namespace

Surface::Surface(int width, int height, int bitCount, int rowAlign)
    : m_width(width), m_height(height), m_bitCount(bitCount)
{
    m_stride = alignedRowBytes(width, bitCount, rowAlign);
    // The first row starts on a cache line, so whole-vector moves over rows of two surfaces
    // never split a line.
    constexpr size_t kLine = 64;
    const size_t bytes = static_cast<size_t>(m_stride) * static_cast<size_t>(height) + kLine - 1;
    m_owned.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
    if (!m_owned)
        throw std::bad_alloc();
    auto address = reinterpret_cast<uintptr_t>(m_owned.get());
    m_firstRow = m_owned.get() + ((kLine - address % kLine) % kLine);
    if (bitCount == 1)
        m_colours = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
}

void Surface::FreeMemory::operator()(uint8_t* p) const
{
    std::free(p);
}

Surface::Surface(int width, int height, int bitCount, uint8_t* firstRow, std::ptrdiff_t stride)
    : m_width(width), m_height(height), m_bitCount(bitCount), m_stride(stride),
      m_firstRow(firstRow)
{
}

uint32_t Surface::getPixel(int x, int y) const
{
    const uint8_t* p = row(y);
    switch (m_bitCount) {
    case 1:
        return (p[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? (p[x >> 1] & 0x0F) : (p[x >> 1] >> 4);
    case 8:
        return p[x];
    case 16:
        return static_cast<uint32_t>(p[2 * x] | (p[2 * x + 1] << 8));
    case 24:
        return static_cast<uint32_t>(p[3 * x] | (p[3 * x + 1] << 8) | (p[3 * x + 2] << 16));
    default:
        return reinterpret_cast<const uint32_t*>(p)[x] & 0xFFFFFF;
    }
}

void Surface::setPixel(int x, int y, uint32_t value)
{
    uint8_t* p = row(y);
    switch (m_bitCount) {
    case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (value & 1)
            p[x >> 3] |= bit;
        else
            p[x >> 3] &= static_cast<uint8_t>(~bit);
        break;
    }
    case 4:
        if (x & 1)
            p[x >> 1] = static_cast<uint8_t>((p[x >> 1] & 0xF0) | (value & 0x0F));
        else
            p[x >> 1] = static_cast<uint8_t>((p[x >> 1] & 0x0F) | ((value & 0x0F) << 4));
        break;
    case 8:
        p[x] = static_cast<uint8_t>(value);
        break;
    case 16:
        p[2 * x] = static_cast<uint8_t>(value);
        p[2 * x + 1] = static_cast<uint8_t>(value >> 8);
        break;
    case 24:
        p[3 * x] = static_cast<uint8_t>(value);
        p[3 * x + 1] = static_cast<uint8_t>(value >> 8);
        p[3 * x + 2] = static_cast<uint8_t>(value >> 16);
        break;
    default:
        reinterpret_cast<uint32_t*>(p)[x] = value & 0xFFFFFF;
        break;
    }
}

uint32_t Surface::pixelFromColour(COLORREF colour) const
{
    if (m_bitCount >= 24)
        return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    if (m_bitCount == 16 && m_rgb565)
        return ((GetRValue(colour) >> 3) << 11) | ((GetGValue(colour) >> 2) << 5) | (GetBValue(colour) >> 3);
    if (m_bitCount == 16)
        return ((GetRValue(colour) >> 3) << 10) | ((GetGValue(colour) >> 3) << 5) | (GetBValue(colour) >> 3);
    if ((colour >> 24) == 0x01)
        return (colour & 0xFFFF) & pixelMask();
    if (m_colours.empty())
        return 0;
    colour &= 0xFFFFFF;
    size_t best = 0;
    int bestDistance = INT_MAX;
    for (size_t i = 0; i < m_colours.size() && i <= pixelMask(); ++i) {
        int distance = colourDistance(m_colours[i], colour);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint32_t>(best);
}

COLORREF Surface::colourFromPixel(uint32_t pixel) const
{
    if (m_bitCount >= 24)
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    if (m_bitCount == 16) {
        // Widen each field by repeating its top bits, so full intensity stays 255.
        auto five = [](uint32_t v) { return static_cast<BYTE>((v << 3) | (v >> 2)); };
        auto six = [](uint32_t v) { return static_cast<BYTE>((v << 2) | (v >> 4)); };
        if (m_rgb565)
            return RGB(five((pixel >> 11) & 31), six((pixel >> 5) & 63), five(pixel & 31));
        return RGB(five((pixel >> 10) & 31), five((pixel >> 5) & 31), five(pixel & 31));
    }
    if (pixel < m_colours.size()) {
        const RGBQUAD& entry = m_colours[pixel];
        return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    }
    return 0;
}

} // namespace platform
