// The 3-D look: frames and glyphs by state, recoloured bitmaps, the bitmap cache and its
// reload on a system colour change, and bitmap buttons drawn through masks (pixel tests).
#include "foundation/look3d.h"

#include "foundation/mem.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kFrame = RGB(0, 0, 0);

// The classic button colours for the test, the previous ones given back afterwards; the test
// bitmaps loaded as a resource module; the window utilities and one cache.
class Look3DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        for (int i = 0; i < kCount; ++i)
            m_saved[i] = GetSysColor(kIndices[i]);
        const COLORREF classic[kCount] = {kFace, kShadow, kHighlight, kText, kFrame, RGB(0, 0, 128), RGB(255, 255, 255)};
        SetSysColors(kCount, kIndices, classic);
        m_module = LoadLibrary("FndTest");
        ASSERT_NE(m_module, nullptr);
        // The dialog units (for the corner glyph) come from the resource library's font carrier.
        m_library = ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ResSetResourceInstance(m_library);
        UiHelpersInit();
        m_cache = BtnCacheCreate(m_module);
        ASSERT_NE(m_cache, 0u);
    }
    void TearDown() override
    {
        BtnCacheDestroy(m_cache);
        UiHelpersTerm();
        ResSetResourceInstance(nullptr);
        if (m_library)
            FreeLibrary(m_library);
        if (m_module)
            FreeLibrary(m_module);
        SetSysColors(kCount, kIndices, m_saved);
        MemTerm();
    }
    static void setColour(int index, COLORREF colour) { SetSysColors(1, &index, &colour); }

    static constexpr int kCount = 7;
    static constexpr INT kIndices[kCount] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNTEXT,
                                             COLOR_WINDOWFRAME, COLOR_HIGHLIGHT, COLOR_WINDOW};
    COLORREF m_saved[kCount] = {};
    HMODULE m_module = nullptr;
    HINSTANCE m_library = nullptr;
    BtnCache m_cache = 0;
};

constexpr INT Look3DTest::kIndices[];

TEST_F(Look3DTest, RaisedAndLatchedBevels)
{
    struct Case {
        UINT state;
        COLORREF outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
        int faceLeft;
    };
    const Case cases[] = {
        {0, kHighlight, kFace, kFrame, kShadow, 2},
        {BTN_CHECKED, kFrame, kShadow, kHighlight, kFace, 3},
        // Pressed on a colour display: the face takes the shadow and the shade the frame.
        {BTN_PRESSED, kFrame, kFrame, kHighlight, kShadow, 3},
        {BTN_PRESSED | BTN_KEEPFACE, kFrame, kShadow, kHighlight, kFace, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        Canvas canvas(20, 20);
        SetBkColor(canvas.dc(), RGB(1, 2, 3));
        RECT rect = {0, 0, 20, 20};
        RECT face;
        BtnDrawFrame(canvas.dc(), &rect, &face, c.state);
        EXPECT_EQ(canvas.pixel(0, 5), c.outerTopLeft);
        EXPECT_EQ(canvas.pixel(5, 1), c.innerTopLeft);
        EXPECT_EQ(canvas.pixel(19, 5), c.outerBottomRight);
        EXPECT_EQ(canvas.pixel(5, 18), c.innerBottomRight);
        EXPECT_EQ(face.left, c.faceLeft);
        EXPECT_EQ(face.right, c.faceLeft + 16);
        EXPECT_EQ(GetBkColor(canvas.dc()), RGB(1, 2, 3));
    }
}

TEST_F(Look3DTest, OutlineCornersStayOpenUnlessSquare)
{
    for (UINT square : {0u, static_cast<UINT>(BTN_SQUARE)}) {
        Canvas canvas(12, 12);
        RECT rect = {0, 0, 12, 12};
        RECT face;
        BtnDrawFrame(canvas.dc(), &rect, &face, BTN_OUTLINE | square);
        EXPECT_EQ(canvas.pixel(0, 0), square ? kFrame : kFace);
        EXPECT_EQ(canvas.pixel(11, 11), square ? kFrame : kFace);
        EXPECT_EQ(canvas.pixel(5, 0), kFrame);
        EXPECT_EQ(canvas.pixel(1, 5), kHighlight); // the bevel starts one pixel in
        EXPECT_EQ(face.left, 3);
    }
}

TEST_F(Look3DTest, ArrowsPointTheirWayAndEmbossWhenDisabled)
{
    // A 9 x 9 box: narrow enough to keep its width for the up and down arrows.
    RECT box = {0, 0, 9, 9};
    Canvas up(9, 9);
    BtnDrawArrowGlyph(up.dc(), &box, BTN_ARROW_UP);
    Canvas down(9, 9);
    BtnDrawArrowGlyph(down.dc(), &box, BTN_ARROW_DOWN);
    int upTop = -1, downTop = -1, upBottomWidth = 0, downTopWidth = 0;
    for (int y = 0; y < 9; ++y) {
        int upRow = 0, downRow = 0;
        for (int x = 0; x < 9; ++x) {
            upRow += up.pixel(x, y) == kText;
            downRow += down.pixel(x, y) == kText;
        }
        if (upRow && upTop < 0) {
            upTop = y;
            EXPECT_EQ(upRow, 1); // the tip
        }
        if (downRow && downTop < 0) {
            downTop = y;
            downTopWidth = downRow;
        }
        if (upRow)
            upBottomWidth = upRow;
    }
    EXPECT_GE(upTop, 0);
    EXPECT_GT(upBottomWidth, 1);
    EXPECT_EQ(downTopWidth, upBottomWidth); // the same triangle upside down

    Canvas disabled(9, 9);
    BtnDrawArrowGlyph(disabled.dc(), &box, BTN_ARROW_UP | BTN_DISABLED);
    int shadow = 0, light = 0, text = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            COLORREF p = disabled.pixel(x, y);
            shadow += p == kShadow;
            light += p == kHighlight;
            text += p == kText;
        }
    EXPECT_GT(shadow, 0);
    EXPECT_EQ(text, 0);
    EXPECT_GT(light, 81 - 9 * 9 + 1); // the highlight copy shows below and right of the shadow
}

TEST_F(Look3DTest, RecolouredBitmapsFollowTheSystemColours)
{
    setColour(COLOR_BTNTEXT, RGB(200, 0, 0));
    HBITMAP bitmap = BtnLoadRecolouredBitmap(m_module, 100, g_btnButtonMap, 4);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 6, 6), RGB(200, 0, 0));   // black became button text
    EXPECT_EQ(GetPixel(dc, 1, 1), kShadow);          // grey stays the shadow colour
    EXPECT_EQ(GetPixel(dc, 0, 0), kFace);
    EXPECT_EQ(GetPixel(dc, 14, 14), kHighlight);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_EQ(BtnLoadRecolouredBitmap(m_module, 102, g_btnButtonMap, 4), nullptr); // damaged
    EXPECT_EQ(BtnLoadRecolouredBitmap(m_module, 999, g_btnButtonMap, 4), nullptr); // missing
}

TEST_F(Look3DTest, TheCacheReloadsWhenAnySystemColourChanges)
{
    HBITMAP first = BtnCacheGetBitmap(m_cache, 100, g_btnButtonMap, 4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BtnCacheGetBitmap(m_cache, 100, g_btnButtonMap, 4), first); // reused
    EXPECT_EQ(BtnCacheLoadBitmap(m_cache, 100), 1);
    EXPECT_EQ(BtnCacheLoadBitmap(m_cache, 999), 0);

    Canvas before(16, 16);
    RECT face = {0, 0, 16, 16};
    BtnDrawBitmapInFace(m_cache, before.dc(), &face, 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(before.pixel(6, 6), kText);

    // Even a colour the button map does not use (the window colour) refreshes the cache.
    setColour(COLOR_WINDOW, RGB(250, 250, 250));
    setColour(COLOR_BTNTEXT, RGB(0, 0, 200));
    Canvas after(16, 16);
    BtnDrawBitmapInFace(m_cache, after.dc(), &face, 100, 0, 0, 0, 0, 0);
    EXPECT_EQ(after.pixel(6, 6), RGB(0, 0, 200));

    BtnCacheFreeBitmap(m_cache, 100);
    EXPECT_EQ(LMHasKey(m_cache, 100), 0);
    EXPECT_NE(BtnCacheGetBitmap(m_cache, 100, g_btnButtonMap, 4), nullptr);
}

TEST_F(Look3DTest, ImagesAreDoubledWhenTheyFitTwice)
{
    struct Case {
        int size, blockStart, blockEnd;
    };
    // The 16 x 16 image's black block covers 5..10: doubled at (4, 4) on 40 x 40 it covers
    // 14..25; 1:1 at (7, 7) on 30 x 30 it covers 12..17.
    const Case cases[] = {{40, 14, 25}, {30, 12, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Canvas canvas(c.size, c.size);
        RECT face = {0, 0, c.size, c.size};
        BtnDrawBitmapInFace(m_cache, canvas.dc(), &face, 100, 0, 0, 0, 0, 0);
        EXPECT_EQ(canvas.pixel(c.blockStart, c.blockStart), kText);
        EXPECT_EQ(canvas.pixel(c.blockEnd, c.blockEnd), kText);
        EXPECT_EQ(canvas.pixel(c.blockStart - 1, c.blockStart), kFace);
        EXPECT_EQ(canvas.pixel(c.blockEnd + 1, c.blockEnd), kFace);
    }
}

TEST_F(Look3DTest, DisabledPressedLooksCheckedAndDisabledIsEmbossed)
{
    auto draw = [this](Canvas& canvas, UINT state) {
        RECT rect = {0, 0, 30, 30};
        BtnDrawBitmapButton(m_cache, canvas.dc(), &rect, 100, 0, 0, 0, 0, state);
    };
    Canvas disabledPressed(30, 30), disabledChecked(30, 30), pressed(30, 30);
    draw(disabledPressed, BTN_DISABLED | BTN_PRESSED);
    draw(disabledChecked, BTN_DISABLED | BTN_CHECKED);
    draw(pressed, BTN_PRESSED);
    int differences = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            differences += disabledPressed.pixel(x, y) != disabledChecked.pixel(x, y);
    EXPECT_EQ(differences, 0);
    EXPECT_NE(pressed.pixel(3, 3), disabledPressed.pixel(3, 3)); // a pressed face is shadowed

    // The face is (3, 3, 29, 29) when latched or pressed, the image at 5 inside it. Embossed: the
    // block (image 5..10) in shadow, the highlight copy one pixel right and down beyond it.
    constexpr int kImage = 3 + 5;
    int blockEnd = kImage + 10;
    EXPECT_EQ(disabledChecked.pixel(blockEnd, blockEnd), kShadow);
    EXPECT_EQ(disabledChecked.pixel(blockEnd + 1, blockEnd + 1), kHighlight);
    // Pressed on a colour display: the image's face-coloured background takes the shadow.
    EXPECT_EQ(pressed.pixel(kImage + 2, kImage + 2), kShadow);
    EXPECT_EQ(pressed.pixel(kImage + 6, kImage + 6), kText);
}

TEST_F(Look3DTest, PressedWithKeptFaceDithersTheBackground)
{
    Canvas canvas(30, 30);
    RECT rect = {0, 0, 30, 30};
    BtnDrawBitmapButton(m_cache, canvas.dc(), &rect, 100, 0, 0, 0, 0, BTN_PRESSED | BTN_KEEPFACE);
    // The halftone checkerboard of face and highlight where the mask is white.
    COLORREF a = canvas.pixel(12, 12);
    COLORREF b = canvas.pixel(13, 12);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == kFace || a == kHighlight);
    EXPECT_TRUE(b == kFace || b == kHighlight);
    EXPECT_EQ(canvas.pixel(3 + 5 + 6, 3 + 5 + 6), kText); // the image itself stays
}

TEST_F(Look3DTest, ListRowsPickTheirHalfAndColours)
{
    struct Case {
        BOOL selected;
        COLORREF background;
    };
    for (const Case& c : {Case{TRUE, RGB(0, 0, 128)}, Case{FALSE, RGB(255, 255, 255)}}) {
        Canvas canvas(10, 6);
        RECT cell = {0, 0, 10, 6};
        BtnDrawListBitmap(m_cache, canvas.dc(), &cell, 101, 0, 0, 4, 4, c.selected);
        // 1:1 (no room to double) at x = 3, y = (6 - 4 + 1) / 2 = 1.
        EXPECT_EQ(canvas.pixel(3, 1), c.background);
        EXPECT_EQ(canvas.pixel(4, 2), kText);
        EXPECT_EQ(canvas.pixel(2, 1), RGB(255, 255, 255)); // outside the image
    }
}

TEST_F(Look3DTest, CornerGlyphSitsAtTheBottomRight)
{
    Canvas canvas(20, 20);
    RECT rect = {0, 0, 20, 20};
    PatBlt(canvas.dc(), 0, 0, 20, 20, BLACKNESS);
    BtnDrawCornerGlyph(canvas.dc(), &rect, 0x1000);
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (canvas.pixel(x, y) == kHighlight) {
                ++lit;
                EXPECT_GE(x + y, 19); // below the diagonal
            }
    EXPECT_GT(lit, 0);
}

TEST(Look3D, DestroyingNoCacheOnlyDropsTheUseCount)
{
    MemInit();
    BtnCache a = BtnCacheCreate(nullptr);
    ASSERT_NE(a, 0u);
    BtnCache b = BtnCacheCreate(nullptr);
    EXPECT_EQ(BtnCacheDestroy(0), 1);
    // One user remains: drawing through b still works (no image: the module has none).
    EXPECT_EQ(BtnCacheGetBitmap(b, 100, g_btnButtonMap, 4), nullptr);
    EXPECT_EQ(BtnCacheDestroy(a), 1);
    EXPECT_EQ(BtnCacheDestroy(b), 1); // the count is already 0 and stays there
    MemTerm();
}

// The line helpers leave the end point out and put back the pen they were handed.
TEST(Look3DLines, PolylineDrawsEachSegmentWithoutItsLastPoint)
{
    Canvas canvas(6, 6);
    HDC dc = canvas.dc();
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    UiPolyline(dc, GetStockObject(BLACK_PEN), {{1, 1}, {4, 1}, {4, 4}});
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), before);
    const char* rows[] = {"......", ".XXXX.", "....X.", "....X.", "......", "......"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(canvas.pixel(x, y), rows[y][x] == 'X' ? RGB(0, 0, 0) : RGB(255, 255, 255)) << x << "," << y;
    // One point is no line.
    UiPolyline(dc, {{0, 5}});
    EXPECT_EQ(canvas.pixel(0, 5), RGB(255, 255, 255));
}

TEST(Look3DLines, PenDrawsInItsColourAndIsGoneAfterTheScope)
{
    Canvas canvas(4, 4);
    HDC dc = canvas.dc();
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    HPEN made = nullptr;
    {
        UiPen pen(dc, RGB(10, 20, 30));
        made = pen.pen();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), made);
        UiLine(dc, 0, 2, 3, 2);
    }
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), before);
    EXPECT_EQ(GetObjectType(made), 0u); // deleted once it was no longer selected
    EXPECT_EQ(canvas.pixel(0, 2), RGB(10, 20, 30));
    EXPECT_EQ(canvas.pixel(2, 2), RGB(10, 20, 30));
    EXPECT_EQ(canvas.pixel(3, 2), RGB(255, 255, 255));
}

} // namespace
