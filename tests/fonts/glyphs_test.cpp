// Glyph paths, glyph bitmaps and drawing of open instances.

#include "tests/fonts/glyphs_fixture.h"

#include "foundation/crv.h"
#include "platform/gdi/font.h"

#include <cstring>

namespace fonttest {
namespace {

const MAT2 kIdentity2 = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The outline bounds in world units, y up: top is the largest y here.
struct Extent {
    LONG left, right, low, high;
};

Extent extentOf(const GlyphPath& path)
{
    PixelBox box = path.bounds();
    return Extent{box.left, box.right, box.top, box.bottom};
}

TEST_F(GlyphTest, GlyphPathBlockLayoutAndCopiesFromTheCache)
{
    FontHandle handle = open(kSans, 0x40, 100);
    ASSERT_NE(handle, 0);
    MemHandle first = 0;
    void* firstAddress = nullptr;
    ASSERT_EQ(FMGetGlyphPath(handle, 'A', &first, &firstAddress), 1);
    ASSERT_NE(slot(handle).glyphCache['A'], 0u);

    const BYTE* bytes = static_cast<const BYTE*>(firstAddress);
    uint16_t count = 0;
    uint16_t zero = 1;
    std::memcpy(&count, bytes, 2);
    std::memcpy(&zero, bytes + 2, 2);
    ASSERT_GT(count, 3);
    EXPECT_EQ(zero, 0);
    ASSERT_EQ(MemSize(first), 9u * count + 12);
    const BYTE* types = bytes + 4 + 8 * count;
    EXPECT_EQ(CrvNodeKind(types[0]), NodeMoveTo);
    EXPECT_NE(types[0] & 0x02, 0) << "the first node is marked";
    EXPECT_TRUE(CrvNodeTypesAreValid(types, count));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(types[count + i], 0);

    // The outline in text units, point by point.
    int result = 0;
    GlyphPath outline = takePath(FMGetGlyphOutline, handle, 'A', &result);
    ASSERT_EQ(outline.points.size(), count);
    for (int i = 0; i < count; ++i) {
        int32_t xy[2];
        std::memcpy(xy, bytes + 4 + 8 * i, sizeof xy);
        EXPECT_EQ(xy[0], outline.points[i].x);
        EXPECT_EQ(xy[1], outline.points[i].y);
    }

    // The second call hands out another block with the same bytes.
    MemHandle second = 0;
    void* secondAddress = nullptr;
    ASSERT_EQ(FMGetGlyphPath(handle, 'A', &second, &secondAddress), 1);
    EXPECT_NE(second, first);
    EXPECT_NE(second, slot(handle).glyphCache['A']);
    ASSERT_EQ(MemSize(second), MemSize(first));
    EXPECT_EQ(std::memcmp(firstAddress, secondAddress, MemSize(first)), 0);
    MemFree(first);
    MemFree(second);

    // A blank glyph is a block of count 0.
    MemHandle blank = 0;
    void* blankAddress = nullptr;
    ASSERT_EQ(FMGetGlyphPath(handle, ' ', &blank, &blankAddress), 1);
    EXPECT_EQ(MemSize(blank), 12u);
    EXPECT_EQ(static_cast<const BYTE*>(blankAddress)[0], 0);
    MemFree(blank);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(GlyphTest, GlyphRequestsThatMustFail)
{
    FontHandle handle = open(kSans, 0x40, 100);
    ASSERT_NE(handle, 0);
    MemHandle block = 0;
    void* address = nullptr;
    EXPECT_EQ(FMGetGlyphPath(handle, 0x889F, &block, &address), 0) << "beyond the last character";
    EXPECT_EQ(block, 0u);
    EXPECT_EQ(FMGetGlyphPath(handle, 'A', nullptr, &address), 0);
    EXPECT_EQ(FMGetGlyphPath(7, 'A', &block, &address), 0) << "a slot not in use";
    int result = 1;
    takePath(FMBuildGlyphOutline, 0, 'A', &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(GlyphTest, OutlineLiesOnTheSystemsBlackBox)
{
    FontHandle handle = open(kSans, 0x40, 100);
    ASSERT_NE(handle, 0);
    int result = 0;
    Extent e = extentOf(takePath(FMBuildGlyphOutline, handle, 'H', &result));
    ASSERT_EQ(result, 1);
    GLYPHMETRICS metrics = referenceGlyph('H', 100);
    EXPECT_NEAR(e.left, metrics.gmptGlyphOrigin.x, 1);
    EXPECT_NEAR(e.high, metrics.gmptGlyphOrigin.y, 1);
    EXPECT_NEAR(e.right - e.left, static_cast<LONG>(metrics.gmBlackBoxX), 2);
    EXPECT_NEAR(e.high - e.low, static_cast<LONG>(metrics.gmBlackBoxY), 2);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(GlyphTest, OutlinesFollowScaleRotationSizeAndPosition)
{
    FontHandle plain = open(kSans, 0x40, 100);
    ASSERT_NE(plain, 0);
    int result = 0;
    Extent base = extentOf(takePath(FMBuildGlyphOutline, plain, 'H', &result));
    ASSERT_EQ(result, 1);

    // A matrix of scale 2: world units twice as large, text units unchanged.
    AffineMatrix twice = {2, 0, 0, 0, 2, 0};
    FontHandle scaled = open(kSans, 0x40, 100, &twice);
    ASSERT_NE(scaled, 0);
    Extent world = extentOf(takePath(FMBuildGlyphOutline, scaled, 'H', &result));
    EXPECT_NEAR(world.right - world.left, 2 * (base.right - base.left), 3);
    EXPECT_NEAR(world.high, 2 * base.high, 3);
    Extent text = extentOf(takePath(FMGetGlyphOutline, scaled, 'H', &result));
    EXPECT_NEAR(text.right - text.left, base.right - base.left, 2);
    EXPECT_NEAR(text.high, base.high, 2);

    // A turned instance gives the glyph upright: the system's turn is taken out.
    FontHandle turned = FMOpenFont(m_sdc, kSans, 0x40, 100, nullptr, 90000000, 0);
    ASSERT_NE(turned, 0);
    Extent upright = extentOf(takePath(FMBuildGlyphOutline, turned, 'H', &result));
    EXPECT_NEAR(upright.left, base.left, 2);
    EXPECT_NEAR(upright.right, base.right, 2);
    EXPECT_NEAR(upright.low, base.low, 2);
    EXPECT_NEAR(upright.high, base.high, 2);

    // Superscript: half the size, lifted by half the size.
    FontHandle superscript = open(kSans, 0x40 | kFMSuperscript, 100);
    FontHandle half = open(kSans, 0x40, 50);
    ASSERT_NE(superscript, 0);
    ASSERT_NE(half, 0);
    Extent lifted = extentOf(takePath(FMBuildGlyphOutline, superscript, 'H', &result));
    Extent small = extentOf(takePath(FMBuildGlyphOutline, half, 'H', &result));
    EXPECT_NEAR(lifted.low, small.low + 50, 1);
    EXPECT_NEAR(lifted.high, small.high + 50, 1);

    for (FontHandle handle : {plain, scaled, turned, superscript, half})
        EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(GlyphTest, OwnContextInstancesHaveTheSameOutlines)
{
    // The own information context maps three world units to a device unit at this size.
    FontHandle own = FMOpenFont(nullptr, kSans, 0x40, 20000, nullptr, 0, 0);
    FontHandle onContext = open(kSans, 0x40, 20000);
    ASSERT_NE(own, 0);
    ASSERT_NE(onContext, 0);
    ASSERT_NE(slot(own).deviceSize, slot(onContext).deviceSize);
    int result = 0;
    Extent a = extentOf(takePath(FMGetGlyphOutline, own, 'H', &result));
    ASSERT_EQ(result, 1);
    Extent b = extentOf(takePath(FMGetGlyphOutline, onContext, 'H', &result));
    EXPECT_NEAR(a.high, b.high, 6);
    EXPECT_NEAR(a.right - a.left, b.right - b.left, 6);
    EXPECT_EQ(FMCloseFont(own), 1);
    EXPECT_EQ(FMCloseFont(onContext), 1);
}

TEST_F(GlyphTest, LargeSizesAreFetchedScaledDown)
{
    // Device size 20000: the outline comes from a font a third as large, scaled back.
    FontHandle large = open(kSans, 0x40, 20000);
    FontHandle plain = open(kSans, 0x40, 100);
    ASSERT_NE(large, 0);
    ASSERT_NE(plain, 0);
    ASSERT_EQ(slot(large).deviceSize, 20000);
    int result = 0;
    Extent big = extentOf(takePath(FMBuildGlyphOutline, large, 'H', &result));
    ASSERT_EQ(result, 1);
    Extent base = extentOf(takePath(FMBuildGlyphOutline, plain, 'H', &result));
    // The size-100 outline is rounded to whole units: up to 200 of them at size 20000.
    EXPECT_NEAR(big.high, 200.0 * base.high, 300);
    EXPECT_NEAR(big.right - big.left, 200.0 * (base.right - base.left), 400);
    EXPECT_EQ(FMCloseFont(large), 1);
    EXPECT_EQ(FMCloseFont(plain), 1);
}

TEST_F(GlyphTest, SmallCapsOutlineOfALowerCaseLetterIsTheCompanionsCapital)
{
    FontHandle caps = open(kSans, 0x40 | kFMSmallCaps, 100);
    FontHandle reduced = open(kSans, 0x40, 80);
    ASSERT_NE(caps, 0);
    ASSERT_NE(reduced, 0);
    int result = 0;
    Extent lower = extentOf(takePath(FMBuildGlyphOutline, caps, 'h', &result));
    ASSERT_EQ(result, 1);
    Extent capital = extentOf(takePath(FMBuildGlyphOutline, reduced, 'H', &result));
    EXPECT_NEAR(lower.high, capital.high, 1);
    EXPECT_NEAR(lower.right - lower.left, capital.right - capital.left, 1);
    EXPECT_EQ(FMCloseFont(caps), 1);
    EXPECT_EQ(FMCloseFont(reduced), 1);
}

TEST_F(GlyphTest, GlyphBitmapIsTheSystemsBitmapIn16BitRows)
{
    FontHandle handle = open(kSans, 0x40, 40);
    ASSERT_NE(handle, 0);
    RECT box = {};
    MemHandle block = 0;
    void* bits = nullptr;
    DWORD bytes = 0;
    ASSERT_EQ(FMGetGlyphBitmap(handle, 'A', &box, &block, &bits, &bytes, nullptr), 1);
    ASSERT_NE(block, 0u);

    // The same glyph straight from the system, 32-bit rows.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, "Liberation Sans");
    HGDIOBJ old = SelectObject(dc, font);
    GLYPHMETRICS metrics = {};
    DWORD size = GetGlyphOutline(dc, 'A', GGO_BITMAP, &metrics, 0, nullptr, &kIdentity2);
    std::vector<BYTE> reference(size);
    ASSERT_EQ(GetGlyphOutline(dc, 'A', GGO_BITMAP, &metrics, size, reference.data(), &kIdentity2), size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);

    EXPECT_EQ(box.left, metrics.gmptGlyphOrigin.x);
    EXPECT_EQ(box.top, metrics.gmptGlyphOrigin.y);
    EXPECT_EQ(box.right, box.left + static_cast<LONG>(metrics.gmBlackBoxX));
    EXPECT_EQ(box.bottom, box.top - static_cast<LONG>(metrics.gmBlackBoxY));
    DWORD stride16 = (metrics.gmBlackBoxX + 15) / 16 * 2;
    DWORD stride32 = (metrics.gmBlackBoxX + 31) / 32 * 4;
    ASSERT_EQ(bytes, stride16 * metrics.gmBlackBoxY);
    int ink = 0;
    for (DWORD row = 0; row < metrics.gmBlackBoxY; ++row) {
        for (DWORD column = 0; column < stride16; ++column) {
            BYTE got = static_cast<const BYTE*>(bits)[row * stride16 + column];
            EXPECT_EQ(got, reference[row * stride32 + column]) << row << "," << column;
            for (int bit = 0; bit < 8; ++bit)
                ink += (got >> bit) & 1;
        }
    }
    EXPECT_GT(ink, 50);
    MemFree(block);

    // A blank of a text font: nothing to hand out.
    ASSERT_EQ(FMGetGlyphBitmap(handle, ' ', &box, &block, &bits, &bytes, nullptr), 1);
    EXPECT_EQ(block, 0u);
    EXPECT_EQ(bytes, 0u);
    EXPECT_EQ(box.left | box.top | box.right | box.bottom, 0);

    // A matrix doubles the box.
    AffineMatrix twice = {2, 0, 0, 0, 2, 0};
    RECT large = {};
    ASSERT_EQ(FMGetGlyphBitmap(handle, 'A', &large, &block, &bits, &bytes, &twice), 1);
    EXPECT_NEAR(large.right - large.left, 2 * static_cast<LONG>(metrics.gmBlackBoxX), 3);
    EXPECT_NEAR(large.top - large.bottom, 2 * static_cast<LONG>(metrics.gmBlackBoxY), 3);
    MemFree(block);
    EXPECT_EQ(FMGetGlyphBitmap(handle, 'A', nullptr, &block, &bits, &bytes, nullptr), 0);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

// Drawing "H" and "i" on a baseline: ink only inside the characters' boxes.
class DrawTest : public GlyphTest {
protected:
    // Draws the codes from x = 20 on the baseline y = 100 and checks the ink against the
    // boxes the font manager reports. Returns the ink count.
    int drawAndCheck(FontHandle handle, const char* text)
    {
        std::vector<uint16_t> codes(text, text + std::strlen(text));
        std::vector<FMCharBox> boxes(codes.size());
        EXPECT_EQ(FMGetCharBoxes(handle, codes.data(), static_cast<int>(codes.size()), boxes.data()), 1);
        std::vector<POINT> positions;
        LONG x = 20;
        LONG ascent = 0;
        LONG descent = 0;
        for (const FMCharBox& box : boxes) {
            positions.push_back({x, 100});
            x += box.advance;
            ascent = std::max<LONG>(ascent, box.ascent);
            descent = std::max<LONG>(descent, box.descent);
        }
        EXPECT_EQ(FMDrawChars(handle, static_cast<int>(codes.size()), codes.data(), positions.data()), 1);
        int count = 0;
        PixelBox drawn = ink(RGB(255, 255, 255), &count);
        EXPECT_FALSE(drawn.empty());
        EXPECT_GE(drawn.left, 20 - 2);
        EXPECT_LE(drawn.right, x + 2);
        EXPECT_GE(drawn.top, 100 - ascent - 1);
        EXPECT_LE(drawn.bottom, 100 + descent + 1);
        return count;
    }
};

TEST_F(DrawTest, TextOutputAndGlyphDrawingInkTheSameBoxes)
{
    FontHandle handle = open(kSans, 0x40, 60);
    ASSERT_NE(handle, 0);
    int cached = FMGlyphCacheCount();
    int byText = drawAndCheck(handle, "Hig");
    EXPECT_EQ(FMGlyphCacheCount(), cached) << "text output does not rasterise";

    clear();
    ASSERT_EQ(FMForceOutlineDrawing(handle), 1);
    int byGlyphs = drawAndCheck(handle, "Hig");
    EXPECT_EQ(FMGlyphCacheCount(), cached + 3) << "three glyphs rasterised and kept";
    EXPECT_NEAR(byGlyphs, byText, byText / 8);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(DrawTest, LargeGlyphsAreFilledFromTheirOutlines)
{
    // Beyond the rasteriser's 2000 pixels the outline is filled; only part of it is visible.
    FontHandle handle = open(kSans, 0x40, 3000);
    ASSERT_NE(handle, 0);
    ASSERT_EQ(FMForceOutlineDrawing(handle), 1);
    int cached = FMGlyphCacheCount();
    uint16_t code = 'I';
    POINT position = {-200, 1000};
    ASSERT_EQ(FMDrawChars(handle, 1, &code, &position), 1);
    EXPECT_EQ(FMGlyphCacheCount(), cached);
    PixelBox drawn = ink();
    ASSERT_FALSE(drawn.empty());
    // The stem of the I starts at its side bearing and fills every visible row.
    GLYPHMETRICS metrics = referenceGlyph('I', 3000);
    EXPECT_NEAR(drawn.left, -200 + metrics.gmptGlyphOrigin.x, 3);
    EXPECT_EQ(drawn.top, 0);
    EXPECT_EQ(drawn.bottom, kHeight - 1);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(DrawTest, ColouredBrushAndSkippedCodes)
{
    useBrush(RGB(255, 0, 0));
    FontHandle handle = open(kSans, 0x40, 60);
    ASSERT_NE(handle, 0);
    // A code beyond the font's range is neither drawn nor in the way of the others.
    uint16_t codes[2] = {0x4E00, 'H'};
    POINT positions[2] = {{20, 100}, {120, 100}};
    ASSERT_EQ(FMDrawChars(handle, 2, codes, positions), 1);
    PixelBox drawn = ink();
    ASSERT_FALSE(drawn.empty());
    EXPECT_GE(drawn.left, 120);
    bool red = false;
    for (int x = drawn.left; x <= drawn.right; ++x)
        red = red || pixel(x, (drawn.top + drawn.bottom) / 2) == RGB(255, 0, 0);
    EXPECT_TRUE(red);

    // Only codes outside the range: nothing drawn, success.
    clear();
    uint16_t outside = 0x4E00;
    EXPECT_EQ(FMDrawChars(handle, 1, &outside, positions), 1);
    EXPECT_TRUE(ink().empty());
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(DrawTest, SmallCapsDrawLowerCaseLettersAsSmallerCapitals)
{
    FontHandle handle = open(kSans, 0x40 | kFMSmallCaps, 60);
    ASSERT_NE(handle, 0);
    uint16_t codes[1] = {'h'};
    POINT position = {20, 100};
    ASSERT_EQ(FMDrawChars(handle, 1, codes, &position), 1);
    EXPECT_EQ(codes[0], 'h') << "the caller's codes stay as they were";
    PixelBox lower = ink();
    clear();
    codes[0] = 'H';
    ASSERT_EQ(FMDrawChars(handle, 1, codes, &position), 1);
    PixelBox upper = ink();
    ASSERT_FALSE(lower.empty());
    ASSERT_FALSE(upper.empty());
    EXPECT_EQ(lower.bottom, upper.bottom) << "both on the baseline";
    double ratio = static_cast<double>(lower.bottom - lower.top + 1) / (upper.bottom - upper.top + 1);
    EXPECT_NEAR(ratio, 0.8, 0.06);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(DrawTest, DrawingNeedsAContextAndArrays)
{
    FontHandle own = FMOpenFont(nullptr, kSans, 0x40, 60, nullptr, 0, 0);
    ASSERT_NE(own, 0);
    uint16_t code = 'H';
    POINT position = {20, 100};
    EXPECT_EQ(FMDrawChars(own, 1, &code, &position), 0);
    EXPECT_EQ(FMDrawCodes(own, 1, &code, &position), 0);
    FontHandle handle = open(kSans, 0x40, 60);
    EXPECT_EQ(FMDrawChars(handle, 1, nullptr, &position), 0);
    EXPECT_EQ(FMDrawChars(handle, 1, &code, nullptr), 0);
    EXPECT_EQ(FMDrawChars(0, 1, &code, &position), 0);
    EXPECT_TRUE(ink().empty());
    EXPECT_EQ(FMCloseFont(own), 1);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(DrawTest, TurnedTextLooksTheSameByTextOutputAndGlyphByGlyph)
{
    // A world with y up from the bottom of the bitmap, as documents have it.
    SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
    SdcSetViewportExt(m_sdc, 1, -1, nullptr);
    SdcSetViewportOrg(m_sdc, 0, kHeight, nullptr);
    FontHandle handle = FMOpenFont(m_sdc, kSans, 0x40, 60, nullptr, 90000000, 0);
    ASSERT_NE(handle, 0);
    uint16_t codes[2] = {'L', 'T'};
    POINT positions[2] = {{120, 20}, {120, 60}};
    ASSERT_EQ(FMDrawChars(handle, 2, codes, positions), 1);
    int byTextCount = 0;
    PixelBox byText = ink(RGB(255, 255, 255), &byTextCount);
    ASSERT_FALSE(byText.empty());
    // Turned a quarter to the left: the letters stand on the right of x = 120, going up.
    EXPECT_LE(byText.right, 121);
    EXPECT_GT(byText.bottom - byText.top, byText.right - byText.left);

    clear();
    ASSERT_EQ(FMForceOutlineDrawing(handle), 1);
    ASSERT_EQ(FMDrawChars(handle, 2, codes, positions), 1);
    int byGlyphsCount = 0;
    PixelBox byGlyphs = ink(RGB(255, 255, 255), &byGlyphsCount);
    EXPECT_NEAR(byGlyphs.left, byText.left, 2);
    EXPECT_NEAR(byGlyphs.right, byText.right, 2);
    EXPECT_NEAR(byGlyphs.top, byText.top, 2);
    EXPECT_NEAR(byGlyphs.bottom, byText.bottom, 2);
    EXPECT_NEAR(byGlyphsCount, byTextCount, byTextCount / 8);
    EXPECT_EQ(FMCloseFont(handle), 1);
    SdcResetMapping(m_sdc);
}

TEST_F(DrawTest, LongLinesAndSeveralBaselines)
{
    FontHandle handle = open(kSans, 0x40, 8);
    ASSERT_NE(handle, 0);
    // 150 codes on one baseline (runs of 99 at most) and a second baseline below.
    std::vector<uint16_t> codes;
    std::vector<POINT> positions;
    for (int i = 0; i < 150; ++i) {
        codes.push_back('l');
        positions.push_back({static_cast<LONG>(2 + i), 20});
    }
    codes.push_back('H');
    positions.push_back({100, 60});
    ASSERT_EQ(FMDrawChars(handle, static_cast<int>(codes.size()), codes.data(), positions.data()), 1);
    EXPECT_NE(pixel(151, 17), RGB(255, 255, 255)) << "the last l of the line";
    EXPECT_NE(pixel(101, 57), RGB(255, 255, 255)) << "the H below";
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(DrawTest, PatternBrushesDrawGlyphByGlyph)
{
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(0, 0, 0));
    HGDIOBJ previous = SelectObject(m_sdc->hdc, hatch);
    FontHandle handle = open(kSans, 0x40, 60);
    ASSERT_NE(handle, 0);
    int cached = FMGlyphCacheCount();
    uint16_t code = 'H';
    POINT position = {20, 100};
    EXPECT_EQ(FMDrawChars(handle, 1, &code, &position), 1);
    EXPECT_EQ(FMGlyphCacheCount(), cached + 1);
    EXPECT_FALSE(ink().empty());
    EXPECT_EQ(FMCloseFont(handle), 1);
    SelectObject(m_sdc->hdc, previous);
    DeleteObject(hatch);
}

// A glyph path of squares (y up) filled on the bitmap through a matrix that turns y down.
class FillTest : public GlyphTest {
protected:
    void square(LONG x, LONG y, LONG side)
    {
        const POINT corners[5] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
        const BYTE types[5] = {0x08, 0x44, 0x44, 0x44, 0x48};
        m_points.insert(m_points.end(), corners, corners + 5);
        m_types.insert(m_types.end(), types, types + 5);
    }
    int fill(LONG x, LONG y)
    {
        AffineMatrix flip = {1, 0, 0, 0, -1, 0};
        return FMFillGlyphPath(m_sdc, x, y, m_points.data(), m_types.data(),
                               static_cast<int>(m_points.size()), &flip);
    }
    std::vector<POINT> m_points;
    std::vector<BYTE> m_types;
};

TEST_F(FillTest, NestedContoursLeaveAHoleAndCurvesAreFlattened)
{
    square(0, 0, 60);
    square(20, 20, 20);
    // A quarter circle from (100, 0) round to (160, 60), closed through (100, 60).
    const POINT curve[5] = {{100, 0}, {133, 0}, {160, 27}, {160, 60}, {100, 60}};
    const BYTE types[5] = {0x08, 0xC0, 0xC0, 0x84, 0x44};
    m_points.insert(m_points.end(), curve, curve + 5);
    m_types.insert(m_types.end(), types, types + 5);
    ASSERT_EQ(fill(10, 100), 1);
    EXPECT_NE(pixel(15, 95), RGB(255, 255, 255));
    EXPECT_EQ(pixel(40, 70), RGB(255, 255, 255)) << "the inner square is a hole";
    EXPECT_NE(pixel(65, 50), RGB(255, 255, 255));
    EXPECT_NE(pixel(160, 60), RGB(255, 255, 255)) << "inside the curve";
    EXPECT_NE(pixel(115, 55), RGB(255, 255, 255)) << "inside the corner";
    EXPECT_EQ(pixel(168, 97), RGB(255, 255, 255)) << "outside the curve";
    EXPECT_EQ(pixel(5, 100 - 30), RGB(255, 255, 255)) << "left of everything";
}

TEST_F(FillTest, ContoursThatStartTogetherAreBothFilled)
{
    // Two squares sharing their first corner: the second one's start is moved off it.
    square(0, 0, 40);
    square(0, 0, -40);
    ASSERT_EQ(fill(80, 80), 1);
    EXPECT_NE(pixel(100, 60), RGB(255, 255, 255));
    EXPECT_NE(pixel(60, 100), RGB(255, 255, 255));
    EXPECT_EQ(pixel(100, 100), RGB(255, 255, 255));
    EXPECT_EQ(pixel(60, 60), RGB(255, 255, 255));
}

TEST_F(FillTest, AtMostOneHundredContoursAndNoSlivers)
{
    for (int i = 0; i < 101; ++i)
        square((i % 20) * 10, (i / 20) * 10, 6);
    // A contour of three points (a bare line) is dropped.
    const POINT sliver[3] = {{0, 100}, {50, 100}, {0, 100}};
    const BYTE types[3] = {0x08, 0x44, 0x44};
    m_points.insert(m_points.end(), sliver, sliver + 3);
    m_types.insert(m_types.end(), types, types + 3);
    ASSERT_EQ(fill(2, 150), 1);
    EXPECT_NE(pixel(5, 147), RGB(255, 255, 255)) << "the first square";
    EXPECT_NE(pixel(195, 107), RGB(255, 255, 255)) << "the hundredth square";
    EXPECT_EQ(pixel(5, 97), RGB(255, 255, 255)) << "the 101st square is left out";
    EXPECT_EQ(pixel(30, 50), RGB(255, 255, 255));
}

} // namespace
} // namespace fonttest
