// PANOSE matching: distances under the penalty database, the best-match search, and a missing
// face mapped to the nearest installed one by the numbers in the installed fonts' tables.
#include "fonts/panose.h"
#include "tests/fonts/capture_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fonttest {
namespace {

PanoseNumber number(std::initializer_list<int> digits)
{
    PanoseNumber n = {};
    int i = 0;
    for (int d : digits)
        n.digits[i++] = static_cast<uint8_t>(d);
    return n;
}

class PanoseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FMapInitMatcher(m_memory, sizeof m_memory), kFMapMatcherSize); }
    FMapMatcher* matcher() { return reinterpret_cast<FMapMatcher*>(m_memory); }
    uint16_t distance(const PanoseNumber& a, const PanoseNumber& b)
    {
        return FMapPanoseDistance(matcher(), a.digits, kPanoseLength, b.digits, kPanoseLength, b.digits[0]);
    }
    alignas(8) uint8_t m_memory[kFMapMatcherSize] = {};
};

TEST_F(PanoseTest, DistancesOfTheDatabase)
{
    const PanoseNumber sans = number({2, 11, 5, 4, 2, 2, 2, 2, 2, 4});
    const struct {
        const char* name;
        PanoseNumber other;
        uint16_t distance;
    } cases[] = {
        {"equal", sans, 0},
        {"weight one step up", number({2, 11, 6, 4, 2, 2, 2, 2, 2, 4}), 8},
        {"weight three steps up: 32 is above the tolerance", number({2, 11, 8, 4, 2, 2, 2, 2, 2, 4}), kFMapNoMatch},
        {"x-height from the published table", number({2, 11, 5, 4, 2, 2, 2, 2, 2, 3}), 2},
        {"any digit costs nothing", number({2, 11, 0, 4, 2, 2, 2, 2, 2, 4}), 0},
        {"no fit costs ten times the weight", number({2, 11, 5, 4, 2, 2, 2, 2, 2, 1}), 10},
        {"another family kind", number({3, 11, 5, 4, 2, 2, 2, 2, 2, 4}), kFMapNoMatch},
        {"family unknown", number({1, 11, 5, 4, 2, 2, 2, 2, 2, 4}), kFMapNoMatch},
        {"digit above its range", number({2, 11, 12, 4, 2, 2, 2, 2, 2, 4}), kFMapNoMatch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distance(sans, c.other), c.distance) << c.name;
    matcher()->unlimited = 1;
    EXPECT_EQ(distance(sans, number({2, 11, 8, 4, 2, 2, 2, 2, 2, 4})), 32);
    EXPECT_EQ(FMapPanoseDistance(matcher(), sans.digits, 9, sans.digits, kPanoseLength, 2), kFMapNoMatch);
    uint8_t small[8] = {};
    EXPECT_EQ(FMapInitMatcher(small, sizeof small), -kFMapMatcherSize);
}

TEST_F(PanoseTest, BestMatchesKeepTheNearestAndTheLastOfEquals)
{
    const PanoseNumber wanted = number({2, 11, 5, 4, 2, 2, 2, 2, 2, 4});
    struct Candidates {
        std::vector<PanoseNumber> numbers;
        int asked = 0;
    };
    auto candidate = [](int index, void* user) -> const PanoseNumber* {
        auto& c = *static_cast<Candidates*>(user);
        ++c.asked;
        return &c.numbers[static_cast<size_t>(index)];
    };
    // Distances 16 (weight two steps), 8, 8: with one wanted the third wins.
    Candidates three = {{number({2, 11, 7, 4, 2, 2, 2, 2, 2, 4}), number({2, 11, 6, 4, 2, 2, 2, 2, 2, 4}),
                         number({2, 11, 4, 4, 2, 2, 2, 2, 2, 4})}};
    int indexes[3] = {};
    uint16_t distances[3] = {};
    ASSERT_EQ(FMapBestMatches(matcher(), indexes, distances, &wanted, 1, 3, candidate, &three), 1);
    EXPECT_EQ(indexes[0], 2);
    EXPECT_EQ(distances[0], 8);
    ASSERT_EQ(FMapBestMatches(matcher(), indexes, distances, &wanted, 3, 3, candidate, &three), 3);
    EXPECT_EQ(std::vector<int>(indexes, indexes + 3), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(matcher()->tolerance, kFMapDefaultTolerance) << "the tolerance comes back";
    // An equal number ends the search at once.
    Candidates exact = {{wanted, number({2, 11, 6, 4, 2, 2, 2, 2, 2, 4})}};
    ASSERT_EQ(FMapBestMatches(matcher(), indexes, distances, &wanted, 1, 2, candidate, &exact), 1);
    EXPECT_EQ(exact.asked, 1);
    // Nothing within the tolerance: candidate 0 at no match.
    Candidates far = {{number({3, 2, 2, 2, 2, 2, 2, 2, 2, 2})}};
    ASSERT_EQ(FMapBestMatches(matcher(), indexes, distances, &wanted, 1, 1, candidate, &far), 1);
    EXPECT_EQ(distances[0], kFMapNoMatch);
}

class PanoseFontsTest : public InstalledFontTest {};

TEST_F(PanoseFontsTest, MissingArialNarrowMapsToTheNearestInstalledFace)
{
    // The PANOSE number of "Arial Narrow", which this machine lacks, against the numbers the
    // installed TrueType faces carry in their tables.
    const PanoseNumber arialNarrow = number({2, 11, 6, 6, 2, 2, 2, 3, 2, 4});
    const std::vector<std::string> faces = {"Liberation Serif", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
                                            "Liberation Sans"};
    std::vector<PanoseNumber> numbers;
    for (const std::string& face : faces) {
        FaceContext context(face.c_str(), 20);
        PanoseNumber n = {};
        ASSERT_EQ(FMapPanoseOfFont(context.dc(), &n), 1) << face;
        numbers.push_back(n);
    }
    alignas(8) uint8_t memory[kFMapMatcherSize];
    ASSERT_EQ(FMapInitMatcher(memory, sizeof memory), kFMapMatcherSize);
    auto* matcher = reinterpret_cast<FMapMatcher*>(memory);
    int index = -1;
    uint16_t distance = 0;
    ASSERT_EQ(FMapBestMatches(matcher, &index, &distance, &arialNarrow, 1, static_cast<int>(numbers.size()),
                              [](int i, void* user) -> const PanoseNumber* {
                                  return &(*static_cast<std::vector<PanoseNumber>*>(user))[static_cast<size_t>(i)];
                              },
                              &numbers),
              1);
    EXPECT_EQ(faces[static_cast<size_t>(index)], "Liberation Sans");
    EXPECT_LE(distance, kFMapDefaultTolerance);
    // A Type 1 face has no table of numbers.
    FaceContext type1("Nimbus Sans Narrow", 20);
    PanoseNumber none = {};
    EXPECT_EQ(FMapPanoseOfFont(type1.dc(), &none), 0);
}

} // namespace
} // namespace fonttest
