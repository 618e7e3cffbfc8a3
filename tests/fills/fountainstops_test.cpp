// The colour stops of a custom fountain: hitting markers on the bar, moving stops onto each
// other, adding stops with the colour the fountain shows there, and deleting stops.
#include "fills/fountainstops.h"

#include "colour/colourfx.h"
#include "fillstest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fountain with stops at the positions, stop i coloured (i * 10, 0, 0) in RGB.
FillFountain MakeFountain(std::vector<int> positions, WORD steps = 0)
{
    FillFountain fountain = {};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 1;
    fountain.blend = 3;
    fountain.steps = steps;
    fountain.stopCount = static_cast<WORD>(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        fountain.stops[i].color = Rgb(static_cast<BYTE>(i * 10), 0, 0);
        fountain.stops[i].position = static_cast<WORD>(positions[i]);
    }
    return fountain;
}

std::vector<int> Positions(const FillFountain& fountain)
{
    std::vector<int> result;
    for (int i = 0; i < fountain.stopCount; ++i)
        result.push_back(fountain.stops[i].position);
    return result;
}

std::vector<int> Selected(const FountainStopState& state)
{
    std::vector<int> result;
    for (int i = 0; i < state.count; ++i)
        if (state.selected[i])
            result.push_back(i);
    return result;
}

// A bar 140 wide and 8 high with markers of half-width 6: the track runs from 12 to 128.
FountainMarkerGeometry Bar()
{
    FountainMarkerGeometry geometry = {};
    FountainMarkerLayout(&geometry, 140, 8, 6);
    return geometry;
}

TEST(FountainMarkerTest, TrackPositionsStayInsideTheInnerRange)
{
    FountainMarkerGeometry bar = Bar();
    struct Case {
        const char* name;
        int x;
        int position;
    } cases[] = {
        {"left end square", 0, 1}, {"track start", 12, 1}, {"middle", 70, 50},
        {"track end", 128, 99},    {"right end square", 139, 99}, {"far outside", 5000, 99},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FountainMarkerPosition(&bar, c.x), c.position) << c.name;
    EXPECT_EQ(FountainMarkerX(&bar, 0), 12);
    EXPECT_EQ(FountainMarkerX(&bar, 100), 128);
}

TEST(FountainMarkerTest, APressTakesTheEndSquaresOrTheNearestInnerMarker)
{
    FountainMarkerGeometry bar = Bar();
    // Stops 1 and 2 at 40 and 50 lie at x 58 and 70; x 64 is as near to both.
    FillFountain fountain = MakeFountain({0, 40, 50, 100});
    FountainStopState state = {};
    FountainStopsReset(&state, &fountain);
    struct Case {
        const char* name;
        POINT point;
        int stop;
    } cases[] = {
        {"left end", {2, 2}, 0},
        {"right end", {137, 2}, 3},
        {"on a marker", {57, 4}, 1},
        {"as near to two: the later", {64, 4}, 2},
        {"between markers", {100, 4}, -1},
        {"below the bar", {58, 8}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FountainMarkerStopAt(&bar, &state, &fountain, c.point), c.stop) << c.name;
    EXPECT_EQ(FountainMarkerHitTest(&bar, &state, &fountain, POINT{2, 2}), -1) << "the hit test knows inner stops only";
}

TEST(FountainStopsTest, AStopMovedOntoAnotherBecomesOneWithTheMovedColour)
{
    FillFountain fountain = MakeFountain({0, 30, 60, 100});
    FountainStopState state = {};
    FountainStopsReset(&state, &fountain);
    const ColorValue moved = fountain.stops[2].color;
    FountainStopSelect(&state, 2, FALSE);
    FountainStopResolve(&state, &fountain, 30);
    EXPECT_EQ(Positions(fountain), (std::vector<int>{0, 30, 100}));
    EXPECT_TRUE(ClrEqual(&fountain.stops[1].color, &moved));
    EXPECT_EQ(state.count, 3);
    EXPECT_EQ(Selected(state), std::vector<int>{1});
    EXPECT_EQ(state.selectedCount, 1);
}

TEST(FountainStopsTest, MovingPastAnotherStopSortsTheStops)
{
    FillFountain fountain = MakeFountain({0, 30, 60, 100});
    FountainStopState state = {};
    FountainStopsReset(&state, &fountain);
    const ColorValue moved = fountain.stops[1].color;
    FountainStopSelect(&state, 1, FALSE);
    FountainStopResolve(&state, &fountain, 80);
    EXPECT_EQ(Positions(fountain), (std::vector<int>{0, 60, 80, 100}));
    EXPECT_TRUE(ClrEqual(&fountain.stops[2].color, &moved));
    EXPECT_EQ(Selected(state), std::vector<int>{2});
}

// The colour a fountain shows at step index `index` of its own steps or the offered ones.
ColorValue StepColour(const FillFountain& fountain, int offered, int index)
{
    MemHandle colours = 0;
    EXPECT_TRUE(ClrGetFountainStepColors(FALSE, reinterpret_cast<const BYTE*>(&fountain) + sizeof(FillRecord),
                                         offered, &colours));
    ColorValue colour = static_cast<const ColorValue*>(MemLock(colours, 0))[index];
    MemFree(colours);
    return colour;
}

TEST(FountainStopsTest, AnAddedStopTakesTheColourTheFountainShowsThere)
{
    struct Case {
        const char* name;
        WORD steps;
        int index; // trunc(40 x m / 100 - 0.5)
    } cases[] = {
        {"default steps", 0, 19},
        {"ten steps of its own", 10, 3},
    };
    for (const Case& c : cases) {
        FillFountain fountain = MakeFountain({0, 100}, c.steps);
        fountain.blend = 0;
        fountain.stops[0].color = Rgb(0, 0, 0);
        fountain.stops[1].color = Rgb(255, 255, 255);
        const ColorValue expected = StepColour(fountain, 50, c.index);
        FountainStopState state = {};
        FountainStopsReset(&state, &fountain);
        ASSERT_TRUE(FountainStopAdd(&state, &fountain, 40, 50)) << c.name;
        EXPECT_EQ(Positions(fountain), (std::vector<int>{0, 40, 100})) << c.name;
        EXPECT_TRUE(ClrEqual(&fountain.stops[1].color, &expected)) << c.name;
        EXPECT_EQ(Selected(state), std::vector<int>{1}) << c.name;
        EXPECT_EQ(fountain.stopCount, 3) << c.name;
    }
}

TEST(FountainStopsTest, AFullFountainTakesNoMoreStops)
{
    std::vector<int> positions;
    for (int p = 0; p <= 100; ++p)
        positions.push_back(p);
    FillFountain fountain = MakeFountain(positions);
    FountainStopState state = {};
    FountainStopsReset(&state, &fountain);
    const FillFountain before = fountain;
    EXPECT_FALSE(FountainStopAdd(&state, &fountain, 50, 50));
    EXPECT_EQ(std::memcmp(&before, &fountain, sizeof fountain), 0);
    EXPECT_EQ(state.count, 101);
}

TEST(FountainStopsTest, DeletingSelectedStopsKeepsTheEnds)
{
    FillFountain fountain = MakeFountain({0, 20, 21, 70, 100});
    FountainStopState state = {};
    FountainStopsReset(&state, &fountain);
    // Shift-clicks on two neighbours add them to the first stop's selection.
    FountainStopSelect(&state, 1, TRUE);
    FountainStopSelect(&state, 2, TRUE);
    FountainStopSelect(&state, 4, TRUE);
    EXPECT_EQ(state.selectedCount, 4);
    FountainStopDeleteSelected(&state, &fountain);
    EXPECT_EQ(Positions(fountain), (std::vector<int>{0, 70, 100}));
    EXPECT_EQ(Selected(state), (std::vector<int>{0, 2}));
    EXPECT_EQ(state.selectedCount, 2);

    FountainStopDelete(&state, &fountain, 0);
    FountainStopDelete(&state, &fountain, 2);
    EXPECT_EQ(fountain.stopCount, 3) << "end stops are never deleted";
}

} // namespace
