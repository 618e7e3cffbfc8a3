// Small text drawn as greeked bars: one bar a word, across the middle third of the size.
#include "fills/fillrecords.h"
#include "udx/udxstage.h"
#include "udx/udxutils/udxtext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stage that keeps the paths drawn through it.
class PathRecorder : public WUdxStage {
public:
    PathRecorder() : WUdxStage(nullptr, nullptr) {}
    UdxResult DrawPath(const UdxAttributePair*, int count, const POINT* points, const BYTE*, const WorldRect*,
                       WorldRect*) override
    {
        paths.emplace_back(points, points + count);
        return UdxOk;
    }
    std::vector<std::vector<POINT>> paths;
};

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

} // namespace
