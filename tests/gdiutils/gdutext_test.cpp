// Text runs drawn on a memory DC at 2540 world units a pixel (y up): the GDI route (a uniform
// fill, no outline) and the glyph-outline route must put a run in the same place, the place the
// text matrix gives the first character's position, under turned and moved matrices and under
// both orientations of the mapping.
#include "tests/gdiutils/gdutest.h"

#include <algorithm>

namespace {

using colourtest::rgb;

using GduTextTest = GduScaledCanvasTest;

FillUniform blackFill()
{
    FillUniform black{};
    black.header.type = FillTypeUniform;
    black.color = rgb(0, 0, 0);
    return black;
}

// A run of three capitals, 40 pixels high, 30 pixels apart in its text frame, drawn through GDI
// text and then through glyph outlines under the same matrix; both land around the device point
// of the first position under the matrix.
TEST_F(GduTextTest, GdiTextAndGlyphOutlinesLandWhereTheMatrixPutsTheRun)
{
    const struct {
        const char* name;
        Angle angle;
        LONG dx, dy; // the matrix's translation, in pixels
    } cases[] = {
        {"upright, moved", 0, 60, 100},
        {"turned 90 degrees, moved", 90000000, 150, 40},
        {"turned 180 degrees, moved", 180000000, 200, 120},
        {"turned 270 degrees, moved", 270000000, 60, 160},
    };
    FillUniform black = blackFill();
    uint16_t chars[3] = {'H', 'H', 'H'};
    const POINT positions[3] = {{0, 0}, {30 * kUnit, 0}, {60 * kUnit, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map(true);
        AffineMatrix m;
        MatSetIdentity(&m);
        MatRotate(&m, c.angle);
        MatTranslate(&m, c.dx * kUnit, c.dy * kUnit);
        FontHandle font = FMOpenFont(sdc, 0, 0, 40 * kUnit, &m, 0, 0);
        ASSERT_NE(font, 0);
        POINT anchor = positions[0];
        MatTransformPoints(&anchor, &m, 1);
        SdcLPtoDP(sdc, &anchor, &anchor, 1);

        InkBox routes[2];
        for (int glyphs = 0; glyphs < 2; ++glyphs) {
            clear();
            context.textOutlineFlag = glyphs;
            EXPECT_EQ(GduDrawTextOnDC(&context, font, 40 * kUnit, chars, 3, positions, &m, nullptr, &black.header,
                                      nullptr, 0, nullptr, nullptr),
                      1);
            routes[glyphs] = ink();
            ASSERT_FALSE(routes[glyphs].empty()) << (glyphs ? "glyph outlines" : "GDI text");
            // The run starts at the anchor: it lies within one run length (about 90 pixels plus
            // a glyph) of it and reaches to within a few pixels of it.
            const InkBox& b = routes[glyphs];
            EXPECT_LE(std::max({std::abs(b.left - anchor.x), std::abs(b.right - anchor.x)}), 100);
            EXPECT_LE(std::max({std::abs(b.top - anchor.y), std::abs(b.bottom - anchor.y)}), 100);
            EXPECT_LE(std::min({std::abs(b.left - anchor.x), std::abs(b.right - anchor.x),
                                std::abs(b.top - anchor.y), std::abs(b.bottom - anchor.y)}),
                      4);
        }
        context.textOutlineFlag = 0;
        // Both routes draw the same letters in the same place, give or take rasterising.
        EXPECT_NEAR(routes[0].left, routes[1].left, 3);
        EXPECT_NEAR(routes[0].right, routes[1].right, 3);
        EXPECT_NEAR(routes[0].top, routes[1].top, 3);
        EXPECT_NEAR(routes[0].bottom, routes[1].bottom, 3);
        FMCloseFont(font);
    }
}

// With y down on the device and in the world (extents of the same sign), GDI text still stands
// upright on its baseline: the capitals lie above the first position, not below it.
TEST_F(GduTextTest, GdiTextStandsUprightWhenTheMappingKeepsYDown)
{
    map(false);
    AffineMatrix m;
    MatSetIdentity(&m);
    MatTranslate(&m, 60 * kUnit, 100 * kUnit);
    FontHandle font = FMOpenFont(sdc, 0, 0, 40 * kUnit, &m, 0, 0);
    ASSERT_NE(font, 0);
    FillUniform black = blackFill();
    uint16_t chars[2] = {'H', 'H'};
    const POINT positions[2] = {{0, 0}, {30 * kUnit, 0}};
    EXPECT_EQ(GduDrawTextOnDC(&context, font, 40 * kUnit, chars, 2, positions, &m, nullptr, &black.header, nullptr,
                              0, nullptr, nullptr),
              1);
    const InkBox b = ink();
    ASSERT_FALSE(b.empty());
    EXPECT_NEAR(b.left, 60, 6);
    EXPECT_LE(b.bottom, 100);
    EXPECT_GE(b.bottom, 97);
    EXPECT_LE(b.top, 100 - 20); // a capital of a 40-pixel font is well over 20 pixels high
    FMCloseFont(font);
}

} // namespace
