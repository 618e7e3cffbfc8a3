// Fountain previews drawn from a fountain's own stops: the band count with and without the
// limit, the plain strip, and the fountain record left as it was.
#include "fills/fountainpreview.h"

#include "tests/foundation/foundation_test_util.h"
#include "tests/support/canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

ColorValue rgb(BYTE red, BYTE green, BYTE blue)
{
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {blue, green, red, 0}};
}

// A direct fountain of `kind` from black to the given red.
FillFountain fountain(WORD kind, WORD steps, BYTE lastRed)
{
    FillFountain f;
    std::memset(&f, 0, sizeof(f));
    f.header.type = FillTypeFountain;
    f.kind = kind;
    f.steps = steps;
    f.stopCount = 2;
    f.stops[0].color = rgb(0, 0, 0);
    f.stops[1].color = rgb(lastRed, 0, 0);
    f.stops[1].position = 100;
    return f;
}

class FountainPreviewDraw : public ::testing::Test {
protected:
    FndTestHooks m_hooks;
};

// The pixels of one row.
std::vector<COLORREF> row(const Canvas& canvas, int y)
{
    std::vector<COLORREF> out;
    for (int x = 0; x < canvas.width(); ++x)
        out.push_back(canvas.pixel(x, y));
    return out;
}

size_t distinct(const std::vector<COLORREF>& pixels)
{
    return std::set<COLORREF>(pixels.begin(), pixels.end()).size();
}

// Every pixel is a shade of red (no white left) and the red never falls from left to right.
void expectRedRamp(const std::vector<COLORREF>& pixels, COLORREF first, COLORREF last)
{
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.front(), first);
    EXPECT_EQ(pixels.back(), last);
    for (size_t x = 0; x < pixels.size(); ++x) {
        ASSERT_EQ(pixels[x] & 0xFFFF00u, 0u) << "x " << x;
        if (x > 0) {
            ASSERT_GE(pixels[x] & 0xFF, pixels[x - 1] & 0xFF) << "x " << x;
        }
    }
}

TEST_F(FountainPreviewDraw, BandCountFollowsTheLimit)
{
    struct Case {
        const char* what;
        WORD steps;
        int defaultSteps;
        BOOL limit;
        BYTE lastRed;
        size_t colours; // bands seen: each is at least 2 pixels wide on this canvas
        COLORREF firstPixel;
    } cases[] = {
        // The bands divide the rectangle grown by 2 pixels: of 100 the first lies in the margin.
        {"without the limit: 100 bands", 7, 10, FALSE, 198, 99, RGB(2, 0, 0)},
        {"limited: the fountain's steps", 7, 256, TRUE, 198, 7, RGB(0, 0, 0)},
        {"limited: the default steps", 0, 20, TRUE, 190, 20, RGB(0, 0, 0)},
        {"limited: at most 50", 0, 256, TRUE, 245, 50, RGB(0, 0, 0)},
        {"limited: at least 2", 1, 256, TRUE, 200, 2, RGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        Canvas canvas(208, 3);
        FillFountain f = fountain(1, c.steps, c.lastRed);
        ::FountainPreviewDraw(canvas.dc(), nullptr, 0, 0, 208, 3, c.defaultSteps, FALSE, c.limit, &f);
        std::vector<COLORREF> pixels = row(canvas, 1);
        expectRedRamp(pixels, c.firstPixel, RGB(c.lastRed, 0, 0));
        EXPECT_EQ(distinct(pixels), c.colours) << c.what;
        EXPECT_EQ(row(canvas, 0), pixels) << c.what;
        EXPECT_EQ(f.steps, c.steps) << c.what << ": the step count is restored";
    }
}

TEST_F(FountainPreviewDraw, LimitedIsTheDrawWithTheLimit)
{
    Canvas canvas(20, 4);
    FillFountain f = fountain(1, 0, 250);
    FountainPreviewLimited(canvas.dc(), nullptr, 0, 0, 20, 4, 2, FALSE, &f);
    std::vector<COLORREF> expected(10, RGB(0, 0, 0));
    expected.resize(20, RGB(250, 0, 0));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(row(canvas, y), expected) << y;
}

TEST_F(FountainPreviewDraw, StripIsAPlainHorizontalLinearFountain)
{
    Canvas canvas(208, 6);
    FillFountain f = fountain(2, 3, 198); // radial, turned and off centre
    f.angle = 90000000;
    f.centerX = 40;
    f.centerY = -30;
    FountainPreviewStrip(canvas.dc(), nullptr, 0, 0, 208, 6, 256, FALSE, &f);
    std::vector<COLORREF> pixels = row(canvas, 0);
    expectRedRamp(pixels, RGB(2, 0, 0), RGB(198, 0, 0));
    EXPECT_EQ(distinct(pixels), 99u) << "no limit: 100 bands, not the fountain's 3 steps";
    for (int y = 1; y < 6; ++y)
        EXPECT_EQ(row(canvas, y), pixels) << y;
    EXPECT_EQ(f.kind, 2);
    EXPECT_EQ(f.angle, 90000000);
    EXPECT_EQ(f.centerX, 40);
    EXPECT_EQ(f.centerY, -30);
    EXPECT_EQ(f.steps, 3);
}

// Radial and square rings put the colour context's palette into the DC before they fill, which
// realises a palette the context has not realised yet.
TEST_F(FountainPreviewDraw, RingsSelectTheContextsPalette)
{
    for (WORD kind : {WORD{2}, WORD{4}}) {
        ColorContext colours;
        ASSERT_FALSE(colours.paletteRealized);
        Canvas canvas(20, 20);
        FillFountain f = fountain(kind, 3, 250);
        FountainPreviewLimited(canvas.dc(), &colours, 0, 0, 20, 20, 3, FALSE, &f);
        EXPECT_TRUE(colours.paletteRealized) << kind;
    }
}

TEST_F(FountainPreviewDraw, HueBlendsComeFromTheStepColours)
{
    // Red to green rising through yellow, three bands.
    Canvas canvas(30, 2);
    FillFountain f = fountain(1, 3, 255);
    f.blend = 2;
    f.stops[0].color = rgb(255, 0, 0);
    f.stops[1].color = rgb(0, 255, 0);
    FountainPreviewLimited(canvas.dc(), nullptr, 0, 0, 30, 2, 0, FALSE, &f);
    std::vector<COLORREF> pixels = row(canvas, 0);
    EXPECT_EQ(pixels[0], RGB(255, 0, 0));
    EXPECT_EQ(pixels[15], RGB(255, 255, 0));
    EXPECT_EQ(pixels[29], RGB(0, 255, 0));
}

TEST_F(FountainPreviewDraw, NoStepColoursDrawNothing)
{
    Canvas canvas(10, 2);
    FillFountain f = fountain(1, 5, 200);
    f.stopCount = 0;
    ::FountainPreviewDraw(canvas.dc(), nullptr, 0, 0, 10, 2, 5, FALSE, TRUE, &f);
    EXPECT_EQ(row(canvas, 0), std::vector<COLORREF>(10, RGB(255, 255, 255)));
    EXPECT_EQ(f.steps, 5);
}

} // namespace
