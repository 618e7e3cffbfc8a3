// The Windows metafile player: records recorded by the platform's metafile DC or made by hand
// turn into the paths, fills and outlines the output procedure receives.
#include "players/wmfplyr/wmfparse.h"
#include "players/wmfplyr/wmfshapes.h"

#include "platform/gdi/metafile.h"
#include "tests/players/pathcapture.h"
#include "tests/support/points.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// A player over the destination (0, 1000) - (1000, 0): logical units are world units with
// y turned over about 500.
class WmfPlayer {
public:
    explicit WmfPlayer(WorldRect destination = WorldRect{0, 1000, 1000, 0}, int32_t flags = 0)
    {
        WmfParserInit(&m_state, &destination, flags);
        CaptureInto(m_state, m_drawn);
    }
    ~WmfPlayer() { WmfParserFree(&m_state); }

    // Plays what `draw` records on a metafile DC; the results of every record.
    std::vector<int> play(const std::function<void(HDC)>& draw)
    {
        HDC dc = CreateMetaFile(nullptr);
        draw(dc);
        HMETAFILE mf = CloseMetaFile(dc);
        struct Run {
            WmfParserState* state;
            std::vector<int> results;
        } run{&m_state, {}};
        EnumMetaFile(
            nullptr, mf,
            [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM data) -> int {
                Run& run = *reinterpret_cast<Run*>(data);
                run.results.push_back(
                    WmfParserDispatch(reinterpret_cast<const BYTE*>(r), size_t(r->rdSize) * 2, run.state));
                return 1;
            },
            reinterpret_cast<LPARAM>(&run));
        DeleteMetaFile(mf);
        return run.results;
    }

    // Plays one hand-made record of 16-bit words (its size is put first).
    int record(std::vector<uint16_t> words)
    {
        std::vector<uint16_t> r{uint16_t(words.size() + 2), 0};
        r.insert(r.end(), words.begin(), words.end());
        return WmfParserDispatch(reinterpret_cast<const BYTE*>(r.data()), r.size() * 2, &m_state);
    }

    WmfParserState& state() { return m_state; }
    const std::vector<DrawnPath>& drawn() const { return m_drawn; }

private:
    WmfParserState m_state;
    std::vector<DrawnPath> m_drawn;
};

TEST(WmfParse, RectangleIsAClosedPathTurnedIntoTheDestination)
{
    WmfPlayer player;
    player.play([](HDC dc) {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        SelectObject(dc, red);
        Rectangle(dc, 10, 20, 30, 40);
    });
    ASSERT_EQ(player.drawn().size(), 1u);
    const DrawnPath& d = player.drawn()[0];
    EXPECT_TRUE(SamePoints(d.points, {{10, 960}, {10, 980}, {30, 980}, {30, 960}, {10, 960}}));
    EXPECT_EQ(d.types, (std::vector<BYTE>{0x0C, 0x44, 0x44, 0x44, 0x4C}));
    EXPECT_EQ(d.fill.header.type, FillTypeUniform);
    EXPECT_EQ(CapturedColour(d.fill.color), RGB(255, 0, 0));
    EXPECT_EQ(d.fill.color.model, ClrModelRGB);
    // The player's own starting pen: solid, one unit wide.
    EXPECT_EQ(d.outline.flags, OutlineKindSolid | OutlineFollowsPenMatrix);
    EXPECT_EQ(d.outline.width, 1);
    EXPECT_EQ(d.outline.stretch, 100);
}

TEST(WmfParse, AViewportOriginCountsFromTheDestination)
{
    // A destination away from the origin: a picture that sets its viewport origin still lands on
    // it, the origin moving it from the destination's top left corner.
    for (POINT origin : {POINT{0, 0}, POINT{5, 7}}) {
        WmfPlayer player(WorldRect{300, 1700, 1300, 700});
        player.play([origin](HDC dc) {
            SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
            Rectangle(dc, 10, 20, 30, 40);
        });
        ASSERT_EQ(player.drawn().size(), 1u);
        EXPECT_TRUE(SamePoints(player.drawn()[0].points,
                               {{310 + origin.x, 1660 - origin.y},
                                {310 + origin.x, 1680 - origin.y},
                                {330 + origin.x, 1680 - origin.y},
                                {330 + origin.x, 1660 - origin.y},
                                {310 + origin.x, 1660 - origin.y}}))
            << origin.x;
    }
}

TEST(WmfParse, PenStylesBecomeOutlines)
{
    struct Case {
        int style, width;
        WORD flags;
        std::vector<SHORT> dashes;
    };
    const Case cases[] = {
        {PS_SOLID, 3, OutlineKindSolid | OutlineFollowsPenMatrix, {}},
        {PS_DASH, 1, OutlineKindDashed | OutlineFollowsPenMatrix, {5, 5}},
        {PS_DOT, 1, OutlineKindDashed | OutlineFollowsPenMatrix, {1, 5}},
        {PS_DASHDOT, 1, OutlineKindDashed | OutlineFollowsPenMatrix, {1, 5, 4, 5}},
        {PS_DASHDOTDOT, 1, OutlineKindDashed | OutlineFollowsPenMatrix, {1, 5, 1, 5, 4, 5}},
        {PS_NULL, 1, OutlineKindNone, {}},
        {PS_INSIDEFRAME, 0, OutlineKindSolid, {}},
    };
    for (const Case& c : cases) {
        WmfPlayer player;
        player.play([&](HDC dc) {
            SelectObject(dc, CreatePen(c.style, c.width, RGB(1, 2, 3)));
            LineTo(dc, 5, 5);
        });
        ASSERT_EQ(player.drawn().size(), 1u) << c.style;
        const OutlineRecord& o = player.drawn()[0].outline;
        EXPECT_EQ(o.flags, c.flags) << c.style;
        EXPECT_EQ(std::vector<SHORT>(o.dashes, o.dashes + o.dashCount), c.dashes) << c.style;
        EXPECT_EQ(o.width, std::max(c.width, 1)) << c.style;
        EXPECT_EQ(CapturedColour(o.color), RGB(1, 2, 3)) << c.style;
    }
}

TEST(WmfParse, HatchedBrushesFillOnlyInOpaqueMode)
{
    struct Case {
        int bkMode;
        WORD type;
        COLORREF colour;
    };
    // White background darkened 24 percent toward black for the diagonal cross.
    const Case cases[] = {{TRANSPARENT, FillTypeNone, 0}, {OPAQUE, FillTypeUniform, RGB(194, 194, 194)}};
    for (const Case& c : cases) {
        WmfPlayer player;
        player.play([&](HDC dc) {
            SetBkMode(dc, c.bkMode);
            SelectObject(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0)));
            Rectangle(dc, 0, 0, 10, 10);
        });
        ASSERT_EQ(player.drawn().size(), 1u);
        EXPECT_EQ(player.drawn()[0].fill.header.type, c.type) << c.bkMode;
        if (c.type == FillTypeUniform) {
            EXPECT_EQ(CapturedColour(player.drawn()[0].fill.color), c.colour);
        }
    }
}

TEST(WmfParse, ADeletedObjectsSlotTakesTheNextObject)
{
    WmfPlayer player;
    player.play([](HDC dc) {
        HBRUSH a = CreateSolidBrush(RGB(1, 0, 0));
        HBRUSH b = CreateSolidBrush(RGB(2, 0, 0));
        SelectObject(dc, a);
        SelectObject(dc, b);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        DeleteObject(a);
        SelectObject(dc, CreateSolidBrush(RGB(3, 0, 0)));
    });
    const std::vector<WmfObject>& objects = player.state().objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].kind, kWmfObjectBrush);
    EXPECT_EQ(player.state().brushes[size_t(objects[0].index)].colour, RGB(3, 0, 0));
    EXPECT_EQ(player.state().state.brush.colour, RGB(3, 0, 0));
}

// `bytes` repeated `times` times.
std::vector<BYTE> repeated(std::vector<BYTE> bytes, size_t times)
{
    std::vector<BYTE> out;
    for (size_t i = 0; i < times; ++i)
        out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// An old pattern brush record of a device bitmap: its description (type 0, width, height,
// bytes a row, planes in the low byte and bits a pixel in the high byte, a pointer), 18 unused
// bytes, then the rows, top row first.
std::vector<uint16_t> devicePattern(uint16_t width, uint16_t height, uint16_t rowBytes, uint16_t planesBits,
                                    std::vector<BYTE> rows)
{
    std::vector<uint16_t> r{META_CREATEPATTERNBRUSH, 0, width, height, rowBytes, planesBits, 0, 0};
    r.resize(r.size() + 9, 0);
    rows.resize((rows.size() + 1) / 2 * 2, 0);
    for (size_t i = 0; i < rows.size(); i += 2)
        r.push_back(uint16_t(rows[i] | rows[i + 1] << 8));
    return r;
}

TEST(WmfParse, RecordsOfTheStateAndObjectTable)
{
    struct Case {
        const char* name;
        std::vector<std::vector<uint16_t>> records;
        int lastResult;
        std::function<void(const WmfParserState&)> check;
    };
    const Case cases[] = {
        {"RestoreTheSecondOfThreeSaves",
         {{META_SETBKMODE, 1}, {META_SAVEDC}, {META_SETBKMODE, 2}, {META_SAVEDC}, {META_SETROP2, 7}, {META_SAVEDC},
          {META_RESTOREDC, 2}},
         kWmfGoOn,
         [](const WmfParserState& s) {
             EXPECT_EQ(s.saved.size(), 1u);
             EXPECT_EQ(s.state.bkMode, 2);
             EXPECT_EQ(s.state.rop2, 13);
         }},
        {"RestoreRelativeTwoRefused", {{META_SAVEDC}, {META_SAVEDC}, {META_RESTOREDC, 0xFFFE}}, kWmfRefused, nullptr},
        {"RestoreOnAnEmptyStackRefused", {{META_RESTOREDC, 0xFFFF}}, kWmfRefused, nullptr},
        {"SelectPastTheTable", {{META_SELECTOBJECT, 0}}, kWmfRefused, nullptr},
        {"DeletePastTheTable", {{META_DELETEOBJECT, 3}}, kWmfRefused, nullptr},
        {"SelectingAPaletteChangesNothing",
         {{META_CREATEBRUSHINDIRECT, BS_SOLID, 0x00FF, 0, 0}, {META_SELECTOBJECT, 0}, {META_CREATEPALETTE, 0x300, 0},
          {META_SELECTOBJECT, 1}},
         kWmfGoOn,
         [](const WmfParserState& s) { EXPECT_EQ(s.state.brush.colour, RGB(255, 0, 0)); }},
        // Half the rows of 0 bits (the text colour), half of 1 bits (the background colour).
        {"PatternBrushOfAMonochromeDeviceBitmapAveragesItsTwoColours",
         {{META_SETTEXTCOLOR, 200, 0},
          {META_SETBKCOLOR, 0, 100},
          devicePattern(8, 8, 2, 0x0101, {0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0}),
          {META_SELECTOBJECT, 0}},
         kWmfGoOn,
         [](const WmfParserState& s) {
             EXPECT_EQ(s.state.brush.style, uint32_t(BS_SOLID));
             EXPECT_EQ(s.state.brush.colour, RGB(100, 0, 50));
         }},
        // Every pixel blue 10, green 20, red 30.
        {"PatternBrushOfAColourDeviceBitmapAveragesItsPixels",
         {devicePattern(8, 8, 24, 0x1801, repeated({10, 20, 30}, 64)), {META_SELECTOBJECT, 0}},
         kWmfGoOn,
         [](const WmfParserState& s) { EXPECT_EQ(s.state.brush.colour, RGB(30, 20, 10)); }},
        {"PatternBrushOfAnUnreadableDeviceBitmapIsBlack",
         {{META_CREATEPATTERNBRUSH, 4, 8, 8}, {META_SELECTOBJECT, 0}},
         kWmfGoOn,
         [](const WmfParserState& s) { EXPECT_EQ(s.state.brush.colour, RGB(0, 0, 0)); }},
        {"JustificationSplitsTheExtraSpace",
         {{META_SETTEXTJUSTIFICATION, 3, 11}},
         kWmfGoOn,
         [](const WmfParserState& s) {
             EXPECT_EQ(s.state.justifyQuotient, 3);
             EXPECT_EQ(s.state.justifyRemainder, 2);
         }},
        // A device bitmap transfer without its bitmap paints as its raster operation says; one
        // whose bitmap header is cut short is refused.
        {"DeviceTransferWithoutBitmapGoesOn", {{META_BITBLT, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, kWmfGoOn, nullptr},
        {"DeviceBitmapCutShort", {{META_BITBLT, 0x0020, 0x00CC, 0, 0, 4, 4, 0, 0, 0, 4}}, kWmfRefused, nullptr},
        {"PolygonCountPastTheRecord", {{META_POLYGON, 50, 1, 1}}, kWmfRefused, nullptr},
        {"ScaleByZeroKeepsTheExtent",
         {{META_SCALEWINDOWEXT, 0, 2, 0, 3}},
         kWmfGoOn,
         [](const WmfParserState& s) { EXPECT_EQ(s.state.windowExt.cx, 1000); }},
    };
    for (const Case& c : cases) {
        WmfPlayer player;
        int result = kWmfGoOn;
        for (const auto& r : c.records)
            result = player.record(r);
        EXPECT_EQ(result, c.lastResult) << c.name;
        if (c.check) {
            SCOPED_TRACE(c.name);
            c.check(player.state());
        }
    }
}

TEST(WmfParse, TheWindowMapsOntoTheDestinationKeepingTheAspectWhenAsked)
{
    struct Case {
        int32_t flags;
        POINT topRight;
    };
    // A 100 x 100 window onto 2000 x 1000 world units: scaled 20 and 10, or 10 both ways.
    const Case cases[] = {{0, {2000, 1000}}, {1, {1000, 1000}}};
    for (const Case& c : cases) {
        WmfPlayer player(WorldRect{0, 1000, 2000, 0}, c.flags);
        player.play([](HDC dc) {
            SetMapMode(dc, MM_ANISOTROPIC);
            SetWindowExtEx(dc, 100, 100, nullptr);
            Rectangle(dc, 0, 0, 100, 100);
        });
        ASSERT_EQ(player.drawn().size(), 1u);
        const DrawnPath& d = player.drawn()[0];
        EXPECT_EQ(d.points[2].x, c.topRight.x) << c.flags;
        EXPECT_EQ(d.points[2].y, c.topRight.y) << c.flags;
        EXPECT_EQ(d.points[0].y, 0) << c.flags;
    }
}

TEST(WmfParse, TextModeMapsOneLogicalUnitToAScreenPixel)
{
    // Ten inches of world units at 96 dots per inch.
    WmfPlayer player(WorldRect{0, 2540000, 2540000, 0});
    EXPECT_EQ(player.record({META_SETMAPMODE, MM_TEXT}), kWmfGoOn);
    EXPECT_EQ(player.state().state.windowExt.cx, 960);
    EXPECT_EQ(player.state().state.windowExt.cy, 960);
}

TEST(WmfParse, ALongPolygonGrowsThePathBuffer)
{
    WmfPlayer player;
    std::vector<POINT> points;
    for (int i = 0; i < 400; ++i)
        points.push_back(POINT{i, i % 7});
    player.play([&](HDC dc) { Polygon(dc, points.data(), 400); });
    EXPECT_EQ(player.state().pathCapacity, 420u);
    ASSERT_EQ(player.drawn().size(), 1u);
    EXPECT_EQ(player.drawn()[0].points.size(), 400u);
    EXPECT_EQ(player.drawn()[0].types.back(), 0x4C);
}

TEST(WmfParse, ArcsChordsAndPies)
{
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        size_t nodes;
        BYTE first, last;
        WORD fill;
    };
    const Case cases[] = {
        // Start and end equal: a whole turn in four curves.
        {"ArcOfAWholeTurn", [](HDC dc) { Arc(dc, 0, 0, 100, 100, 100, 50, 100, 50); }, 13, 0x04, 0x84, FillTypeNone},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 0, 0, 100, 50); }, 13, 0x0C, 0x8C, FillTypeUniform},
        // From the end point's angle to the start point's, a quarter turn: start, one curve,
        // and for a pie the centre at both ends.
        {"Pie", [](HDC dc) { Pie(dc, 0, 0, 100, 100, 100, 50, 50, 0); }, 6, 0x0C, 0x4C, FillTypeUniform},
        {"Chord", [](HDC dc) { Chord(dc, 0, 0, 100, 100, 100, 50, 50, 0); }, 5, 0x0C, 0x4C, FillTypeUniform},
        {"FlatBoxDrawsNothing", [](HDC dc) { Ellipse(dc, 0, 10, 100, 10); }, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        WmfPlayer player;
        player.play(c.draw);
        if (c.nodes == 0) {
            EXPECT_TRUE(player.drawn().empty()) << c.name;
            continue;
        }
        ASSERT_EQ(player.drawn().size(), 1u) << c.name;
        const DrawnPath& d = player.drawn()[0];
        EXPECT_EQ(d.types.size(), c.nodes) << c.name;
        EXPECT_EQ(d.types.front(), c.first) << c.name;
        EXPECT_EQ(d.types.back(), c.last) << c.name;
        EXPECT_EQ(d.fill.header.type, c.fill) << c.name;
    }
}

TEST(WmfParse, PatternTransfersPaintWhiteBlackOrTheBrush)
{
    struct Case {
        DWORD rop;
        size_t paths;
        COLORREF colour;
    };
    const Case cases[] = {{WHITENESS, 1, RGB(255, 255, 255)}, {BLACKNESS, 1, RGB(0, 0, 0)},
                          {PATCOPY, 1, RGB(9, 8, 7)}, {DSTINVERT, 0, 0}};
    for (const Case& c : cases) {
        WmfPlayer player;
        player.play([&](HDC dc) {
            SelectObject(dc, CreateSolidBrush(RGB(9, 8, 7)));
            PatBlt(dc, 0, 0, 10, 10, c.rop);
        });
        ASSERT_EQ(player.drawn().size(), c.paths) << c.rop;
        if (c.paths) {
            EXPECT_EQ(CapturedColour(player.drawn()[0].fill.color), c.colour) << c.rop;
            EXPECT_EQ(player.drawn()[0].outline.flags & OutlineKindMask, OutlineKindNone) << c.rop;
        }
    }
}

// Arc angles about a box's centre, in millionths of a degree. Boxes from a file may span the
// whole 32-bit range or have no height; the angle stays defined.
TEST(WmfShapes, AnglesAboutTheBoxCentreStayDefinedForExtremeBoxes)
{
    struct Case {
        const char* name;
        RECT box;
        int x, y;
        int32_t angle;
    };
    const Case cases[] = {
        {"right of centre", {0, 0, 100, 100}, 100, 50, 0},
        {"below centre in a wide box", {0, 0, 200, 100}, 100, 100, 90000000},
        {"the whole range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, 0, 0},
        {"no height", {0, 10, 100, 10}, 0, 10, 180000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WmfAngleOf(c.box, c.x, c.y), c.angle) << c.name;
}

} // namespace
