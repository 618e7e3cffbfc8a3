// Type 1 faces drawn and outlined through the type manager module on the host's urw-base35
// fonts, compared with FreeType's own monochrome rendering of the same font files.
#include "fonts/atm.h"
#include "tests/fonts/glyphs_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/system/paths.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace fonttest {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// The font file of a Type 1 face as the type manager locates it.
std::string type1File(const char* face, uint16_t style)
{
    AtmFontSpec spec = {};
    std::strncpy(spec.faceName, face, sizeof spec.faceName - 1);
    spec.style = style;
    AtmFontPaths paths = {};
    EXPECT_EQ(ATMGetFontPaths16(3, &spec, &paths), kAtmOk) << face;
    return paths.outline;
}

// FreeType directly: a face of a file at a pixel size, unhinted.
class Reference {
public:
    Reference(const std::string& file, int pixels)
    {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, file.c_str(), 0, &m_face), 0) << file;
        if (m_face) {
            EXPECT_EQ(FT_Set_Pixel_Sizes(m_face, 0, pixels), 0);
        }
    }
    ~Reference()
    {
        if (m_face)
            FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    // The ink of a character whose origin lies at (x, y) of a y-down canvas of w x h pixels.
    void ink(char32_t code, int x, int y, int w, int h, Pixels* pixels) const
    {
        ASSERT_NE(m_face, nullptr);
        ASSERT_EQ(FT_Load_Char(m_face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO), 0);
        ASSERT_EQ(FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO), 0);
        const FT_Bitmap& bitmap = m_face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
                if (bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8))) {
                    const int px = x + m_face->glyph->bitmap_left + static_cast<int>(column);
                    const int py = y - m_face->glyph->bitmap_top + static_cast<int>(row);
                    if (px >= 0 && py >= 0 && px < w && py < h)
                        pixels->insert({px, py});
                }
    }

    // The outline's control box in font units scaled to the pixel size (y up).
    FT_BBox box(char32_t code) const
    {
        FT_BBox box = {};
        EXPECT_EQ(FT_Load_Char(m_face, code, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
        FT_Outline_Get_CBox(&m_face->glyph->outline, &box);
        return box;
    }

    FT_Face face() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

class Type1DrawTest : public GlyphTest {
protected:
    void SetUp() override
    {
        AtmUseLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/modules/ATM32T").c_str());
        GlyphTest::SetUp();
        while (fmState().useCount > 0)
            FMTerm();
        FakeFace sans{"Nimbus Sans", 0x30C0};
        sans.source = kFMSourceTypeManager;
        FakeFace roman{"Nimbus Roman", 0x30C0};
        roman.source = kFMSourceTypeManager;
        ASSERT_EQ(start({sans, roman}), 1);
        ASSERT_EQ(AtmStart(), 1);
        ASSERT_TRUE(FMFindFontNumber("Nimbus Sans", &m_sans, nullptr));
        ASSERT_TRUE(FMFindFontNumber("Nimbus Roman", &m_roman, nullptr));
    }
    void TearDown() override
    {
        GlyphTest::TearDown();
        AtmUseLibrary(nullptr);
    }

    // A black pattern brush: no solid colour, so the run goes glyph by glyph.
    void usePatternBrush()
    {
        const WORD black[8] = {};
        HBITMAP pattern = CreateBitmap(8, 8, 1, 1, black);
        HBRUSH brush = CreatePatternBrush(pattern);
        DeleteObject(pattern);
        HGDIOBJ previous = SelectObject(m_sdc->hdc, brush);
        if (!m_oldBrush)
            m_oldBrush = previous;
        if (m_brush)
            DeleteObject(m_brush);
        m_brush = brush;
    }

    Pixels canvasPixels(COLORREF colour) const
    {
        Pixels pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixel(x, y) == colour)
                    pixels.insert({x, y});
        return pixels;
    }

    FontNumber m_sans = -1;
    FontNumber m_roman = -1;
};

TEST_F(Type1DrawTest, GlyphBitmapsAreFreeTypesRendering)
{
    const struct {
        const char* face;
        uint32_t style;
        uint16_t atmStyle;
        int32_t size;
        int rop2;
        COLORREF paper;
        COLORREF ink;
    } cases[] = {
        {"Nimbus Sans", 0x40, kAtmStylePlain, 12, R2_COPYPEN, RGB(255, 255, 255), RGB(0, 0, 0)},
        {"Nimbus Sans", 0x1000, kAtmStyleBold, 30, R2_COPYPEN, RGB(255, 255, 255), RGB(0, 0, 0)},
        {"Nimbus Roman", 0x80, kAtmStyleItalic, 72, R2_COPYPEN, RGB(255, 255, 255), RGB(0, 0, 0)},
        // The inverted brush: white ink on black paper.
        {"Nimbus Roman", 0x40, kAtmStylePlain, 40, R2_NOTCOPYPEN, RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    usePatternBrush();
    const char text[] = "Ag&W\xe9";
    for (const auto& c : cases) {
        clear(c.paper);
        SetROP2(m_sdc->hdc, c.rop2);
        FontNumber font = -1;
        ASSERT_TRUE(FMFindFontNumber(c.face, &font, nullptr));
        const FontHandle handle = open(font, c.style, c.size);
        ASSERT_NE(handle, 0) << c.face;
        const int pixels = slot(handle).deviceSize;
        const Reference reference(type1File(c.face, c.atmStyle), pixels);
        std::vector<uint16_t> codes;
        std::vector<POINT> positions;
        Pixels expected;
        LONG x = 10;
        const LONG baseline = 20 + pixels;
        for (const char* p = text; *p; ++p) {
            const auto code = static_cast<unsigned char>(*p);
            codes.push_back(code);
            positions.push_back({x, baseline});
            reference.ink(code, x, baseline, kWidth, kHeight, &expected);
            x += pixels * 3 / 4;
        }
        EXPECT_EQ(FMDrawChars(handle, static_cast<int>(codes.size()), codes.data(), positions.data()), 1)
            << c.face << " " << c.size;
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(canvasPixels(c.ink), expected) << c.face << " " << c.size;
        EXPECT_EQ(FMCloseFont(handle), 1);
        SetROP2(m_sdc->hdc, R2_COPYPEN);
    }
}

TEST_F(Type1DrawTest, SolidBrushesDrawByTextOutput)
{
    // The platform's text output draws the same faces; the run only has to ink where the
    // glyphs are.
    const FontHandle handle = open(m_sans, 0x40, 40);
    ASSERT_NE(handle, 0);
    uint16_t codes[2] = {'H', 'i'};
    const POINT positions[2] = {{20, 100}, {50, 100}};
    EXPECT_EQ(FMDrawChars(handle, 2, codes, positions), 1);
    const PixelBox box = ink();
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.left, 20);
    EXPECT_LE(box.bottom, 100);
    EXPECT_GE(box.top, 100 - 40);
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST_F(Type1DrawTest, LargeGlyphsAreFilledFromTheirOutlines)
{
    // 'W' at 600 pixels needs more than 32768 bytes as a bitmap: its outline is filled. The
    // canvas shows the glyph's upper left part; the fill differs from FreeType's rendering only
    // along the edges.
    usePatternBrush();
    const FontHandle handle = open(m_sans, 0x40, 600);
    ASSERT_NE(handle, 0);
    const int pixels = slot(handle).deviceSize;
    const Reference reference(type1File("Nimbus Sans", kAtmStylePlain), pixels);
    uint16_t code = 'W';
    const POINT position = {0, 420};
    Pixels expected;
    reference.ink(code, position.x, position.y, kWidth, kHeight, &expected);
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(FMDrawChars(handle, 1, &code, &position), 1);
    const Pixels drawn = canvasPixels(RGB(0, 0, 0));
    size_t differing = 0;
    for (const auto& p : expected)
        differing += drawn.count(p) ? 0 : 1;
    for (const auto& p : drawn)
        differing += expected.count(p) ? 0 : 1;
    EXPECT_LT(differing, expected.size() / 50) << "of " << expected.size();
    EXPECT_EQ(FMCloseFont(handle), 1);
}

// Glyph bitmaps of Type 1 faces are the type manager's; above size 500 the character drawn by
// text output in the font's largest cell stands in.
TEST_F(Type1DrawTest, GlyphBitmapsComeFromTheTypeManagerUpToSize500)
{
    const struct {
        int32_t size;
        uint16_t code;
        bool fallback;
    } cases[] = {{40, 'A', false}, {40, 'g', false}, {120, '&', false}, {600, 'i', true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const FontHandle handle = open(m_sans, 0x40, c.size);
        ASSERT_NE(handle, 0);
        int32_t size = 0;
        ASSERT_TRUE(FMGetScaledSizeEx(handle, &size, 1));
        RECT box = {};
        MemHandle block = 0;
        void* bits = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(FMGetGlyphBitmap(handle, c.code, &box, &block, &bits, &bytes, nullptr), 1);
        ASSERT_NE(bits, nullptr);
        const int width = box.right - box.left;
        const int height = box.top - box.bottom;
        EXPECT_EQ(bytes, static_cast<DWORD>((width + 15) / 16 * 2 * height));
        if (c.fallback) {
            // The text fallback's cell: from the origin across the widest character.
            EXPECT_EQ(box.left, 0);
            EXPECT_LT(box.bottom, 0);
            EXPECT_GT(width, size / 2);
        } else {
            // The bitmap's ink is FreeType's rendering of the same glyph, placed by the box.
            const Reference reference(type1File("Nimbus Sans", kAtmStylePlain), size);
            Pixels expected, got;
            reference.ink(c.code, -box.left, box.top, width, height, &expected);
            const auto* rows = static_cast<const uint8_t*>(bits);
            const int stride = (width + 15) / 16 * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (rows[y * stride + x / 8] & (0x80 >> (x % 8)))
                        got.insert({x, y});
            EXPECT_FALSE(got.empty());
            EXPECT_EQ(got, expected);
        }
        MemFree(block);
        EXPECT_EQ(FMCloseFont(handle), 1);
    }
}

TEST_F(Type1DrawTest, OutlinesComeFromTheTypeManager)
{
    const FontHandle handle = open(m_roman, 0x40, 100);
    ASSERT_NE(handle, 0);
    const int pixels = slot(handle).deviceSize;
    const Reference reference(type1File("Nimbus Roman", kAtmStylePlain), pixels);
    for (uint16_t code : {'O', 'g', '&'}) {
        int result = 0;
        const GlyphPath path = takePath(FMGetGlyphOutline, handle, code, &result);
        ASSERT_EQ(result, 1) << code;
        ASSERT_FALSE(path.points.empty()) << code;
        // Type 1 paths: sub-paths start with 0x0C (plus the first node's mark and smoothness)
        // and close with a line of 0x4C or on their start.
        EXPECT_EQ(path.types[0] & 0xCC, 0x0C) << code;
        const FT_BBox box = reference.box(code);
        const PixelBox bounds = path.bounds();
        EXPECT_NEAR(bounds.left, box.xMin / 64.0, 1.5) << code;
        EXPECT_NEAR(bounds.right, box.xMax / 64.0, 1.5) << code;
        EXPECT_NEAR(bounds.top, box.yMin / 64.0, 1.5) << code;
        EXPECT_NEAR(bounds.bottom, box.yMax / 64.0, 1.5) << code;
    }
    int result = 0;
    EXPECT_TRUE(takePath(FMGetGlyphOutline, handle, ' ', &result).points.empty());
    EXPECT_EQ(result, 1) << "a space has no outline";
    EXPECT_EQ(FMCloseFont(handle), 1);
}

TEST(AtmMatrix, FixedFormOfTheMatrix)
{
    const AffineMatrix m = {1.5, -0.25, 2540, 0.75, -2, -508};
    AtmFixedMatrix plain;
    FMMatrixToAtm(&m, &plain, 0);
    EXPECT_EQ(plain.a, 98304);
    EXPECT_EQ(plain.c, 49152);
    EXPECT_EQ(plain.b, -16384);
    EXPECT_EQ(plain.d, -131072);
    EXPECT_EQ(plain.tx, 10);
    EXPECT_EQ(plain.ty, -2);
    AtmFixedMatrix flipped;
    FMMatrixToAtm(&m, &flipped, 1);
    EXPECT_EQ(flipped.c, -49152);
    EXPECT_EQ(flipped.d, 131072);
    EXPECT_EQ(flipped.a, plain.a);
}

} // namespace
} // namespace fonttest
