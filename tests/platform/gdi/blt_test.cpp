// Unstretched transfers onto 32-bit surfaces read and write whole rows in memory. Each case here
// is drawn that way and again through the per-pixel path, which a mirrored transfer takes: the
// destination mirrored by a negative width, the source mirrored beforehand, so both must give
// the same pixels.
#include "tests/support/canvas.h"

#include <string>

namespace {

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

unsigned hashAt(int x, int y, unsigned seed)
{
    unsigned h = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ seed;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// A source DC of the given kind, filled from a pattern of its pixels, optionally mirrored left
// to right.
class Source {
public:
    static constexpr int kWidth = 29, kHeight = 19;

    Source(SourceKind kind, bool mirrored)
    {
        m_dc = CreateCompatibleDC(nullptr);
        if (kind == SourceKind::MonoTable) {
            struct {
                BITMAPINFOHEADER header{};
                RGBQUAD colours[2]{};
            } info;
            info.header.biSize = sizeof info.header;
            info.header.biWidth = kWidth;
            info.header.biHeight = kHeight;
            info.header.biPlanes = 1;
            info.header.biBitCount = 1;
            info.colours[0] = RGBQUAD{40, 0, 220, 0};
            info.colours[1] = RGBQUAD{200, 180, 0, 0};
            void* bits = nullptr;
            m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                        nullptr, 0);
        } else {
            m_bitmap = CreateBitmap(kWidth, kHeight, 1, kind == SourceKind::Colour ? 32 : 1, nullptr);
        }
        m_old = SelectObject(m_dc, m_bitmap);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                unsigned h = hashAt(mirrored ? kWidth - 1 - x : x, y, 7);
                COLORREF colour = h & 0xFFFFFF;
                if (kind == SourceKind::MonoDevice)
                    colour = (h & 1) ? RGB(255, 255, 255) : RGB(0, 0, 0);
                else if (kind == SourceKind::MonoTable)
                    colour = (h & 1) ? RGB(0, 180, 200) : RGB(220, 0, 40);
                SetPixelV(m_dc, x, y, colour);
            }
    }
    ~Source()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    HDC dc() const { return m_dc; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

enum class Brush { None, Solid, Hatch };
enum class Clip { None, Rectangle, Complex };

struct Placement {
    const char* name;
    int x, y, width, height; // destination
    int sx, sy;              // source
};

struct RopCase {
    DWORD rop;
    const char* name;
    Brush brush;
};

// Destination canvas of 40 by 24 pixels, the source 29 by 19.
const Placement kPlacements[] = {
    {"inside", 3, 2, 20, 10, 5, 1},
    {"source start not on a byte", 1, 4, 13, 9, 3, 2},
    {"source start on the last bit of a byte", 6, 1, 17, 6, 7, 5},
    {"source left and above its surface", 2, 3, 20, 12, -4, -3},
    {"source beyond its right and bottom", 0, 0, 25, 15, 20, 12},
    {"destination beyond right and bottom", 30, 18, 20, 10, 0, 0},
    {"destination left and above the surface", -5, -2, 20, 10, 1, 1},
    {"one pixel", 39, 23, 1, 1, 28, 18},
    {"whole source", 4, 2, Source::kWidth, Source::kHeight, 0, 0},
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

// A destination canvas with varied pixels, the DC colours a monochrome source takes, the case's
// brush and clip.
class Destination : public Canvas {
public:
    Destination(const RopCase& rop, Clip clip) : Canvas(40, 24)
    {
        noise(99);
        SetTextColor(dc(), RGB(200, 30, 10));
        SetBkColor(dc(), RGB(10, 220, 90));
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

private:
    HBRUSH m_brush = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST(BltRows, AgreeWithPerPixelTransfer)
{
    const SourceKind kinds[] = {SourceKind::Colour, SourceKind::MonoDevice, SourceKind::MonoTable};
    const Clip clips[] = {Clip::None, Clip::Rectangle, Clip::Complex};
    const char* clipNames[] = {"no clip", "rectangle clip", "complex clip"};
    for (SourceKind kind : kinds) {
        Source plain(kind, false);
        Source mirrored(kind, true);
        for (const RopCase& rop : kRops)
            for (size_t c = 0; c < 3; ++c)
                for (const Placement& at : kPlacements) {
                    std::string name = std::string(kindName(kind)) + ", " + rop.name + ", " + clipNames[c] +
                                       ", " + at.name;
                    Destination rows(rop, clips[c]);
                    Destination pixels(rop, clips[c]);
                    ASSERT_TRUE(BitBlt(rows.dc(), at.x, at.y, at.width, at.height, plain.dc(), at.sx, at.sy,
                                       rop.rop))
                        << name;
                    ASSERT_TRUE(StretchBlt(pixels.dc(), at.x + at.width - 1, at.y, -at.width, at.height,
                                           mirrored.dc(), Source::kWidth - at.sx - at.width, at.sy, at.width,
                                           at.height, rop.rop))
                        << name;
                    bool same = rows.bits() == pixels.bits();
                    EXPECT_TRUE(same) << name;
                    if (!same) {
                        rows.dump("blt-rows");
                        pixels.dump("blt-pixels");
                    }
                }
    }
}

} // namespace
