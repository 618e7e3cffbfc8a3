// Text output: pixels of TextOut and ExtTextOut in a small memory DC (colours, background
// modes, alignment, clipping, spacing), DrawText layout and TabbedTextOut.

#include "platform/gdi/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);

// A white 32-bit memory DC with a font selected.
class TextSurface {
public:
    TextSurface(const char* face, LONG height, int width = 160, int rows = 48)
        : m_width(width), m_height(rows)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, rows, 1, 32, nullptr);
        m_oldBitmap = SelectObject(m_dc, m_bitmap);
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = FW_NORMAL;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        m_font = CreateFontIndirect(&lf);
        m_oldFont = SelectObject(m_dc, m_font);
        clear();
        SetTextColor(m_dc, kRed);
        SetBkMode(m_dc, TRANSPARENT);
    }
    ~TextSurface()
    {
        SelectObject(m_dc, m_oldFont);
        SelectObject(m_dc, m_oldBitmap);
        DeleteObject(m_font);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    HDC dc() const { return m_dc; }

    void clear()
    {
        COLORREF old = SetBkColor(m_dc, kWhite);
        RECT all{0, 0, m_width, m_height};
        ExtTextOut(m_dc, 0, 0, ETO_OPAQUE, &all, "", 0, nullptr);
        SetBkColor(m_dc, old);
    }

    std::vector<COLORREF> pixels() const
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                out.push_back(GetPixel(m_dc, x, y));
        return out;
    }

    // The bounding box of the pixels of one colour; empty when there are none.
    RECT box(COLORREF colour) const
    {
        RECT r{m_width, m_height, 0, 0};
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (GetPixel(m_dc, x, y) == colour) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

    int count(COLORREF colour) const
    {
        int n = 0;
        for (COLORREF c : pixels())
            n += c == colour ? 1 : 0;
        return n;
    }

    TEXTMETRIC metrics() const
    {
        TEXTMETRIC tm{};
        GetTextMetrics(m_dc, &tm);
        return tm;
    }

    SIZE extent(const char* text) const
    {
        SIZE size{};
        GetTextExtentPoint32(m_dc, text, static_cast<int>(std::strlen(text)), &size);
        return size;
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
    HFONT m_font;
    HGDIOBJ m_oldFont;
};

bool isEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Inside `rect` every pixel is red or blue, outside it white; and some are red.
void expectInkOnlyInside(const TextSurface& s, const RECT& rect)
{
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 160; ++x) {
            bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            COLORREF c = GetPixel(s.dc(), x, y);
            if (inside) {
                ASSERT_TRUE(c == kRed || c == kBlue) << x << "," << y;
            } else {
                ASSERT_EQ(c, kWhite) << x << "," << y;
            }
        }
    }
    EXPECT_GT(s.count(kRed), 0);
}

TEST(TextOut, TransparentTextInkStaysInItsCell)
{
    TextSurface s("Arial", -16);
    ASSERT_TRUE(TextOut(s.dc(), 10, 8, "Hi", 2));
    SIZE size = s.extent("Hi");
    RECT ink = s.box(kRed);
    ASSERT_FALSE(isEmpty(ink));
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 10 + size.cx);
    EXPECT_GE(ink.top, 8);
    EXPECT_LE(ink.bottom, 8 + size.cy);
    // No anti-aliasing: only the text colour and the untouched background.
    int w = s.count(kWhite), r = s.count(kRed);
    EXPECT_EQ(w + r, 160 * 48);
}

TEST(TextOut, OpaqueModeFillsTheCellWithTheBackgroundColour)
{
    TextSurface s("Arial", -16);
    SetBkMode(s.dc(), OPAQUE);
    SetBkColor(s.dc(), kBlue);
    TextOut(s.dc(), 10, 8, "Hi", 2);
    SIZE size = s.extent("Hi");
    expectInkOnlyInside(s, RECT{10, 8, 10 + size.cx, 8 + size.cy});
}

struct AlignCase {
    UINT align;
    int dx;      // reference x plus this many times the text width / 2
    int ascent;  // reference y plus this many ascents
    int height;  // ... and this many cell heights
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

// Each alignment, given the matching reference point, puts the text on the same pixels as
// TA_LEFT | TA_TOP.
TEST_P(TextAlign, PlacesTheTextRelativeToTheReferencePoint)
{
    const AlignCase& c = GetParam();
    TextSurface s("Times New Roman", -18);
    TEXTMETRIC tm = s.metrics();
    SIZE size = s.extent("Tag");
    SetTextAlign(s.dc(), TA_LEFT | TA_TOP);
    TextOut(s.dc(), 20, 6, "Tag", 3);
    std::vector<COLORREF> reference = s.pixels();
    s.clear();
    EXPECT_EQ(SetTextAlign(s.dc(), c.align), static_cast<UINT>(TA_LEFT | TA_TOP));
    EXPECT_EQ(GetTextAlign(s.dc()), c.align);
    TextOut(s.dc(), 20 + c.dx * size.cx / 2, 6 + c.ascent * tm.tmAscent + c.height * tm.tmHeight, "Tag", 3);
    EXPECT_EQ(s.pixels(), reference);
}

INSTANTIATE_TEST_SUITE_P(Table, TextAlign,
                         ::testing::Values(AlignCase{TA_BASELINE, 0, 1, 0},
                                           AlignCase{TA_BOTTOM, 0, 0, 1},
                                           AlignCase{TA_RIGHT | TA_TOP, 2, 0, 0},
                                           AlignCase{TA_RIGHT | TA_BASELINE, 2, 1, 0},
                                           AlignCase{TA_CENTER | TA_TOP, 1, 0, 0}));

TEST(TextOut, UpdateCurrentPositionMovesAlongTheText)
{
    TextSurface s("Arial", -14);
    MoveToEx(s.dc(), 5, 5, nullptr);
    SetTextAlign(s.dc(), TA_UPDATECP);
    TextOut(s.dc(), 100, 100, "ab", 2);
    TextOut(s.dc(), 100, 100, "cd", 2);
    POINT pos{};
    GetCurrentPositionEx(s.dc(), &pos);
    EXPECT_EQ(pos.x, 5 + s.extent("abcd").cx);
    EXPECT_EQ(pos.y, 5);
    RECT ink = s.box(kRed);
    EXPECT_GE(ink.left, 5);
    EXPECT_LT(ink.bottom, 40);
}

TEST(ExtTextOut, OpaqueRectangleAndClipping)
{
    TextSurface s("Arial", -20);
    SetBkColor(s.dc(), kBlue);
    RECT rect{10, 5, 40, 30};
    ASSERT_TRUE(ExtTextOut(s.dc(), 12, 6, ETO_OPAQUE | ETO_CLIPPED, &rect, "WWWWWW", 6, nullptr));
    expectInkOnlyInside(s, rect);

    // Without ETO_CLIPPED the text runs past the rectangle.
    s.clear();
    ExtTextOut(s.dc(), 12, 6, ETO_OPAQUE, &rect, "WWWWWW", 6, nullptr);
    EXPECT_GT(s.box(kRed).right, rect.right);
}

TEST(ExtTextOut, SpacingArrayPlacesEachCharacter)
{
    TextSurface s("Arial", -16);
    const INT dx[3] = {15, 22, 9};
    ExtTextOut(s.dc(), 4, 4, 0, nullptr, "lil", 3, dx);
    std::vector<COLORREF> spaced = s.pixels();
    s.clear();
    TextOut(s.dc(), 4, 4, "l", 1);
    TextOut(s.dc(), 19, 4, "i", 1);
    TextOut(s.dc(), 41, 4, "l", 1);
    EXPECT_EQ(s.pixels(), spaced);
}

TEST(ExtTextOut, CharacterExtraWidensEveryAdvance)
{
    TextSurface s("Arial", -16);
    SetTextCharacterExtra(s.dc(), 6);
    EXPECT_EQ(GetTextCharacterExtra(s.dc()), 6);
    TextOut(s.dc(), 4, 4, "ab", 2);
    std::vector<COLORREF> spaced = s.pixels();
    s.clear();
    SetTextCharacterExtra(s.dc(), 0);
    TextOut(s.dc(), 4, 4, "a", 1);
    TextOut(s.dc(), 4 + s.extent("a").cx + 6, 4, "b", 1);
    EXPECT_EQ(s.pixels(), spaced);
}

TEST(ExtTextOut, JustificationSpreadsTheExtraOverTheBreaks)
{
    TextSurface s("Arial", -16);
    SIZE plain = s.extent("a b c");
    SetTextJustification(s.dc(), 7, 2);
    SIZE justified = s.extent("a b c");
    EXPECT_EQ(justified.cx, plain.cx + 7);
    SetTextJustification(s.dc(), 0, 0);
    EXPECT_EQ(s.extent("a b c").cx, plain.cx);
}

TEST(ExtTextOut, RejectsBadArguments)
{
    TextSurface s("Arial", -16);
    EXPECT_FALSE(ExtTextOut(s.dc(), 0, 0, 0, nullptr, nullptr, 3, nullptr));
    EXPECT_FALSE(TextOut(s.dc(), 0, 0, "abc", -1));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "abc", 3));
}

// Wide text: characters of the code page draw exactly as their bytes; others are found in the
// face by their code point, so they are neither their low byte nor the face's missing glyph.
TEST(ExtTextOutW, CodePageCharactersDrawAsTheirBytes)
{
    TextSurface s("Arial", -16);
    const char bytes[] = "A\xE9\x80 z";
    TextOut(s.dc(), 4, 4, bytes, 5);
    std::vector<COLORREF> narrow = s.pixels();
    s.clear();
    const WCHAR wide[] = u"A\u00E9\u20AC z";
    EXPECT_TRUE(TextOutW(s.dc(), 4, 4, wide, 5));
    EXPECT_EQ(s.pixels(), narrow);
}

TEST(ExtTextOutW, CharactersBeyondTheCodePageHaveTheirOwnGlyphs)
{
    TextSurface s("Arial", -24);
    auto inkOf = [&s](const WCHAR* text) {
        s.clear();
        EXPECT_TRUE(TextOutW(s.dc(), 4, 4, text, 1));
        return s.pixels();
    };
    const std::vector<COLORREF> omega = inkOf(u"\u03A9");
    EXPECT_GT(s.count(kRed), 20);
    EXPECT_NE(omega, inkOf(u"\u00A9")) << "drawn as its low byte";
    EXPECT_NE(omega, inkOf(u"\uE000")) << "drawn as the missing glyph";
    // The advance follows the glyph: a spacing array of the same advance draws the same run.
    s.clear();
    TextOutW(s.dc(), 4, 4, u"\u03A9\u03A9", 2);
    std::vector<COLORREF> two = s.pixels();
    int step = 0;
    for (int x = 1; x < 60 && !step; ++x) {
        s.clear();
        const INT dx[2] = {x, 0};
        ExtTextOutW(s.dc(), 4, 4, 0, nullptr, u"\u03A9\u03A9", 2, dx);
        if (s.pixels() == two)
            step = x;
    }
    EXPECT_GT(step, 8) << "the second omega is placed by the first one's advance";
}

TEST(ExtTextOutW, RejectsBadArguments)
{
    TextSurface s("Arial", -16);
    EXPECT_FALSE(ExtTextOutW(s.dc(), 0, 0, 0, nullptr, nullptr, 3, nullptr));
    EXPECT_FALSE(TextOutW(s.dc(), 0, 0, u"abc", -1));
    EXPECT_FALSE(TextOutW(nullptr, 0, 0, u"abc", 3));
}

// Underline and strike-out are solid rows across the whole advance of the text.
TEST(TextOut, UnderlineAndStrikeOutSpanTheText)
{
    for (bool strikeOut : {false, true}) {
        TextSurface s("Arial", -20);
        LOGFONT lf{};
        lf.lfHeight = -20;
        lf.lfUnderline = strikeOut ? 0 : 1;
        lf.lfStrikeOut = strikeOut ? 1 : 0;
        std::strcpy(lf.lfFaceName, "Arial");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(s.dc(), font);
        SetTextAlign(s.dc(), TA_BASELINE);
        TextOut(s.dc(), 10, 30, "a i", 3);
        SIZE size = s.extent("a i");
        SelectObject(s.dc(), old);
        DeleteObject(font);
        int solidRows = 0;
        for (int y = 0; y < 48; ++y) {
            bool solid = true;
            for (int x = 10; x < 10 + size.cx; ++x)
                solid = solid && GetPixel(s.dc(), x, y) == kRed;
            if (solid) {
                ++solidRows;
                EXPECT_EQ(y >= 30, !strikeOut) << y;
            }
        }
        EXPECT_GE(solidRows, 1) << strikeOut;
    }
}

TEST(TextOut, EscapementTurnsTheText)
{
    TextSurface s("Arial", -16, 120, 120);
    LOGFONT lf{};
    lf.lfHeight = -16;
    lf.lfEscapement = 900;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT turned = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(s.dc(), turned);
    SetTextAlign(s.dc(), TA_BASELINE);
    TextOut(s.dc(), 60, 110, "Upwards", 7);
    TEXTMETRIC tm{};
    GetTextMetrics(s.dc(), &tm);
    SelectObject(s.dc(), old);
    DeleteObject(turned);
    // Written upwards from the reference point: tall and narrow, above it, with the ascent to
    // its left and the descent to its right.
    RECT ink = s.box(kRed);
    ASSERT_FALSE(isEmpty(ink));
    EXPECT_GT(ink.bottom - ink.top, 3 * (ink.right - ink.left));
    EXPECT_LE(ink.bottom, 111);
    EXPECT_LE(ink.right, 61 + tm.tmDescent);
    EXPECT_GE(ink.left, 60 - tm.tmAscent);
}

// The pixels of "Agy" drawn at (8, 30) on a white DC through a new font of `lf`.
std::vector<COLORREF> drawnThrough(const LOGFONT& lf)
{
    TextSurface s("Arial", -20, 96, 48);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(s.dc(), font);
    SetTextAlign(s.dc(), TA_BASELINE);
    TextOut(s.dc(), 8, 30, "Agy", 3);
    SelectObject(s.dc(), old);
    DeleteObject(font);
    return s.pixels();
}

struct AlikeCase {
    const char* name;
    void (*change)(LOGFONT&);
};

class FontsMadeAlike : public ::testing::TestWithParam<AlikeCase> {};

// Fonts realised alike share their glyphs: a font differing in one field that changes the
// glyphs must not be handed those of the font made before it, nor hand its own to the next.
TEST_P(FontsMadeAlike, ShareGlyphsOnlyWithAnEqualFont)
{
    LOGFONT base{};
    base.lfHeight = -20;
    base.lfWeight = FW_NORMAL;
    std::strcpy(base.lfFaceName, "Arial");
    LOGFONT other = base;
    GetParam().change(other);
    const std::vector<COLORREF> first = drawnThrough(base);
    const std::vector<COLORREF> changed = drawnThrough(other);
    EXPECT_NE(changed, first);
    EXPECT_EQ(drawnThrough(base), first);
    EXPECT_EQ(drawnThrough(other), changed);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FontsMadeAlike,
    ::testing::Values(AlikeCase{"Weight", [](LOGFONT& lf) { lf.lfWeight = FW_BOLD; }},
                      AlikeCase{"Italic", [](LOGFONT& lf) { lf.lfItalic = 1; }},
                      AlikeCase{"Escapement", [](LOGFONT& lf) { lf.lfEscapement = 150; }},
                      AlikeCase{"Face", [](LOGFONT& lf) { std::strcpy(lf.lfFaceName, "Courier New"); }},
                      AlikeCase{"Width", [](LOGFONT& lf) { lf.lfWidth = 14; }}),
    [](const ::testing::TestParamInfo<AlikeCase>& info) { return std::string(info.param.name); });

struct MappingCase {
    int windowX, windowY, viewportX, viewportY;
    int originY;  // viewport origin y
};

class TextMapping : public ::testing::TestWithParam<MappingCase> {};

// A font in logical units is scaled to the device; the text stays upright when the y axis
// points up, and its reference point and alignment are those of the device.
TEST_P(TextMapping, ScalesTheFontWithTheMapping)
{
    const MappingCase& c = GetParam();
    TextSurface device("Arial", -20);
    TextOut(device.dc(), 20, 10, "Map", 3);
    std::vector<COLORREF> expected = device.pixels();
    TEXTMETRIC deviceMetrics = device.metrics();

    TextSurface mapped("Arial", -20 * c.windowY / c.viewportY * (c.windowY < 0 ? -1 : 1));
    SetMapMode(mapped.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(mapped.dc(), c.windowX, c.windowY, nullptr);
    SetViewportExtEx(mapped.dc(), c.viewportX, c.viewportY, nullptr);
    SetViewportOrgEx(mapped.dc(), 0, c.originY, nullptr);
    POINT logical{20, 10};
    DPtoLP(mapped.dc(), &logical, 1);
    TextOut(mapped.dc(), logical.x, logical.y, "Map", 3);
    TEXTMETRIC tm = mapped.metrics();
    double scale = static_cast<double>(c.viewportY) / std::abs(c.windowY);
    EXPECT_NEAR(tm.tmHeight, deviceMetrics.tmHeight / scale, 1.0);

    // GetPixel reads logical coordinates too: compare in device units.
    SetMapMode(mapped.dc(), MM_TEXT);
    SetViewportOrgEx(mapped.dc(), 0, 0, nullptr);
    EXPECT_EQ(mapped.pixels(), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TextMapping,
                         ::testing::Values(MappingCase{1, 1, 2, 2, 0}, MappingCase{2, 2, 1, 1, 0},
                                           MappingCase{1, -1, 2, 2, 40}));

TEST(TextOut, XorTextInAPathCancelsWhenDrawnTwice)
{
    TextSurface s("Times New Roman", -28);
    std::vector<COLORREF> blank = s.pixels();
    HBRUSH brush = CreateSolidBrush(RGB(0, 128, 255));
    HGDIOBJ old = SelectObject(s.dc(), brush);
    SetROP2(s.dc(), R2_XORPEN);
    for (int fillMode : {ALTERNATE, WINDING}) {
        SetPolyFillMode(s.dc(), fillMode);
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(BeginPath(s.dc()));
            ASSERT_TRUE(TextOut(s.dc(), 6, 6, "Xor &g@", 7));
            ASSERT_TRUE(EndPath(s.dc()));
            ASSERT_TRUE(FillPath(s.dc()));
            if (pass == 0) {
                EXPECT_NE(s.pixels(), blank);
            }
        }
        EXPECT_EQ(s.pixels(), blank) << fillMode;
    }
    SelectObject(s.dc(), old);
    DeleteObject(brush);
}

TEST(TextOut, TextInAPathCoversTheGlyphs)
{
    TextSurface s("Arial", -24);
    TextOut(s.dc(), 6, 6, "Path", 4);
    RECT drawn = s.box(kRed);
    s.clear();
    HGDIOBJ old = SelectObject(s.dc(), GetStockObject(BLACK_BRUSH));
    BeginPath(s.dc());
    TextOut(s.dc(), 6, 6, "Path", 4);
    EndPath(s.dc());
    FillPath(s.dc());
    SelectObject(s.dc(), old);
    RECT filled = s.box(RGB(0, 0, 0));
    EXPECT_EQ(s.count(kRed), 0);
    EXPECT_NEAR(filled.left, drawn.left, 1);
    EXPECT_NEAR(filled.top, drawn.top, 1);
    EXPECT_NEAR(filled.right, drawn.right, 1);
    EXPECT_NEAR(filled.bottom, drawn.bottom, 1);
}

TEST(GrayString, PaintsEveryOtherPixelOfTheTextWithTheBrush)
{
    TextSurface s("Arial", -20);
    TextOut(s.dc(), 8, 6, "Gray", 4);
    std::vector<COLORREF> ink = s.pixels();
    s.clear();
    HBRUSH brush = CreateSolidBrush(kBlue);
    ASSERT_TRUE(GrayString(s.dc(), brush, nullptr, reinterpret_cast<LPARAM>("Gray"), 4, 8, 6, 0, 0));
    DeleteObject(brush);
    int painted = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 160; ++x) {
            COLORREF c = GetPixel(s.dc(), x, y);
            if (c == kWhite)
                continue;
            ASSERT_EQ(c, kBlue);
            ASSERT_EQ(ink[y * 160 + x], kRed) << x << "," << y;
            ASSERT_EQ((x - 8 + y - 6) % 2, 0) << x << "," << y;
            ++painted;
        }
    int total = 0;
    for (COLORREF c : ink)
        total += c == kRed ? 1 : 0;
    EXPECT_GT(painted, total / 4);
    EXPECT_LT(painted, total * 3 / 4);
    // The DC's colours come back unchanged.
    EXPECT_EQ(GetTextColor(s.dc()), kRed);
    EXPECT_EQ(GetBkColor(s.dc()), kWhite);
}

// ---- DrawText ----

// Courier New: every character has the same width, so the layout is known in advance.
class DrawTextLayout : public ::testing::Test {
protected:
    DrawTextLayout() : s("Courier New", -13, 240, 64)
    {
        w = s.extent("x").cx;
        h = s.metrics().tmHeight;
    }
    int calc(const char* text, LONG width, UINT format, RECT* out = nullptr)
    {
        RECT r{3, 2, 3 + width, 2};
        int height = DrawText(s.dc(), text, -1, &r, format | DT_CALCRECT);
        if (out)
            *out = r;
        return height;
    }
    TextSurface s;
    LONG w;
    LONG h;
};

struct WrapCase {
    int widthInChars;
    int lines;
    int widestInChars;
};

class DrawTextWordBreak : public DrawTextLayout, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(DrawTextWordBreak, CalcRectBreaksBetweenWords)
{
    const WrapCase& c = GetParam();
    RECT r{};
    int height = calc("alpha beta gamma delta epsilon", c.widthInChars * w, DT_WORDBREAK, &r);
    EXPECT_EQ(height, c.lines * h);
    EXPECT_EQ(r.bottom - r.top, c.lines * h);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.right - r.left, c.widestInChars * w);
}

// "alpha beta gamma delta epsilon": a word that does not fit goes to the next line; a word
// wider than the rectangle keeps a line of its own.
INSTANTIATE_TEST_SUITE_P(Table, DrawTextWordBreak,
                         ::testing::Values(WrapCase{40, 1, 30}, WrapCase{16, 2, 16},
                                           WrapCase{15, 3, 11}, WrapCase{3, 5, 7}));

TEST_F(DrawTextLayout, LinesPrefixesAndTabs)
{
    RECT r{};
    EXPECT_EQ(calc("one\ntwo\r\nthree", 200, 0, &r), 3 * h);
    EXPECT_EQ(r.right - r.left, 5 * w);
    EXPECT_EQ(calc("one\ntwo", 200, DT_SINGLELINE), h);
    calc("&File", 200, 0, &r);
    EXPECT_EQ(r.right - r.left, 4 * w);
    calc("&File", 200, DT_NOPREFIX, &r);
    EXPECT_EQ(r.right - r.left, 5 * w);
    calc("a&&b", 200, 0, &r);
    EXPECT_EQ(r.right - r.left, 3 * w);
    calc("a\tb", 200, DT_EXPANDTABS, &r);
    EXPECT_EQ(r.right - r.left, 8 * s.metrics().tmAveCharWidth + w);
    EXPECT_EQ(calc("", 200, 0), h);
}

TEST_F(DrawTextLayout, PrefixUnderlinesItsCharacter)
{
    RECT r{0, 0, 240, 64};
    DrawText(s.dc(), "&File", -1, &r, DT_SINGLELINE);
    std::vector<COLORREF> prefixed = s.pixels();
    s.clear();
    DrawText(s.dc(), "File", -1, &r, DT_SINGLELINE);
    std::vector<COLORREF> plain = s.pixels();
    // The same letters plus an underline below the F only.
    int added = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] == kRed) {
            ASSERT_EQ(prefixed[i], kRed);
        }
        if (prefixed[i] == kRed && plain[i] != kRed) {
            ++added;
            EXPECT_LT(static_cast<LONG>(i % 240), w);
            EXPECT_GE(static_cast<LONG>(i / 240), s.metrics().tmAscent);
        }
    }
    EXPECT_GT(added, 0);
}

TEST_F(DrawTextLayout, AlignmentInTheRectangle)
{
    RECT r{10, 4, 10 + 20 * w, 4 + 3 * h};
    int result = DrawText(s.dc(), "abcd", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    std::vector<COLORREF> centred = s.pixels();
    s.clear();
    LONG top = 4 + (3 * h - h) / 2;
    TextOut(s.dc(), 10 + 8 * w, top, "abcd", 4);
    EXPECT_EQ(s.pixels(), centred);
    EXPECT_EQ(result, top - 4 + h);

    s.clear();
    DrawText(s.dc(), "abcd", -1, &r, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    std::vector<COLORREF> right = s.pixels();
    s.clear();
    TextOut(s.dc(), 10 + 16 * w, 4 + 2 * h, "abcd", 4);
    EXPECT_EQ(s.pixels(), right);
}

struct EllipsisCase {
    const char* text;
    int widthInChars;
    UINT format;
    const char* shown;
};

class DrawTextEllipsis : public DrawTextLayout, public ::testing::WithParamInterface<EllipsisCase> {};

TEST_P(DrawTextEllipsis, ShortensWhatDoesNotFit)
{
    const EllipsisCase& c = GetParam();
    RECT r{2, 2, 2 + c.widthInChars * w, 2 + h};
    DrawText(s.dc(), c.text, -1, &r, c.format | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    std::vector<COLORREF> shortened = s.pixels();
    EXPECT_LE(s.box(kRed).right, r.right);
    s.clear();
    DrawText(s.dc(), c.shown, -1, &r, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    EXPECT_EQ(s.pixels(), shortened);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DrawTextEllipsis,
    ::testing::Values(EllipsisCase{"abcdefghij", 6, DT_END_ELLIPSIS, "abc..."},
                      EllipsisCase{"abcdef", 6, DT_END_ELLIPSIS, "abcdef"},
                      EllipsisCase{"C:\\very\\long\\path\\file.txt", 15, DT_PATH_ELLIPSIS, "C:\\...\\file.txt"},
                      EllipsisCase{"C:\\very\\long\\path\\file.txt", 8, DT_PATH_ELLIPSIS | DT_END_ELLIPSIS, "...\\f..."}));

TEST_F(DrawTextLayout, ClipsToTheRectangleUnlessNoClip)
{
    RECT r{2, 2, 2 + 3 * w, 2 + h};
    DrawText(s.dc(), "abcdefgh", -1, &r, DT_SINGLELINE);
    EXPECT_LE(s.box(kRed).right, r.right);
    s.clear();
    DrawText(s.dc(), "abcdefgh", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(s.box(kRed).right, r.right);
}

TEST_F(DrawTextLayout, TabbedTextOutUsesTheTabStops)
{
    const INT stops[2] = {10 * w, 14 * w};
    LONG extent = TabbedTextOut(s.dc(), 4, 4, "ab\tc\td\te", 8, 2, stops, 4);
    std::vector<COLORREF> tabbed = s.pixels();
    // After the last stop its spacing (4 characters) repeats.
    EXPECT_EQ(LOWORD(extent), 18 * w + w);
    EXPECT_EQ(HIWORD(extent), h);
    s.clear();
    TextOut(s.dc(), 4, 4, "ab", 2);
    TextOut(s.dc(), 4 + 10 * w, 4, "c", 1);
    TextOut(s.dc(), 4 + 14 * w, 4, "d", 1);
    TextOut(s.dc(), 4 + 18 * w, 4, "e", 1);
    EXPECT_EQ(s.pixels(), tabbed);
}

} // namespace
