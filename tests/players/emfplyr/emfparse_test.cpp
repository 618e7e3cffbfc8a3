// The enhanced metafile player: stock selections, hatches, pens, mapping and the header's
// scale, on records recorded by the platform's enhanced metafile DC or made by hand.
#include "players/emfplyr/emfparse.h"

#include "platform/gdi/metafile.h"
#include "tests/players/pathcapture.h"

#include <gtest/gtest.h>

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

TEST(EmfParse, StockSelectionsShiftTheObjectIndexes)
{
    EmfPlayer player;
    EXPECT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {1, BS_SOLID, RGB(1, 0, 0), 0}), kWmfGoOn);
    EXPECT_EQ(player.record(EMR_CREATEBRUSHINDIRECT, {2, BS_SOLID, RGB(2, 0, 0), 0}), kWmfGoOn);
    // The stock black brush takes slot 2 and makes index 1 mean slot 1.
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {kStock | BLACK_BRUSH}), kWmfGoOn);
    EXPECT_EQ(player.state().state.brush.colour, RGB(0, 0, 0));
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {1}), kWmfGoOn);
    EXPECT_EQ(player.state().state.brush.colour, RGB(2, 0, 0));
    // The grey brush enters nothing, selects nothing, and still counts.
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {kStock | GRAY_BRUSH}), kWmfGoOn);
    EXPECT_EQ(player.state().stockCount, 2);
    EXPECT_EQ(player.state().objects.size(), 3u);
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {0}), kWmfGoOn); // index 0 does nothing
    EXPECT_EQ(player.record(EMR_SELECTOBJECT, {2}), kWmfRefused);
    EXPECT_EQ(player.record(EMR_DELETEOBJECT, {1}), kWmfGoOn); // slot 2, the stock brush's
    EXPECT_EQ(player.state().objects[2].kind, kWmfObjectFree);
    EXPECT_EQ(player.record(EMR_DELETEOBJECT, {5}), kWmfRefused);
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
        {"RestoreWithoutSave", {{EMR_RESTOREDC, {uint32_t(-1)}}}, kWmfRefused, nullptr},
        {"SecondHeader", {{EMR_HEADER, {0, 0, 10, 10}}, {EMR_HEADER, {0, 0, 10, 10}}}, kWmfRefused, nullptr},
        {"BlockTransfersEndThePlay", {{EMR_BITBLT, {0, 0, 0, 0}}}, kWmfRefused, nullptr},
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

} // namespace
