// Hinting programs of the TrueType builder: the push prefix, the control values, the font
// program and pre-program as bytes, a small glyph's instructions, and a font built from Liberation
// Sans run through FreeType's interpreter: every glyph loads with hinting without an error, its
// stem edges land on whole pixels and no point moves further than a pixel.
#include "fonts/fontplayer.h"
#include "fonts/ttbuilder.h"
#include "fonts/ttbuilder_internal.h"
#include "tests/fonts/capture_fixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace fonttest {
namespace {

using namespace ttbuild;
using Bytes = std::vector<uint8_t>;

// A program whose only instruction pops the values, in that order.
Bytes prefixOf(const std::vector<int32_t>& deferred)
{
    TtProgram program;
    program.deferred.assign(deferred.begin(), deferred.end());
    size_t prefix = 0;
    const Bytes out = TtFinishProgram(program, &prefix);
    EXPECT_EQ(prefix, out.size());
    return out;
}

TEST(TtHintsTest, PushPrefixLeavesTheFirstValueOnTop)
{
    std::vector<int32_t> twelve;
    Bytes twelvePushed = {0x40, 12};
    for (int32_t v = 1; v <= 12; ++v) {
        twelve.push_back(v);
        twelvePushed.insert(twelvePushed.begin() + 2, static_cast<uint8_t>(v));
    }
    const struct {
        const char* name;
        std::vector<int32_t> deferred;
        Bytes pushed;
    } cases[] = {
        {"nothing", {}, {}},
        {"byte runs between words", {356, 0, 0, 12, 0, 640},
         {0xB8, 0x02, 0x80, 0xB3, 0x00, 0x0C, 0x00, 0x00, 0xB8, 0x01, 0x64}},
        {"a lone byte between words joins them", {300, 5, 700}, {0xBA, 0x02, 0xBC, 0x00, 0x05, 0x01, 0x2C}},
        {"a short byte run before a word", {300, 5}, {0xB9, 0x00, 0x05, 0x01, 0x2C}},
        {"twelve bytes", twelve, twelvePushed},
        {"bytes alone", {1, 2}, {0xB1, 0x02, 0x01}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prefixOf(c.deferred), c.pushed) << c.name;
}

TtHints fourBlues()
{
    TtHints hints;
    hints.blues = {-30, 0, 1400, 1430};
    hints.fuzz = 2;
    hints.blueScale = 12;
    hints.stdVertical = 180;
    hints.stdHorizontal = 160;
    return hints;
}

TEST(TtHintsTest, ControlValuesFontProgramAndPreProgram)
{
    const TtHints hints = fourBlues();
    // Two zones: the upper zone's lower edge, the baseline zone's upper edge, the stems, the
    // distant value.
    EXPECT_EQ(TtBuildCvt(hints), (Bytes{0x05, 0x78, 0x00, 0x00, 0x00, 0xB4, 0x00, 0xA0, 0x10, 0x00}));

    size_t prefix = 0;
    const Bytes fpgm = {0xB2, 0x02, 0x01, 0x00,                                                     //
                        0x2C, 0x4B, 0x50, 0x58, 0x20, 0xB0, 0x04, 0x45, 0x44, 0x59, 0x21, 0x2D,     //
                        0x2C, 0xB0, 0x30, 0x1D, 0x10, 0xFD, 0xB8, 0x02, 0x80, 0x1D, 0x2D,           //
                        0x2C, 0xB0, 0x30, 0x1D, 0x10, 0xFD, 0x32, 0xB8, 0x02, 0x80, 0x1D, 0x2D};
    EXPECT_EQ(TtBuildFpgm(hints, &prefix), fpgm);
    EXPECT_EQ(prefix, 4u);

    // SCANCTRL 356, SCANTYPE 0, SVTCA[y], CALL 0 for zones 0 and 1 with blue scale 12, SCVTCI.
    const Bytes prep = {0xB8, 0x02, 0x80, 0xB6, 0x01, 0x0C, 0x00, 0x00, 0x0C, 0x00, 0x00,
                        0xB8, 0x01, 0x64, 0x85, 0x8D, 0x00, 0x2B, 0x2B, 0x1D};
    EXPECT_EQ(TtBuildPrep(hints, &prefix), prep);
    EXPECT_EQ(prefix, 14u);

    // The upper zone has entry 0, the baseline zone entry 1; the fuzz widens both.
    const struct {
        int32_t y;
        int zone;
    } edges[] = {{-32, 1}, {-33, -1}, {2, 1}, {3, -1}, {1398, 0}, {1432, 0}, {1433, -1}, {700, -1}};
    for (const auto& e : edges)
        EXPECT_EQ(TtZoneOfEdge(hints, e.y), e.zone) << e.y;
}

// A bar 200 units wide standing on the baseline, 1400 tall: recorded points (100, 0), (300, 0),
// (300, 1400), (100, 1400), written in the other order.
TtGlyph bar()
{
    TtGlyph glyph;
    glyph.points = {{100, 0, true}, {300, 0, true}, {300, 1400, true}, {100, 1400, true}};
    glyph.starts = {0};
    return glyph;
}

TEST(TtHintsTest, GlyphInstructionsOfABar)
{
    const TtHints hints = fourBlues();
    size_t prefix = 99;
    EXPECT_TRUE(TtGlyphInstructions(hints, bar(), &prefix).empty()) << "no stems, no instructions";
    EXPECT_EQ(prefix, 0u);

    // Across: MDAP[rnd] the last recorded point on the left edge (written 0), SHP[rp1] the
    // other one (3), CALL 2 links written 1 to it at the vertical stem (entry 2) and shifts 2
    // along; IUP[x].
    TtGlyph across = bar();
    across.xStems = {{100, 300}};
    EXPECT_EQ(TtGlyphInstructions(hints, across, &prefix),
              (Bytes{0xB6, 0x02, 0x01, 0x02, 0x00, 0x02, 0x03, 0x00, 0x2F, 0x33, 0x2B, 0x31}));
    EXPECT_EQ(prefix, 8u);

    // Upright, a stem from the baseline: anchored at its lower edge in the baseline zone
    // (MIAP[rnd] entry 1, ALIGNRP), the top linked at the horizontal stem (entry 3); IUP[y].
    TtGlyph upright = bar();
    upright.yStems = {{0, 1400}};
    EXPECT_EQ(TtGlyphInstructions(hints, upright, &prefix),
              (Bytes{0xB7, 0x01, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x01, 0x00, 0x3F, 0x3C, 0x2B, 0x30}));

    // A stem above the baseline is anchored at its upper edge, in the upper zone (entry 0).
    TtGlyph raised = bar();
    raised.points = {{100, 700, true}, {300, 700, true}, {300, 1430, true}, {100, 1430, true}};
    raised.yStems = {{700, 1430}};
    // MIAP[rnd] pops entry 0 and written point 0 (the last recorded point on the upper edge).
    EXPECT_EQ(TtGlyphInstructions(hints, raised, &prefix),
              (Bytes{0xB7, 0x03, 0x02, 0x03, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0x3F, 0x3C, 0x2B, 0x30}));
}

// A bar with a notch: recorded point 3 at x 50 turns back between the stem's edges at 0 and
// 100 and is interpolated between them.
TtGlyph notched()
{
    TtGlyph glyph;
    glyph.points = {{0, 0, true},     {100, 0, true},   {100, 100, true}, {50, 150, true},
                    {100, 200, true}, {100, 300, true}, {0, 300, true}};
    glyph.starts = {0};
    glyph.xStems = {{0, 100}};
    return glyph;
}

TEST(TtHintsTest, ExtremaBetweenTouchedPointsAreInterpolated)
{
    size_t prefix = 0;
    // MDAP[rnd] 0, SHP[rp1] 6, CALL 2 (0, entry 2, 1, 2), SLOOP 2, SHP[rp2] 4 5, SRP1 0, SRP2 1,
    // IP 3, IUP[x].
    EXPECT_EQ(TtGlyphInstructions(fourBlues(), notched(), &prefix),
              (Bytes{0x40, 0x0D, 0x03, 0x01, 0x00, 0x05, 0x04, 0x02, 0x02, 0x01, 0x02, 0x00, 0x02, 0x06, 0x00,
                     0x2F, 0x33, 0x2B, 0x17, 0x32, 0x11, 0x12, 0x39, 0x31}));
    EXPECT_EQ(prefix, 15u);
}

// Cubics as two quadratic pieces: the fallbacks of a straight and an S-shaped cubic, and close
// fits of a raised quadratic and a quarter circle, whose pieces stay on the curve.
TEST(TtCurvesTest, CubicsBecomeTwoQuadraticPieces)
{
    const struct {
        const char* name;
        TtPoint p[4];
        int result;
        TtPoint c1, c2;
    } fallbacks[] = {
        {"straight", {{0, 0, true}, {100, 100, false}, {200, 200, false}, {300, 300, true}}, 1, {50, 50, false}, {250, 250, false}},
        {"flat", {{0, 0, true}, {100, 0, false}, {200, 0, false}, {300, 0, true}}, 1, {50, 0, false}, {250, 0, false}},
        {"S-shaped", {{0, 0, true}, {100, 150, false}, {200, -100, false}, {300, 0, true}}, 2, {50, 75, false}, {250, -50, false}},
    };
    for (const auto& f : fallbacks) {
        TtPoint c1 = {}, c2 = {};
        EXPECT_EQ(TtCubicToQuadratic(f.p[0], f.p[1], f.p[2], f.p[3], &c1, &c2), f.result) << f.name;
        EXPECT_EQ(std::make_pair(c1.x, c1.y), std::make_pair(f.c1.x, f.c1.y)) << f.name;
        EXPECT_EQ(std::make_pair(c2.x, c2.y), std::make_pair(f.c2.x, f.c2.y)) << f.name;
    }

    // The quadratic (0,0)-(100,200)-(200,0) raised to a cubic comes back as its halves.
    TtPoint c1 = {}, c2 = {};
    EXPECT_EQ(TtCubicToQuadratic({0, 0, true}, {67, 133, false}, {133, 133, false}, {200, 0, true}, &c1, &c2), 0);
    EXPECT_NEAR(c1.x, 50, 2);
    EXPECT_NEAR(c1.y, 100, 2);
    EXPECT_NEAR(c2.x, 150, 2);
    EXPECT_NEAR(c2.y, 100, 2);

    // A quarter circle of radius 1000: the joint lies on it, the pieces' middles no further out
    // than controls where the tangents meet put them (0.3 percent).
    const TtPoint p0 = {1000, 0, true}, p3 = {0, 1000, true};
    EXPECT_EQ(TtCubicToQuadratic(p0, {1000, 552, false}, {552, 1000, false}, p3, &c1, &c2), 0);
    auto radius = [](double x, double y) { return std::sqrt(x * x + y * y); };
    const double mx = (c1.x + c2.x) / 2.0, my = (c1.y + c2.y) / 2.0;
    EXPECT_NEAR(radius(mx, my), 1000, 3);
    EXPECT_NEAR(radius((p0.x + 2 * c1.x + mx) / 4, (p0.y + 2 * c1.y + my) / 4), 1003, 1);
    EXPECT_NEAR(radius((mx + 2 * c2.x + p3.x) / 4, (my + 2 * c2.y + p3.y) / 4), 1003, 1);
}

TEST(TtCurvesTest, RaysAndDeviations)
{
    int32_t x = 7, y = 7;
    EXPECT_EQ(TtIntersectRays(1, 1, 0, 10, 1, 1, &x, &y), 1) << "parallel";
    EXPECT_EQ(TtIntersectRays(0, 5, 10, 3, 2, 1, &x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, -2)) << "the y axis: 3 - 1 * 10 / 2";
    EXPECT_EQ(TtIntersectRays(5, 0, 4, 10, 1, -2, &x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(9, 0)) << "the x axis: 4 - 10 * 1 / -2";
    EXPECT_EQ(TtIntersectRays(1, 1, 10, 0, 0, 1, &x, &y), 0);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(10, 10));
    // u = 2b - c1 - c2; the larger component and half the smaller, negative when the order of
    // the controls on that axis disagrees with u's sign.
    EXPECT_EQ(TtCurveDeviation(10, 0, 0, 0, 0, 0), 20);
    EXPECT_EQ(TtCurveDeviation(10, 0, 5, 0, 0, 0), -15);
    EXPECT_EQ(TtCurveDeviation(0, 10, 0, 0, 6, 0), 23);
    EXPECT_EQ(TtCurveDeviation(0, 10, 0, 4, 6, 0), -19);
    EXPECT_EQ(TtCurveDeviation(0, -10, 0, 0, 0, 0), -20);
}

// A library whose TrueType interpreter carries out moves across as well as upright.
struct ClassicFreeType {
    ClassicFreeType()
    {
        EXPECT_EQ(FT_Init_FreeType(&library), 0);
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        EXPECT_EQ(FT_Property_Set(library, "truetype", "interpreter-version", &version), 0);
    }
    ~ClassicFreeType() { FT_Done_FreeType(library); }
    FT_Library library = nullptr;
};

// The unscaled points of a glyph and its hinted outline at a size; false when hinting failed.
struct Hinted {
    std::vector<FT_Vector> units;
    std::vector<FT_Vector> pixels; // 26.6
};

bool loadHinted(FT_Face face, FT_UInt glyph, int size, Hinted* out)
{
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0)
        return false;
    const FT_Outline& unscaled = face->glyph->outline;
    out->units.assign(unscaled.points, unscaled.points + unscaled.n_points);
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
        return false;
    // Pedantic: an instruction that refers to a point or control value that is not there fails.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_AUTOHINT | FT_LOAD_PEDANTIC | FT_LOAD_TARGET_MONO) != 0)
        return false;
    const FT_Outline& hinted = face->glyph->outline;
    out->pixels.assign(hinted.points, hinted.points + hinted.n_points);
    return out->pixels.size() == out->units.size();
}

// The largest distance (26.6) of a hinted point from where the unhinted outline has it.
long largestMove(const Hinted& h, int size)
{
    long largest = 0;
    for (size_t p = 0; p < h.units.size(); ++p) {
        largest = std::max(largest, std::labs(h.pixels[p].x - h.units[p].x * size * 64 / 2048));
        largest = std::max(largest, std::labs(h.pixels[p].y - h.units[p].y * size * 64 / 2048));
    }
    return largest;
}

class TtHintsFreeTypeTest : public InstalledFontTest {};

// A captured font's glyphs carry the stems the recorder found: with the control values, the
// font program and the pre-program run before every glyph, hinting moves their points onto
// the pixel grid, always by less than a pixel.
TEST_F(TtHintsFreeTypeTest, CapturedFontLoadsWithHintingOn)
{
    const std::string text = "HIEgmo";
    std::vector<uint16_t> codes(text.begin(), text.end());
    int result = -1;
    const Bytes resource = capture("Liberation Sans", codes, &result);
    ASSERT_EQ(result, kFcOk);
    FontResourceSource source = {kFpSourceMemory, nullptr, resource.data(), static_cast<uint32_t>(resource.size())};
    FontPlayer* player = nullptr;
    ASSERT_EQ(FontPlayerOpen(&player, nullptr, 0, 1, &source, nullptr, nullptr), kFpOk);
    ASSERT_EQ(FontPlayerSetFont(player, 0), kFpOk);
    Bytes file;
    ASSERT_EQ(buildInMemory(player, &file), kTtOk);
    FontPlayerClose(player);

    ClassicFreeType freeType;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(freeType.library, file.data(), static_cast<FT_Long>(file.size()), 0, &face), 0);
    for (FT_UInt glyph = 0; glyph < codes.size(); ++glyph)
        for (int size : {9, 16, 33, 100}) {
            Hinted h;
            ASSERT_TRUE(loadHinted(face, glyph, size, &h)) << glyph << " at " << size;
            EXPECT_LT(largestMove(h, size), 64) << glyph << " at " << size;
        }
    FT_Done_Face(face);
}

// Points of a glyph whose coordinate (x or y) lies on an edge.
std::vector<size_t> pointsOn(const Hinted& h, bool x, int32_t edge)
{
    std::vector<size_t> out;
    for (size_t p = 0; p < h.units.size(); ++p)
        if ((x ? h.units[p].x : h.units[p].y) == edge)
            out.push_back(p);
    return out;
}

TtGlyph withBox(TtGlyph glyph, uint16_t code)
{
    glyph.code = code;
    glyph.advance = 1200;
    glyph.box[0] = glyph.box[1] = 32767;
    glyph.box[2] = glyph.box[3] = -32768;
    for (const TtPoint& p : glyph.points) {
        glyph.box[0] = std::min(glyph.box[0], p.x);
        glyph.box[1] = std::min(glyph.box[1], p.y);
        glyph.box[2] = std::max(glyph.box[2], p.x);
        glyph.box[3] = std::max(glyph.box[3], p.y);
    }
    return glyph;
}

// Glyphs with stems built into a font and hinted by FreeType: the anchored edges of every stem
// and the linked ones sit on whole pixels, a stem on the baseline stays on it, and no point moves
// by more than a pixel (points beyond the stems move with the nearest one).
TEST(TtHintsFreeTypeFontTest, StemsSnapToWholePixelsInFreeType)
{
    const int16_t blues[] = {-20, 0, 1400, 1420};
    FontSpecs specs = {};
    specs.outlineResolution = 2048;
    specs.blueValues = blues;
    specs.blueCount = 4;
    specs.blueFuzz = 2;
    specs.blueScale = 40;
    specs.stdVerticalStem = 200;
    specs.stdHorizontalStem = 160;
    specs.box[2] = 1200;
    specs.box[3] = 1420;

    // An H: stems 100-300 and 900-1100, a crossbar 620-780.
    TtGlyph h;
    h.points = {{100, 0, true},     {300, 0, true},     {300, 620, true},  {900, 620, true},
                {900, 0, true},     {1100, 0, true},    {1100, 1400, true}, {900, 1400, true},
                {900, 780, true},   {300, 780, true},   {300, 1400, true}, {100, 1400, true}};
    h.starts = {0};
    h.xStems = {{100, 300}, {900, 1100}};
    h.yStems = {{620, 780}};
    // A bar on the baseline, 160 thick, and a cap bar in the upper zone.
    TtGlyph bars;
    bars.points = {{0, 0, true}, {1000, 0, true}, {1000, 160, true}, {0, 160, true},
                   {0, 1260, true}, {1000, 1260, true}, {1000, 1420, true}, {0, 1420, true}};
    bars.starts = {0, 4};
    bars.yStems = {{0, 160}, {1260, 1420}};
    std::vector<TtGlyph> glyphs = {withBox(h, 0x41), withBox(bars, 0x42), withBox(notched(), 0x43)};
    Built built;
    ASSERT_EQ(Assemble(specs, 1, &glyphs, &built), kTtOk);
    std::vector<int> all;
    for (int t = 0; t < kTableCount; ++t)
        all.push_back(t);
    const Bytes file = Sfnt(built, all);

    ClassicFreeType freeType;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(freeType.library, file.data(), static_cast<FT_Long>(file.size()), 0, &face), 0);
    int moved = 0;
    for (FT_UInt glyph = 0; glyph < glyphs.size(); ++glyph)
        for (int size = 9; size <= 48; size += 3) {
            Hinted hinted;
            ASSERT_TRUE(loadHinted(face, glyph, size, &hinted)) << glyph << " at " << size;
            EXPECT_LE(largestMove(hinted, size), 64) << glyph << " at " << size;
            for (const auto& stem : glyphs[glyph].xStems)
                for (int32_t edge : {stem.first, stem.second})
                    for (size_t p : pointsOn(hinted, true, edge))
                        EXPECT_EQ(hinted.pixels[p].x % 64, 0) << glyph << " at " << size << " x " << edge;
            for (const auto& stem : glyphs[glyph].yStems)
                for (int32_t edge : {stem.first, stem.second})
                    for (size_t p : pointsOn(hinted, false, edge))
                        EXPECT_EQ(hinted.pixels[p].y % 64, 0) << glyph << " at " << size << " y " << edge;
            // A stem anchored in the baseline zone stays on the baseline.
            for (const auto& stem : glyphs[glyph].yStems)
                for (size_t p : stem.first == 0 ? pointsOn(hinted, false, 0) : std::vector<size_t>())
                    EXPECT_EQ(hinted.pixels[p].y, 0) << glyph << " at " << size;
            for (size_t p = 0; p < hinted.units.size(); ++p)
                moved += hinted.pixels[p].x != hinted.units[p].x * size * 64 / 2048;
        }
    EXPECT_GT(moved, 0) << "the instructions move points";
    FT_Done_Face(face);
}

} // namespace
} // namespace fonttest
