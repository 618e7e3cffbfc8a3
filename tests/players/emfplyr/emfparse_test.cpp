// The enhanced metafile player: objects and stock selections, hatches, pens, paths, transforms,
// mapping and the header's scale, on records recorded by the platform's enhanced metafile DC or
// made by hand.
#include "players/emfplyr/emfparse.h"

#include "platform/gdi/metafile.h"
#include "tests/players/pathcapture.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

class EmfPlayer {
public:
    explicit EmfPlayer(WorldRect destination = WorldRect{0, 1000, 1000, 0})
    {
        EmfParserInit(&m_state, &destination, 0);
        CaptureInto(m_state, m_drawn);
    }
    ~EmfPlayer() { EmfParserFree(&m_state); }

    // Plays what `draw` records on an enhanced metafile DC over `frame` (0.01 mm).
    void play(const std::function<void(HDC)>& draw, RECT frame = RECT{0, 0, 1000, 1000})
    {
        HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
        draw(dc);
        HENHMETAFILE mf = CloseEnhMetaFile(dc);
        EnumEnhMetaFile(
            nullptr, mf,
            [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) -> int {
                EmfParserDispatch(reinterpret_cast<const BYTE*>(r), r->nSize, reinterpret_cast<EmfParserState*>(data));
                return 1;
            },
            &m_state, nullptr);
        DeleteEnhMetaFile(mf);
    }

    // One hand-made record of 32-bit values (its size is put second).
    int record(uint32_t type, std::vector<uint32_t> values)
    {
        std::vector<uint32_t> r{type, uint32_t((values.size() + 2) * 4)};
        r.insert(r.end(), values.begin(), values.end());
        return EmfParserDispatch(reinterpret_cast<const BYTE*>(r.data()), r.size() * 4, &m_state);
    }

    EmfParserState& state() { return m_state; }
    const std::vector<DrawnPath>& drawn() const { return m_drawn; }

private:
    EmfParserState m_state;
    std::vector<DrawnPath> m_drawn;
};

constexpr uint32_t kStock = 0x80000000u;

// The bits of a 32-bit float, as the transform records store them.
uint32_t floatBits(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

TEST(EmfParse, ObjectsLiveAtTheHandleTheirRecordNames)
{
    EmfPlayer player;
    EXPECT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(1, 0, 0), 0}), kWmfGoOn);
    EXPECT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(2, 0, 0), 0}), kWmfGoOn);
    // A stock selection takes no handle: handle 1 is still the first brush after it.
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {kStock | BLACK_BRUSH}), kWmfGoOn);
    EXPECT_EQ(player.state().state.brush.colour, RGB(0, 0, 0));
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {1}), kWmfGoOn);
    EXPECT_EQ(player.state().state.brush.colour, RGB(1, 0, 0));
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {kStock | GRAY_BRUSH}), kWmfGoOn);
    EXPECT_EQ(player.state().state.brush.colour, RGB(1, 0, 0));
    // Handles that name nothing, or an object deleted, select nothing and stop nothing.
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {9}), kWmfGoOn);
    EXPECT_EQ(player.record(EMR_DELETEOBJECT, {2}), kWmfGoOn);
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {2}), kWmfGoOn);
    EXPECT_EQ(player.record(EMR_DELETEOBJECT, {40}), kWmfGoOn);
    EXPECT_EQ(player.state().state.brush.colour, RGB(1, 0, 0));
    // A handle given again holds the new object.
    EXPECT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(3, 0, 0), 0}), kWmfGoOn);
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {2}), kWmfGoOn);
    EXPECT_EQ(player.state().state.brush.colour, RGB(3, 0, 0));
}

// An 8 x 8 one-bit DIB whose pixels are all index 1, with black and blue entries.
std::vector<uint32_t> bluePattern()
{
    std::vector<uint32_t> dib = {40, 8, 8, 1 | 1u << 16, 0, 32, 0, 0, 0, 0, 0x000000, 0x0000FF}; // entries 0x00RRGGBB
    dib.insert(dib.end(), 8, 0xFFFFFFFF);
    return dib;
}

TEST(EmfParse, ExtendedPensDrawWithTheirCapsJoinsDashesAndBrushes)
{
    const uint32_t geometric = PS_GEOMETRIC;
    struct Case {
        const char* name;
        uint32_t style;
        int32_t width;
        uint32_t brushStyle;
        std::vector<uint32_t> dashes;
        bool pattern; // the blue pattern DIB follows the pen
        WORD flags, cap, join;
        LONG outlineWidth;
        std::vector<SHORT> outlineDashes;
        COLORREF colour;
    };
    const WORD solid = OutlineKindSolid | OutlineFollowsPenMatrix, dashed = OutlineKindDashed | OutlineFollowsPenMatrix;
    const Case cases[] = {
        {"RoundIsWhatNoneNamed", geometric | PS_SOLID, 10, BS_SOLID, {}, false, solid, 1, 1, 10, {}, RGB(9, 8, 7)},
        {"FlatAndMiter", geometric | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 10, BS_SOLID, {}, false, solid, 0, 0, 10,
         {}, RGB(9, 8, 7)},
        {"SquareAndBevel", geometric | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 10, BS_SOLID, {}, false, solid, 2, 2,
         10, {}, RGB(9, 8, 7)},
        {"DashedStyle", geometric | PS_DASH, 10, BS_SOLID, {}, false, dashed, 1, 1, 10, {5, 5}, RGB(9, 8, 7)},
        // The record's dashes are logical units; the outline's count in pen widths.
        {"UserDashes", geometric | PS_USERSTYLE | PS_ENDCAP_FLAT, 4, BS_SOLID, {12, 4, 4, 4}, false, dashed, 0, 1, 4,
         {3, 1, 1, 1}, RGB(9, 8, 7)},
        {"Alternate", PS_ALTERNATE, 1, BS_SOLID, {}, false, dashed, 1, 1, 3, {1, 1}, RGB(9, 8, 7)},
        // A cosmetic pen is one unit wide whatever its record says, so at least 3.
        {"CosmeticIsThin", PS_SOLID, 25, BS_SOLID, {}, false, solid, 1, 1, 3, {}, RGB(9, 8, 7)},
        {"HatchedBrushDrawsInItsColour", geometric | PS_SOLID, 6, BS_HATCHED, {}, false, solid, 1, 1, 6, {},
         RGB(9, 8, 7)},
        {"NullBrushDrawsNothing", geometric | PS_SOLID, 6, BS_NULL, {}, false, OutlineKindNone, 1, 1, 6, {},
         RGB(9, 8, 7)},
        {"PatternBrushDrawsInItsAverage", geometric | PS_SOLID, 6, BS_DIBPATTERNPT, {}, true, solid, 1, 1, 6, {},
         RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlayer player;
        const uint32_t dashesEnd = uint32_t(52 + c.dashes.size() * 4);
        const std::vector<uint32_t> dib = c.pattern ? bluePattern() : std::vector<uint32_t>{};
        const uint32_t dibHeader = c.pattern ? 48 : 0, dibBits = c.pattern ? 32 : 0;
        std::vector<uint32_t> values = {5, dashesEnd, dibHeader, dashesEnd + dibHeader, dibBits, c.style,
                                        uint32_t(c.width), c.brushStyle, RGB(9, 8, 7), 0, uint32_t(c.dashes.size())};
        values.insert(values.end(), c.dashes.begin(), c.dashes.end());
        values.insert(values.end(), dib.begin(), dib.end());
        ASSERT_EQ(player.record(EMR_EXTCREATEPEN, values), kWmfGoOn);
        ASSERT_EQ(player.record(EMR_SELECTOBJECT, {5}), kWmfGoOn);
        ASSERT_EQ(player.record(EMR_RECTANGLE, {0, 0, 10, 10}), kWmfGoOn);
        ASSERT_EQ(player.drawn().size(), 1u);
        const OutlineRecord& o = player.drawn()[0].outline;
        EXPECT_EQ(o.flags, c.flags);
        EXPECT_EQ(o.lineCap, c.cap);
        EXPECT_EQ(o.lineJoin, c.join);
        EXPECT_EQ(o.width, c.outlineWidth);
        EXPECT_EQ(std::vector<SHORT>(o.dashes, o.dashes + o.dashCount), c.outlineDashes);
        EXPECT_EQ(CapturedColour(o.color), c.colour);
    }
}

TEST(EmfParse, ADashCountPastItsRecordIsRefused)
{
    EmfPlayer player;
    EXPECT_EQ(player.record(EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, PS_GEOMETRIC | PS_USERSTYLE, 4, BS_SOLID, 0, 0, 3, 1}),
              kWmfRefused);
}

TEST(EmfParse, RecordsItDoesNotDrawArePassedOver)
{
    EmfPlayer player;
    const std::pair<uint32_t, std::vector<uint32_t>> records[] = {
        {250, {1, 2, 3}},                          // no record of the format at all
        {EMR_INTERSECTCLIPRECT, {0, 0, 5, 5}},     // clipping is not kept
        {98, {1}},                                 // colour management
        {EMR_RESTOREDC, {uint32_t(-3)}},           // a save that was never made
        {EMR_SELECTPALETTE, {7}},
    };
    for (const auto& r : records)
        EXPECT_EQ(player.record(r.first, r.second), kWmfGoOn) << r.first;
    EXPECT_EQ(player.record(EMR_RECTANGLE, {0, 0, 10, 10}), kWmfGoOn);
    EXPECT_EQ(player.drawn().size(), 1u);
}

TEST(EmfParse, BlockTransfersWithoutABitmapPaintAsTheirOperationSays)
{
    struct Case {
        const char* name;
        uint32_t rop;
        bool drawn;
        COLORREF colour;
    } cases[] = {
        {"PatternCopyPaintsTheBrush", PATCOPY, true, RGB(1, 2, 3)},
        {"WhitenessPaintsWhite", WHITENESS, true, RGB(255, 255, 255)},
        {"BlacknessPaintsBlack", BLACKNESS, true, RGB(0, 0, 0)},
        {"ASourceCopyWithoutSourcePaintsNothing", SRCCOPY, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlayer player;
        ASSERT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(1, 2, 3), 0}), kWmfGoOn);
        ASSERT_EQ(player.record(EMR_SELECTOBJECT, {1}), kWmfGoOn);
        std::vector<uint32_t> values = {0, 0, 9, 9, 2, 3, 4, 5, c.rop, 0, 0};
        values.resize(23, 0); // the source's transform, colour, usage and bitmap: none
        EXPECT_EQ(player.record(EMR_BITBLT, values), kWmfGoOn);
        ASSERT_EQ(player.drawn().size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        const DrawnPath& d = player.drawn()[0];
        EXPECT_EQ(d.outline.flags & OutlineKindMask, OutlineKindNone);
        EXPECT_EQ(CapturedColour(d.fill.color), c.colour);
        // (2, 3) to (6, 8) in logical units, the world's y up.
        EXPECT_EQ(d.points[1].x, 2);
        EXPECT_EQ(d.points[1].y, 1000 - 3);
        EXPECT_EQ(d.points[3].x, 6);
        EXPECT_EQ(d.points[3].y, 1000 - 8);
    }
}

TEST(EmfParse, APathIsKeptUntilItIsFilledOrStroked)
{
    EmfPlayer player;
    ASSERT_EQ(player.record(EMR_BEGINPATH, {}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_MOVETOEX, {0, 0}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_LINETO, {10, 0}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_LINETO, {10, 10}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_CLOSEFIGURE, {}), kWmfGoOn);
    // A curve from the current position, three points a piece.
    ASSERT_EQ(player.record(EMR_MOVETOEX, {20, 20}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_POLYBEZIERTO16, {0, 0, 0, 0, 3, 21 | 22u << 16, 23 | 24u << 16, 25 | 26u << 16}),
              kWmfGoOn);
    ASSERT_EQ(player.record(EMR_ENDPATH, {}), kWmfGoOn);
    EXPECT_TRUE(player.drawn().empty());
    ASSERT_EQ(player.record(EMR_STROKEANDFILLPATH, {0, 0, 0, 0}), kWmfGoOn);
    ASSERT_EQ(player.drawn().size(), 1u);
    const DrawnPath& d = player.drawn()[0];
    // Both figures are closed for the fill: the triangle as recorded, the curve as filled.
    EXPECT_EQ(d.types, (std::vector<BYTE>{0x0C, 0x44, 0x4C, 0x0C, 0xC0, 0xC0, 0x8C}));
    EXPECT_EQ(d.points[6].x, 25);
    EXPECT_EQ(d.points[6].y, 1000 - 26);
    EXPECT_EQ(d.fill.header.type, FillTypeUniform);
    EXPECT_EQ(d.outline.flags & OutlineKindMask, OutlineKindSolid);
    // The path is used up.
    EXPECT_EQ(player.record(EMR_FILLPATH, {0, 0, 0, 0}), kWmfGoOn);
    EXPECT_EQ(player.drawn().size(), 1u);
}

TEST(EmfParse, TheWorldTransformComesBeforeTheMapping)
{
    EmfPlayer player;
    ASSERT_EQ(player.record(EMR_RECTANGLE, {0, 0, 20, 10}), kWmfGoOn);
    // Twice as large, then moved by (5, 5) before it: the same rectangle from (5, 5) on.
    ASSERT_EQ(player.record(EMR_SAVEDC, {}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_SETWORLDTRANSFORM, {floatBits(2), 0, 0, floatBits(2), 0, 0}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_MODIFYWORLDTRANSFORM,
                            {floatBits(1), 0, 0, floatBits(1), floatBits(2.5f), floatBits(2.5f), MWT_LEFTMULTIPLY}),
              kWmfGoOn);
    ASSERT_EQ(player.record(EMR_RECTANGLE, {0, 0, 10, 5}), kWmfGoOn);
    // Restoring the save brings back the identity.
    ASSERT_EQ(player.record(EMR_RESTOREDC, {uint32_t(-1)}), kWmfGoOn);
    ASSERT_EQ(player.record(EMR_RECTANGLE, {0, 0, 20, 10}), kWmfGoOn);
    ASSERT_EQ(player.drawn().size(), 3u);
    std::vector<POINT> moved = player.drawn()[0].points;
    for (POINT& p : moved) {
        p.x += 5;
        p.y -= 5;
    }
    auto same = [](const std::vector<POINT>& a, const std::vector<POINT>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const POINT& p, const POINT& q) { return p.x == q.x && p.y == q.y; });
    };
    EXPECT_TRUE(same(player.drawn()[1].points, moved));
    EXPECT_TRUE(same(player.drawn()[2].points, player.drawn()[0].points));
}

TEST(EmfParse, RecordsOfTheStateAndMapping)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, std::vector<uint32_t>>> records;
        int lastResult;
        std::function<void(const EmfParserState&)> check;
    };
    const Case cases[] = {
        {"TextModeCopiesTheViewportIntoTheWindow",
         {{EMR_SETVIEWPORTEXTEX, {300, 200}}, {EMR_SETMAPMODE, {MM_TEXT}}},
         kWmfGoOn,
         [](const EmfParserState& s) {
             EXPECT_EQ(s.state.windowExt.cx, 300);
             EXPECT_EQ(s.state.windowExt.cy, 200);
         }},
        {"ScaleInIntegers", {{EMR_SCALEWINDOWEXTEX, {1, 3, 2, 1}}}, kWmfGoOn,
         [](const EmfParserState& s) {
             EXPECT_EQ(s.state.windowExt.cx, 333);
             EXPECT_EQ(s.state.windowExt.cy, 2000);
         }},
        {"ScaleByZeroKeepsTheExtent", {{EMR_SCALEVIEWPORTEXTEX, {5, 0, 5, 0}}}, kWmfGoOn,
         [](const EmfParserState& s) { EXPECT_EQ(s.state.viewportExt.cx, 1000); }},
        {"RestoreWithoutSaveIsPassedOver", {{EMR_RESTOREDC, {uint32_t(-1)}}}, kWmfGoOn, nullptr},
        {"SecondHeader", {{EMR_HEADER, {0, 0, 10, 10}}, {EMR_HEADER, {0, 0, 10, 10}}}, kWmfRefused, nullptr},
        {"ATransferCutShortIsRefused", {{EMR_BITBLT, {0, 0, 0, 0}}}, kWmfRefused, nullptr},
        {"PolygonCountPastTheRecord", {{EMR_POLYGON, {0, 0, 0, 0, 9, 1, 1}}}, kWmfRefused, nullptr},
        {"PolyPolygonCountsDisagree", {{EMR_POLYPOLYGON, {0, 0, 0, 0, 1, 3, 2, 0, 0, 1, 1, 2, 2}}}, kWmfRefused,
         nullptr},
    };
    for (const Case& c : cases) {
        EmfPlayer player;
        int result = kWmfGoOn;
        for (const auto& r : c.records)
            result = player.record(r.first, r.second);
        EXPECT_EQ(result, c.lastResult) << c.name;
        if (c.check) {
            SCOPED_TRACE(c.name);
            c.check(player.state());
        }
    }
}

TEST(EmfParse, HatchesLightenAndPensAreAtLeastThreeWide)
{
    EmfPlayer player;
    player.play([](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        SelectObject(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0)));
        SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(5, 6, 7)));
        Rectangle(dc, 0, 0, 10, 10);
    });
    ASSERT_EQ(player.drawn().size(), 1u);
    const DrawnPath& d = player.drawn()[0];
    // Black lightened by 86 of 100 parts toward white, in transparent mode too.
    EXPECT_EQ(d.fill.header.type, FillTypeUniform);
    EXPECT_EQ(CapturedColour(d.fill.color), RGB(35, 35, 35));
    EXPECT_EQ(d.outline.width, 3);
    EXPECT_EQ(d.outline.flags, OutlineKindSolid | OutlineFollowsPenMatrix);
    EXPECT_EQ(CapturedColour(d.outline.color), RGB(5, 6, 7));
}

TEST(EmfParse, TheHeadersBoundsScaleOntoTheDestination)
{
    // DrawnPath bounds 0..99 pixels, played onto 2000 x 1000 world units: 20 and 10 a pixel.
    EmfPlayer player(WorldRect{0, 1000, 2000, 0});
    player.play([](HDC dc) {
        Rectangle(dc, 0, 0, 100, 100);
        Rectangle(dc, 50, 50, 60, 60);
    });
    ASSERT_EQ(player.drawn().size(), 2u);
    const std::vector<POINT>& second = player.drawn()[1].points;
    EXPECT_EQ(second[1].x, 1000); // (left, top) = (50, 50)
    EXPECT_EQ(second[1].y, 1000 - 500);
}

TEST(EmfParse, APictureLandsOnItsDestinationWhereverItLies)
{
    // The same picture (bounds 0..99 pixels) onto destinations 2000 x 1000 world units at the
    // origin and away from it; the records' own viewport origin counts from the destination.
    struct Case {
        const char* name;
        WorldRect destination;
        POINT viewportOrigin;
    } cases[] = {
        {"AtTheOrigin", WorldRect{0, 1000, 2000, 0}, {0, 0}},
        {"AwayFromTheOrigin", WorldRect{300, 1700, 2300, 700}, {0, 0}},
        {"BelowAndLeftOfTheOrigin", WorldRect{-5000, -3000, -3000, -4000}, {0, 0}},
        {"WithAViewportOrigin", WorldRect{300, 1700, 2300, 700}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlayer player(c.destination);
        player.play([&c](HDC dc) {
            SetViewportOrgEx(dc, c.viewportOrigin.x, c.viewportOrigin.y, nullptr);
            Rectangle(dc, -c.viewportOrigin.x, -c.viewportOrigin.y, 100 - c.viewportOrigin.x, 100 - c.viewportOrigin.y);
            Rectangle(dc, 50 - c.viewportOrigin.x, 50 - c.viewportOrigin.y, 60 - c.viewportOrigin.x, 60 - c.viewportOrigin.y);
        });
        ASSERT_EQ(player.drawn().size(), 2u);
        const std::vector<POINT>& first = player.drawn()[0].points;
        const std::vector<POINT>& second = player.drawn()[1].points;
        // The picture's top left corner is the destination's; (50, 50) lies 20 and 10 a pixel in.
        EXPECT_EQ(first[1].x, c.destination.left);
        EXPECT_EQ(first[1].y, c.destination.top);
        EXPECT_EQ(second[1].x, c.destination.left + 1000);
        EXPECT_EQ(second[1].y, c.destination.top - 500);
    }
}

TEST(EmfParse, ShapesOfBoxesSpanningTheWholeRangeStayInIt)
{
    // Boxes from one end of the 32-bit range to the other: their sizes do not fit in 32 bits,
    // and every point drawn is held to the range (the sanitizers catch an overflow).
    const uint32_t lo = uint32_t(INT32_MIN), hi = uint32_t(INT32_MAX);
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint32_t> values;
    } cases[] = {
        {"Ellipse", EMR_ELLIPSE, {lo, lo, hi, hi}},
        {"Arc", EMR_ARC, {lo, hi, hi, lo, 5, 0, 0, 5}},
        {"Pie", EMR_PIE, {hi, hi, lo, lo, 0, 5, 5, 0}},
        {"RoundRect", EMR_ROUNDRECT, {lo, lo, hi, hi, lo, hi}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlayer player;
        EXPECT_EQ(player.record(c.type, c.values), 0);
        ASSERT_EQ(player.drawn().size(), 1u);
        EXPECT_GT(player.drawn()[0].points.size(), 4u);
    }
}

TEST(EmfParse, APolyPolygonOfTwoTrianglesIsTwoClosedFigures)
{
    EmfPlayer player;
    player.play([](HDC dc) {
        POINT points[] = {{0, 0}, {10, 0}, {0, 10}, {20, 20}, {30, 20}, {20, 30}};
        INT counts[] = {3, 3};
        PolyPolygon(dc, points, counts, 2);
    });
    ASSERT_EQ(player.drawn().size(), 1u);
    EXPECT_EQ(player.drawn()[0].types, (std::vector<BYTE>{0x0C, 0x44, 0x4C, 0x0C, 0x44, 0x4C}));
}

// Two open figures of a poly-polyline: drawn with the pen, not filled.
TEST(EmfParse, APolyPolylineIsOpenFiguresWithoutAFill)
{
    EmfPlayer player;
    // Two figures of 3 and 2 points, 16-bit.
    ASSERT_EQ(player.record(EMR_POLYPOLYLINE16, {0, 0, 0, 0, 2, 5, 3, 2, 0, 10, 10 | 10u << 16, 20 | 20u << 16,
                                                  30 | 20u << 16}),
              kWmfGoOn);
    ASSERT_EQ(player.drawn().size(), 1u);
    const DrawnPath& d = player.drawn()[0];
    EXPECT_EQ(d.types, (std::vector<BYTE>{0x04, 0x44, 0x44, 0x04, 0x44}));
    EXPECT_EQ(d.fill.header.type, FillTypeNone);
    EXPECT_EQ(d.points[4].x, 30);
    EXPECT_EQ(d.points[4].y, 1000 - 20);
    // Figure counts that do not add up to the point count are refused.
    EXPECT_EQ(player.record(EMR_POLYPOLYLINE, {0, 0, 0, 0, 2, 4, 3, 2, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4}), kWmfRefused);
}

// Points of a poly-draw record as 16-bit pairs, then their kind bytes packed four to a value.
std::vector<uint32_t> polyDraw16(std::vector<POINT> points, std::vector<BYTE> kinds)
{
    std::vector<uint32_t> v{0, 0, 0, 0, uint32_t(points.size())};
    for (POINT p : points)
        v.push_back(uint32_t(uint16_t(p.x)) | uint32_t(uint16_t(p.y)) << 16);
    kinds.resize((kinds.size() + 3) / 4 * 4, 0);
    for (size_t i = 0; i < kinds.size(); i += 4)
        v.push_back(kinds[i] | kinds[i + 1] << 8 | kinds[i + 2] << 16 | uint32_t(kinds[i + 3]) << 24);
    return v;
}

TEST(EmfParse, APolyDrawMovesDrawsLinesAndCurvesAndClosesFigures)
{
    struct Case {
        const char* name;
        std::vector<POINT> points;
        std::vector<BYTE> kinds;
        std::vector<BYTE> types; // the nodes drawn
    } cases[] = {
        {"a square closed at its last line", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {6, 2, 2, 3},
         {0x0C, 0x44, 0x44, 0x4C}},
        {"a line from the current position", {{10, 0}}, {2}, {0x04, 0x44}},
        {"a curve of three points closed at its end", {{0, 0}, {5, 0}, {10, 5}, {10, 10}}, {6, 4, 4, 5},
         {0x0C, 0xC0, 0xC0, 0x8C}},
        {"two figures", {{0, 0}, {10, 0}, {20, 20}, {30, 20}}, {6, 2, 6, 2}, {0x04, 0x44, 0x04, 0x44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlayer player;
        ASSERT_EQ(player.record(EMR_MOVETOEX, {7, 8}), kWmfGoOn);
        ASSERT_EQ(player.record(EMR_POLYDRAW16, polyDraw16(c.points, c.kinds)), kWmfGoOn);
        ASSERT_EQ(player.drawn().size(), 1u);
        const DrawnPath& d = player.drawn()[0];
        EXPECT_EQ(d.types, c.types);
        EXPECT_EQ(d.fill.header.type, FillTypeNone);
        if (c.kinds[0] != PT_MOVETO) {
            EXPECT_EQ(d.points[0].x, 7);
            EXPECT_EQ(d.points[0].y, 1000 - 8);
        }
        // The last point is the current position a line goes on from.
        ASSERT_EQ(player.record(EMR_LINETO, {50, 50}), kWmfGoOn);
        ASSERT_EQ(player.drawn().size(), 2u);
        EXPECT_EQ(player.drawn()[1].points[0].x, c.points.back().x);
        EXPECT_EQ(player.drawn()[1].points[0].y, 1000 - c.points.back().y);
    }
}

TEST(EmfParse, DamagedPolyDrawsAreRefused)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> values;
    } cases[] = {
        {"a curve of two points", polyDraw16({{0, 0}, {5, 0}, {10, 5}}, {6, 4, 4})},
        {"a kind it does not know", polyDraw16({{0, 0}, {5, 0}}, {6, 8})},
        {"kinds past the record", {0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlayer player;
        EXPECT_EQ(player.record(EMR_POLYDRAW16, c.values), kWmfRefused);
        EXPECT_TRUE(player.drawn().empty());
    }
}

// A region's header (size 32, kind 1, count, buffer size, bounds) and its rectangles.
std::vector<uint32_t> region(const std::vector<RECT>& rects)
{
    std::vector<uint32_t> v{32, 1, uint32_t(rects.size()), uint32_t(rects.size() * 16), 0, 0, 0, 0};
    for (const RECT& r : rects)
        v.insert(v.end(), {uint32_t(r.left), uint32_t(r.top), uint32_t(r.right), uint32_t(r.bottom)});
    return v;
}

TEST(EmfParse, RegionsFillTheirRectanglesWithoutAnOutline)
{
    const std::vector<RECT> rects = {{0, 0, 10, 5}, {20, 5, 30, 15}};
    const std::vector<uint32_t> data = region(rects);
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint32_t> head; // after the bounds
        COLORREF colour;
    } cases[] = {
        {"FillRgn with its own brush", EMR_FILLRGN, {uint32_t(data.size() * 4), 1}, RGB(255, 0, 0)},
        {"FillRgn with a stock brush", EMR_FILLRGN, {uint32_t(data.size() * 4), kStock | BLACK_BRUSH}, RGB(0, 0, 0)},
        {"PaintRgn with the current brush", EMR_PAINTRGN, {uint32_t(data.size() * 4)}, RGB(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlayer player;
        ASSERT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(255, 0, 0), 0}), kWmfGoOn);
        ASSERT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(0, 0, 255), 0}), kWmfGoOn);
        ASSERT_EQ(player.record(EMR_SELECTOBJECT, {2}), kWmfGoOn);
        std::vector<uint32_t> values{0, 0, 30, 15};
        values.insert(values.end(), c.head.begin(), c.head.end());
        values.insert(values.end(), data.begin(), data.end());
        ASSERT_EQ(player.record(c.type, values), kWmfGoOn);
        ASSERT_EQ(player.drawn().size(), 1u);
        const DrawnPath& d = player.drawn()[0];
        EXPECT_EQ(CapturedColour(d.fill.color), c.colour);
        EXPECT_EQ(d.outline.flags & OutlineKindMask, OutlineKindNone);
        ASSERT_EQ(d.points.size(), 10u);
        EXPECT_EQ(d.types[0], 0x0C);
        EXPECT_EQ(d.types[4], 0x4C);
        EXPECT_EQ(d.types[5], 0x0C);
        // The second rectangle from (20, 5) to (30, 15), the world's y up.
        EXPECT_EQ(d.points[6].x, 20);
        EXPECT_EQ(d.points[6].y, 1000 - 5);
        EXPECT_EQ(d.points[8].x, 30);
        EXPECT_EQ(d.points[8].y, 1000 - 15);
        // The brush selected before is still the one shapes fill with.
        ASSERT_EQ(player.record(EMR_RECTANGLE, {0, 0, 5, 5}), kWmfGoOn);
        EXPECT_EQ(CapturedColour(player.drawn().back().fill.color), RGB(0, 0, 255));
    }
    // Rectangles past the record and a header shorter than its fields are refused.
    EmfPlayer player;
    std::vector<uint32_t> cut{0, 0, 30, 15, uint32_t(data.size() * 4)};
    cut.insert(cut.end(), data.begin(), data.end() - 4);
    EXPECT_EQ(player.record(EMR_PAINTRGN, cut), kWmfRefused);
    std::vector<uint32_t> shortHeader{0, 0, 30, 15, uint32_t(data.size() * 4)};
    shortHeader.insert(shortHeader.end(), data.begin(), data.end());
    shortHeader[5] = 16;
    EXPECT_EQ(player.record(EMR_PAINTRGN, shortHeader), kWmfRefused);
    EXPECT_TRUE(player.drawn().empty());
}

struct PlacedBitmap {
    LONG width = 0, minusHeight = 0;
    WorldRect part{};
    AffineMatrix matrix{};
};

int capturePlacement(WUdxHead* pipeline, UdxImage*, LONG width, LONG minusHeight, const WorldRect*, const WorldRect* part,
                  const AffineMatrix* matrix, const FillRecord*, const OutlineRecord*, int)
{
    auto* drawn = reinterpret_cast<std::vector<PlacedBitmap>*>(pipeline);
    drawn->push_back(PlacedBitmap{width, minusHeight, *part, *matrix});
    return 0;
}

// SetDIBitsToDevice draws its band of rows at its own size: the same as StretchDIBits of the
// same rows onto a destination of the source's size.
TEST(EmfParse, SetDibitsToDeviceDrawsItsBandAtItsOwnSize)
{
    UdxTestLibrary library;
    // A 24-bit bitmap 2 wide and 4 high whose record holds rows 1 and 2 (from the bottom).
    auto header = [](int32_t height) {
        return std::vector<uint32_t>{40, 2, uint32_t(height), 1 | 24u << 16, 0, 0, 0, 0, 0, 0};
    };
    const std::vector<uint32_t> rows(4, 0x00FF00FFu); // two rows of 8 bytes
    auto play = [&](uint32_t type, std::vector<uint32_t> fixed, int32_t height) {
        std::vector<PlacedBitmap> bitmaps;
        WorldRect destination{0, 1000, 1000, 0};
        EmfParserState state;
        EmfParserInit(&state, &destination, 0);
        state.pipeline = reinterpret_cast<WUdxHead*>(&bitmaps);
        state.output.drawBitmap = capturePlacement;
        std::vector<uint32_t> r{type, 0};
        r.insert(r.end(), fixed.begin(), fixed.end());
        const std::vector<uint32_t> h = header(height);
        r.insert(r.end(), h.begin(), h.end());
        r.insert(r.end(), rows.begin(), rows.end());
        r[1] = uint32_t(r.size() * 4);
        EXPECT_EQ(EmfParserDispatch(reinterpret_cast<const BYTE*>(r.data()), r.size() * 4, &state), kWmfGoOn);
        EmfParserFree(&state);
        return bitmaps;
    };
    // Destination (10, 20); source corner (0, 1) and size 2 x 2; header at 76, bits after it;
    // usage 0, first scan line 1, two scan lines.
    const std::vector<PlacedBitmap> set =
        play(EMR_SETDIBITSTODEVICE, {0, 0, 0, 0, 10, 20, 0, 1, 2, 2, 76, 40, 116, 16, 0, 1, 2}, 4);
    // The same rows as a bitmap of two rows, stretched from (0, 0) at 2 x 2 onto 2 x 2.
    const std::vector<PlacedBitmap> stretched =
        play(EMR_STRETCHDIBITS, {0, 0, 0, 0, 10, 20, 0, 0, 2, 2, 80, 40, 120, 16, 0, SRCCOPY, 2, 2}, 2);
    ASSERT_EQ(set.size(), 1u);
    ASSERT_EQ(stretched.size(), 1u);
    EXPECT_EQ(set[0].width, stretched[0].width);
    EXPECT_EQ(set[0].minusHeight, stretched[0].minusHeight);
    EXPECT_EQ(std::memcmp(&set[0].part, &stretched[0].part, sizeof(WorldRect)), 0);
    EXPECT_EQ(std::memcmp(&set[0].matrix, &stretched[0].matrix, sizeof(AffineMatrix)), 0);
}

} // namespace
