// Text as glyph outline paths, and small text drawn as greeked bars: one bar a word, across the
// middle third of the size.
#include "fills/fillrecords.h"
#include "udx/udxstage.h"
#include "udx/udxutils/udxtext.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// A stage that keeps the paths drawn through it and shows only what lies right of `shownFrom`.
class PathRecorder : public WUdxStage {
public:
    PathRecorder() : WUdxStage(nullptr, nullptr) {}
    UdxResult DrawPath(const UdxAttributePair*, int count, const POINT* points, const BYTE* nodeTypes,
                       const WorldRect*, WorldRect*) override
    {
        paths.emplace_back(points, points + count);
        types.emplace_back(nodeTypes, nodeTypes + count);
        return UdxOk;
    }
    int IsRectVisible(const POINT*, const POINT* b) override { return b->x >= shownFrom ? 1 : 0; }
    std::vector<std::vector<POINT>> paths;
    std::vector<std::vector<BYTE>> types;
    LONG shownFrom = INT32_MIN;
};

// Glyphs become paths, each marked on its first node; glyphs whose box the stage does not show
// are left out, and a run wholly outside draws nothing and succeeds.
TEST(UdxGlyphPathsTest, GlyphsOutsideTheClipAreLeftOutAndEachGlyphIsMarked)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    FontNumber font = 0;
    uint32_t style = 0;
    ASSERT_TRUE(FMGetDefaultFont(&font, &style));
    constexpr LONG kSize = 24000;
    AffineMatrix identity;
    MatSetIdentity(&identity);
    const FontHandle handle = FMOpenFont(nullptr, font, style, kSize, &identity, 0, 0);
    ASSERT_NE(handle, 0);
    const WORD codes[] = {'H', 'I', 'L'};
    const POINT positions[] = {{0, 0}, {100000, 0}, {200000, 0}};
    struct Case {
        const char* name;
        LONG shownFrom; // boxes reach two sizes right of their glyph's position
        size_t drawn;
    } cases[] = {
        {"all shown", INT32_MIN, 3},
        {"the first left out", 2 * kSize + 1, 2},
        {"all outside", 200000 + 2 * kSize + 1, 0},
    };
    for (const Case& c : cases) {
        PathRecorder recorder;
        recorder.shownFrom = c.shownFrom;
        EXPECT_EQ(UdxDrawGlyphsAsPaths(&recorder, handle, 3, codes, positions, nullptr, 0, nullptr, nullptr, nullptr),
                  UdxOk)
            << c.name;
        ASSERT_EQ(recorder.paths.size(), c.drawn) << c.name;
        for (const std::vector<BYTE>& glyph : recorder.types) {
            ASSERT_GT(glyph.size(), 1u) << c.name;
            EXPECT_TRUE(glyph[0] & UdxNodeGroup) << c.name;
            for (size_t n = 1; n < glyph.size(); ++n)
                EXPECT_FALSE(glyph[n] & UdxNodeGroup) << c.name << " node " << n;
        }
    }
    FMCloseFont(handle);
}

TEST(UdxGreekedTextTest, OneBarAWord)
{
    constexpr LONG kSize = 300; // without a font every character is half the size wide: 150
    struct Case {
        const char* name;
        std::vector<POINT> positions;
        // Each bar's left, right and baseline.
        std::vector<std::vector<LONG>> bars;
    };
    const Case cases[] = {
        {"a word of three characters", {{0, 0}, {150, 0}, {300, 0}}, {{0, 450, 0}}},
        {"a gap of the size joins", {{0, 0}, {150, 0}, {600, 0}}, {{0, 750, 0}}},
        {"a wider gap starts a word", {{0, 0}, {150, 0}, {601, 0}}, {{0, 300, 0}, {601, 751, 0}}},
        {"another baseline starts a word", {{0, 0}, {150, 0}, {300, -400}}, {{0, 300, 0}, {300, 450, -400}}},
        {"a step back starts a word", {{500, 0}, {650, 0}, {0, 0}}, {{500, 800, 0}, {0, 150, 0}}},
    };
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    for (const Case& c : cases) {
        PathRecorder recorder;
        std::vector<WORD> codes(c.positions.size(), 'a');
        ASSERT_EQ(UdxDrawGreekedText(&recorder, 0, kSize, static_cast<int>(codes.size()), codes.data(),
                                     c.positions.data(), nullptr, 0, &pair),
                  UdxOk)
            << c.name;
        ASSERT_EQ(recorder.paths.size(), c.bars.size()) << c.name;
        for (size_t b = 0; b < c.bars.size(); ++b) {
            const std::vector<POINT>& bar = recorder.paths[b];
            ASSERT_EQ(bar.size(), 5u) << c.name;
            const LONG left = c.bars[b][0], right = c.bars[b][1], baseline = c.bars[b][2];
            EXPECT_EQ(bar[0].x, left) << c.name;
            EXPECT_EQ(bar[2].x, right) << c.name;
            EXPECT_EQ(bar[0].y, baseline + kSize / 3) << c.name;
            EXPECT_EQ(bar[1].y, baseline + 2 * kSize / 3) << c.name;
        }
    }
}

// A stage that takes polygons: records which way each bar came and in which colour.
class PolygonRecorder : public PathRecorder {
public:
    UdxResult FillPolygon(const POINT*, int count, const ColorValue* colour) override
    {
        drawn.push_back({"fill", count, *colour});
        return UdxOk;
    }
    UdxResult StrokePolyline(const POINT*, int count, const ColorValue* colour) override
    {
        drawn.push_back({"stroke", count, *colour});
        return UdxOk;
    }
    struct Bar {
        std::string how;
        int count;
        ColorValue colour;
    };
    std::vector<Bar> drawn;
};

// Bars are filled in a uniform fill's colour and in black for any other fill; text with only an
// outline has its bars stroked in the outline's colour; text with neither draws nothing.
TEST(UdxGreekedTextTest, BarsAreFilledOrStrokedInTheTextsColour)
{
    const ColorValue red = {ClrModelCMYK, ClrPaletteUser, 0, {0, 100, 100, 0}};
    const ColorValue green = {ClrModelCMYK, ClrPaletteUser, 0, {100, 0, 100, 0}};
    const ColorValue black = {ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}};
    FillUniform uniform = {};
    uniform.header.type = FillTypeUniform;
    uniform.color = red;
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.stopCount = 2;
    fountain.stops[0].color = red;
    fountain.stops[1].color = green;
    FillRecord none = {};
    none.type = FillTypeNone;
    OutlineRecord outline;
    OutlineRecordInitDefault(&outline, TRUE);
    outline.color = green;
    struct Case {
        const char* name;
        UdxAttributePair pair;
        const char* how; // null: nothing drawn
        ColorValue colour;
    } cases[] = {
        {"uniform fill", {&uniform.header, &outline, nullptr, 0, nullptr}, "fill", red},
        {"fountain fill", {&fountain.header, nullptr, nullptr, 0, nullptr}, "fill", black},
        {"outline only", {nullptr, &outline, nullptr, 0, nullptr}, "stroke", green},
        {"no fill and an outline", {&none, &outline, nullptr, 0, nullptr}, "stroke", green},
        {"neither", {nullptr, nullptr, nullptr, 0, nullptr}, nullptr, black},
    };
    const WORD codes[2] = {'a', 'a'};
    const POINT positions[2] = {{0, 0}, {150, 0}};
    for (const Case& c : cases) {
        PolygonRecorder recorder;
        EXPECT_EQ(UdxDrawGreekedText(&recorder, 0, 300, 2, codes, positions, nullptr, 0, &c.pair), UdxOk) << c.name;
        EXPECT_TRUE(recorder.paths.empty()) << c.name;
        if (!c.how) {
            EXPECT_TRUE(recorder.drawn.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(recorder.drawn.size(), 1u) << c.name;
        EXPECT_EQ(recorder.drawn[0].how, c.how) << c.name;
        EXPECT_EQ(recorder.drawn[0].count, 5) << c.name;
        EXPECT_TRUE(ClrEqual(&recorder.drawn[0].colour, &c.colour)) << c.name;
    }
}

} // namespace

// A path of glyph outlines is cut glyph by glyph at the marks: the marked nodes that start a
// glyph, then the unmarked nodes up to the next mark.
TEST(UdxGlyphRunLength, AGlyphRunsFromItsMarkedNodesToTheNextMark)
{
    const BYTE g = UdxNodeMove | UdxNodeGroup, m = UdxNodeMove, l = UdxNodeLine;
    struct Case {
        const char* name;
        std::vector<BYTE> types;
        int length;
    } cases[] = {
        {"two glyphs", {g, l, l, g, l}, 3},
        {"a glyph of two subpaths", {g, l, m, l, g, l}, 4},
        {"the last glyph", {g, l, l}, 3},
        {"unmarked path", {m, l, l, l}, 4},
        {"marks in a row", {g, g, l, g}, 3},
        {"empty", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UdxGlyphRunLength(c.types.data(), static_cast<int>(c.types.size())), c.length) << c.name;
}
