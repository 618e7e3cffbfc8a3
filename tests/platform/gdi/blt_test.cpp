// Transfers onto 32-bit surfaces from 32-bit and 1-bit sources read and write whole rows in
// memory. Each case here is drawn that way and again onto a 24-bit surface, which takes the
// per-pixel path, and both must end in the same colours.
#include "tests/support/canvas.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

unsigned hashAt(int x, int y, unsigned seed)
{
    unsigned h = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ seed;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// A bitmap selected into a memory DC of its own: a device bitmap, or a top-down DIB section
// with the given colour table.
class MemoryDc {
public:
    MemoryDc(int width, int height, int bitCount, bool dib, std::vector<RGBQUAD> colours = {})
    {
        m_dc = CreateCompatibleDC(nullptr);
        if (dib) {
            std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + colours.size() * sizeof(RGBQUAD));
            auto* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
            header->biSize = sizeof(BITMAPINFOHEADER);
            header->biWidth = width;
            header->biHeight = -height;
            header->biPlanes = 1;
            header->biBitCount = static_cast<WORD>(bitCount);
            std::copy(colours.begin(), colours.end(), reinterpret_cast<RGBQUAD*>(header + 1));
            void* bits = nullptr;
            m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits,
                                        nullptr, 0);
        } else {
            m_bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(bitCount), nullptr);
        }
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~MemoryDc()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

enum class SourceKind { Colour, MonoDevice, MonoTable };

const char* kindName(SourceKind kind)
{
    switch (kind) {
    case SourceKind::Colour: return "colour";
    case SourceKind::MonoDevice: return "mono device bitmap";
    case SourceKind::MonoTable: return "mono DIB with colour table";
    }
    return "?";
}

constexpr int kSourceWidth = 29, kSourceHeight = 19;

// A source of the given kind with varied pixels. A mono device bitmap takes the destination's
// text and background colours, a mono DIB its own colour table.
class Source : public MemoryDc {
public:
    explicit Source(SourceKind kind)
        : MemoryDc(kSourceWidth, kSourceHeight, kind == SourceKind::Colour ? 32 : 1, kind == SourceKind::MonoTable,
                   {RGBQUAD{40, 0, 220, 0}, RGBQUAD{200, 180, 0, 0}})
    {
        for (int y = 0; y < kSourceHeight; ++y)
            for (int x = 0; x < kSourceWidth; ++x) {
                unsigned h = hashAt(x, y, 7);
                COLORREF colour = h & 0xFFFFFF;
                if (kind == SourceKind::MonoDevice)
                    colour = (h & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
                else if (kind == SourceKind::MonoTable)
                    colour = (h & 1) ? RGB(0, 180, 200) : RGB(220, 0, 40);
                SetPixelV(dc(), x, y, colour);
            }
    }
};

enum class Brush { None, Solid, Hatch };
enum class Clip { None, Rectangle, Complex };

struct Placement {
    const char* name;
    int x, y, width, height;   // destination; negative extents mirror
    int sx, sy, swidth, sheight; // source
};

struct RopCase {
    DWORD rop;
    const char* name;
    Brush brush;
};

// Destination of 40 by 24 pixels.
const Placement kPlacements[] = {
    {"inside", 3, 2, 20, 10, 5, 1, 20, 10},
    {"source start not on a byte", 1, 4, 13, 9, 3, 2, 13, 9},
    {"source start on the last bit of a byte", 6, 1, 17, 6, 7, 5, 17, 6},
    {"source left and above its surface", 2, 3, 20, 12, -4, -3, 20, 12},
    {"source beyond its right and bottom", 0, 0, 25, 15, 20, 12, 25, 15},
    {"destination beyond right and bottom", 30, 18, 20, 10, 0, 0, 20, 10},
    {"destination left and above the surface", -5, -2, 20, 10, 1, 1, 20, 10},
    {"one pixel", 39, 23, 1, 1, 28, 18, 1, 1},
    {"whole source", 4, 2, kSourceWidth, kSourceHeight, 0, 0, kSourceWidth, kSourceHeight},
    {"enlarged", 2, 1, 35, 22, 0, 0, 17, 11},
    {"shrunk", 0, 0, 23, 13, 0, 0, kSourceWidth, kSourceHeight},
    {"shrunk across, enlarged down", 3, 2, 11, 21, 4, 1, 25, 10},
    {"enlarged across from a bit inside a byte, shrunk down", 1, 2, 37, 8, 3, 1, 22, 17},
    {"shrunk from beyond the source's edges", 1, 1, 30, 20, -6, -4, 38, 27},
    {"destination mirrored", 30, 3, -25, 15, 2, 2, 25, 15},
    {"source mirrored and shrunk", 2, 3, 20, 12, 27, 1, -26, 15},
    {"mirrored both ways from beyond the source", 35, 20, -30, -18, -3, 2, 33, 19},
};

const RopCase kRops[] = {
    {SRCCOPY, "SRCCOPY", Brush::None},
    {SRCAND, "SRCAND", Brush::None},
    {SRCPAINT, "SRCPAINT", Brush::None},
    {SRCINVERT, "SRCINVERT", Brush::None},
    {MERGECOPY, "MERGECOPY", Brush::Solid},
    {0xB8074A, "PSDPxax", Brush::Hatch},
};

void selectClip(HDC dc, Clip clip)
{
    if (clip == Clip::None)
        return;
    HRGN region = clip == Clip::Rectangle ? CreateRectRgn(5, 3, 31, 20) : CreateEllipticRgn(2, 1, 37, 23);
    if (clip == Clip::Complex) {
        HRGN hole = CreateRectRgn(12, 8, 20, 13);
        CombineRgn(region, region, hole, RGN_DIFF);
        DeleteObject(hole);
    }
    SelectClipRgn(dc, region);
    DeleteObject(region);
}

// A destination of 32 or 24 bits with varied pixels, the DC colours a monochrome source takes,
// the case's brush, clip and stretch mode.
class Destination : public MemoryDc {
public:
    static constexpr int kWidth = 40, kHeight = 24;

    Destination(int bitCount, const RopCase& rop, Clip clip, int stretchMode)
        : MemoryDc(kWidth, kHeight, bitCount, bitCount != 32)
    {
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                SetPixelV(dc(), x, y, hashAt(x, y, 99) & 0xFFFFFF);
        SetTextColor(dc(), RGB(200, 30, 10));
        SetBkColor(dc(), RGB(10, 220, 90));
        SetStretchBltMode(dc(), stretchMode);
        if (rop.brush == Brush::Solid)
            m_brush = CreateSolidBrush(RGB(90, 160, 250));
        else if (rop.brush == Brush::Hatch)
            m_brush = CreateHatchBrush(HS_DIAGCROSS, RGB(250, 200, 20));
        if (m_brush)
            m_old = SelectObject(dc(), m_brush);
        selectClip(dc(), clip);
    }
    ~Destination()
    {
        if (m_brush) {
            SelectObject(dc(), m_old);
            DeleteObject(m_brush);
        }
    }

    std::vector<COLORREF> colours()
    {
        SelectClipRgn(dc(), nullptr);
        std::vector<COLORREF> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(GetPixel(dc(), x, y));
        return out;
    }

private:
    HBRUSH m_brush = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST(BltRows, AgreeWithPerPixelTransfer)
{
    const SourceKind kinds[] = {SourceKind::Colour, SourceKind::MonoDevice, SourceKind::MonoTable};
    const Clip clips[] = {Clip::None, Clip::Rectangle, Clip::Complex};
    const char* clipNames[] = {"no clip", "rectangle clip", "complex clip"};
    const int modes[] = {BLACKONWHITE, WHITEONBLACK, COLORONCOLOR};
    for (SourceKind kind : kinds) {
        Source source(kind);
        for (const RopCase& rop : kRops)
            for (size_t c = 0; c < 3; ++c)
                for (int mode : modes)
                    for (const Placement& at : kPlacements) {
                        std::string name = std::string(kindName(kind)) + ", " + rop.name + ", " + clipNames[c] +
                                           ", mode " + std::to_string(mode) + ", " + at.name;
                        Destination rows(32, rop, clips[c], mode);
                        Destination pixels(24, rop, clips[c], mode);
                        for (const Destination* d : {&rows, &pixels})
                            ASSERT_TRUE(StretchBlt(d->dc(), at.x, at.y, at.width, at.height, source.dc(), at.sx,
                                                   at.sy, at.swidth, at.sheight, rop.rop))
                                << name;
                        EXPECT_EQ(rows.colours(), pixels.colours()) << name;
                    }
    }
}

} // namespace
