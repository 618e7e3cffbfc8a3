// The rasterisers' own splitting of curves: as deep as the glyph program asks, but never into
// lines much shorter than a pixel.
#include "fonts/playerraster.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A black-and-white table that counts the lines it is handed instead of drawing them.
class LineCounter : public PlayerRasterTable {
public:
    using PlayerRasterTable::PlayerRasterTable;
    void LineTo(PlayerPoint) override { ++lines; }
    int lines = 0;
};

TEST(PlayerRasterTest, CurvesAreSplitNoFinerThanAQuarterPixel)
{
    std::vector<int16_t> columns(64);
    std::vector<uint16_t> links(64);
    std::vector<uint8_t> flags(64);
    const PlayerCrossingTables tables = {columns.data(), links.data(), flags.data(), 64, nullptr, 0};
    PlayerScaling scaling = {};
    scaling.precision = 4; // 16 device units a pixel
    const PlayerRasterFrame frame = {0, 0, nullptr};
    struct Case {
        const char* what;
        int scale; // the curve's control polygon is 8 pixels long times this
        int depth;
        int lines;
    } cases[] = {
        // 8 pixels are 32 quarters: 32 lines at the most.
        {"deep, small", 1, 12, 32},
        {"as deep as it needs", 1, 5, 32},
        {"shallow", 1, 3, 8},
        {"deep, large", 100, 12, 4096},
        {"depth 0", 1, 0, 2},
    };
    for (const Case& c : cases) {
        LineCounter table(tables, scaling, 1, frame, nullptr);
        const int s = c.scale;
        table.BeginContour({0, 0}, false);
        table.CurveTo({16 * s, 32 * s}, {48 * s, 32 * s}, {64 * s, 0}, c.depth);
        EXPECT_EQ(table.lines, c.lines) << c.what;
    }
}

} // namespace
