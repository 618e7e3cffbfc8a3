#include "tests/fonts/glyphs_fixture.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdlib>

namespace fonttest {

void PixelBox::add(LONG x, LONG y)
{
    if (empty()) {
        left = right = x;
        top = bottom = y;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

PixelBox GlyphPath::bounds() const
{
    PixelBox box;
    for (const POINT& p : points)
        box.add(p.x, p.y);
    return box;
}

GlyphPath takePath(int (*get)(FontHandle, uint16_t, POINT**, BYTE**, int*), FontHandle handle,
                   uint16_t code, int* result)
{
    POINT* points = nullptr;
    BYTE* types = nullptr;
    int count = 0;
    *result = get(handle, code, &points, &types, &count);
    GlyphPath path;
    if (*result && count > 0) {
        path.points.assign(points, points + count);
        path.types.assign(types, types + count);
    }
    std::free(points);
    std::free(types);
    return path;
}

void GlyphTest::SetUp()
{
    OpenFontTest::SetUp();
    ASSERT_NE(m_sdc, nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_sdc->hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(m_bitmap, nullptr);
    m_pixels = static_cast<DWORD*>(bits);
    m_oldBitmap = SelectObject(m_sdc->hdc, m_bitmap);
    useBrush(RGB(0, 0, 0));
    clear();
}

void GlyphTest::TearDown()
{
    if (m_sdc) {
        if (m_oldBrush)
            SelectObject(m_sdc->hdc, m_oldBrush);
        if (m_oldBitmap)
            SelectObject(m_sdc->hdc, m_oldBitmap);
    }
    if (m_brush)
        DeleteObject(m_brush);
    if (m_bitmap)
        DeleteObject(m_bitmap);
    OpenFontTest::TearDown();
}

void GlyphTest::clear(COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all = {0, 0, kWidth, kHeight};
    FillRect(m_sdc->hdc, &all, brush);
    DeleteObject(brush);
}

COLORREF GlyphTest::pixel(int x, int y) const
{
    return GetPixel(m_sdc->hdc, x, y);
}

PixelBox GlyphTest::ink(COLORREF paper, int* count) const
{
    PixelBox box;
    int inked = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixel(x, y) != paper) {
                box.add(x, y);
                ++inked;
            }
    if (count)
        *count = inked;
    return box;
}

void GlyphTest::useBrush(COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ previous = SelectObject(m_sdc->hdc, brush);
    if (!m_oldBrush)
        m_oldBrush = previous;
    if (m_brush)
        DeleteObject(m_brush);
    m_brush = brush;
}

GLYPHMETRICS GlyphTest::referenceGlyph(UINT code, int height)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, "Liberation Sans");
    HGDIOBJ old = SelectObject(dc, font);
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics = {};
    EXPECT_NE(GetGlyphOutline(dc, code, GGO_METRICS, &metrics, 0, nullptr, &identity), GDI_ERROR);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return metrics;
}

} // namespace fonttest
