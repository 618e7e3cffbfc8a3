// Glyph tests: open fonts on a memory context that draws into a white 32-bit bitmap, and
// glyph paths and bitmaps measured directly on the system's fonts for comparison.
#pragma once

#include "tests/fonts/openfonts_fixture.h"

#include <vector>

namespace fonttest {

// A box of pixels or points: inclusive bounds, empty while left > right.
struct PixelBox {
    LONG left = 1;
    LONG top = 1;
    LONG right = 0;
    LONG bottom = 0;
    bool empty() const { return left > right; }
    void add(LONG x, LONG y);
};

// A glyph path taken over from the arrays of the outline calls.
struct GlyphPath {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    PixelBox bounds() const; // top is the smallest y
};

// Calls an outline function and takes its arrays over; ok says what it returned.
GlyphPath takePath(int (*get)(FontHandle, uint16_t, POINT**, BYTE**, int*), FontHandle handle,
                   uint16_t code, int* result);

class GlyphTest : public OpenFontTest {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 160;

    void SetUp() override;
    void TearDown() override;

    // Paints the whole bitmap in one colour.
    void clear(COLORREF colour = RGB(255, 255, 255));
    COLORREF pixel(int x, int y) const;
    // The pixels that are not `paper`, and their count.
    PixelBox ink(COLORREF paper = RGB(255, 255, 255), int* count = nullptr) const;
    // Selects a new solid brush (the previous one is deleted at tear-down).
    void useBrush(COLORREF colour);

    // The system's GGO_METRICS of a code of Liberation Sans at a pixel height.
    static GLYPHMETRICS referenceGlyph(UINT code, int height);

    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    HBRUSH m_brush = nullptr;
    HGDIOBJ m_oldBrush = nullptr;
    DWORD* m_pixels = nullptr;
};

} // namespace fonttest
