// The masks of the transitions: named pixels of chosen steps of each painter's geometry, the
// growth of every effect's mask from step to step, the incremental band, the options an effect
// does not know, and the life of the mask and of the shared tile sheet.
#include "document/anim/masktransition.h"

#include "animtestsupport.h"
#include "objects/bitmapobject.h"
#include "platform/framework/gdiobjects.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// At 10 frames per second a transition of N steps over N seconds shows step k from frame
// 10 (k - 1) on.
class MaskPainters : public FrameRateTest {
protected:
    MaskPainters() : FrameRateTest(10) {}
    ResourceLibraryScope m_resources;
};

struct Mask {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<bool> black;
    bool at(int x, int y) const { return black[static_cast<size_t>(y * nWidth + x)]; }
    int count() const
    {
        int n = 0;
        for (bool b : black)
            n += b;
        return n;
    }
};

using TransitionPtr = std::unique_ptr<WMaskTransition, void (*)(WMaskTransition*)>;

TransitionPtr make(int nEffect, int nSteps, int nOption, int bIncremental, int bEntry = 1)
{
    return TransitionPtr(new WMaskTransition(nEffect, WTime(0, 0, nSteps), bEntry, nSteps, nOption,
                                             bIncremental),
                         [](WMaskTransition* p) { p->Release(); });
}

WTime stepTime(int nStep)
{
    WTime t;
    t.SetFrames(10 * (nStep - 1));
    return t;
}

// The pixels of the mask of step k over a rectangle of that size; nWidth 0 when none was given.
Mask render(WMaskTransition& t, int nStep, int nWidth, int nHeight)
{
    Mask mask;
    WTime time = stepTime(nStep);
    RECT rect{0, 0, nWidth, nHeight};
    WBitmapObject* pMask = t.RenderMaskAt(&time, &rect);
    if (!pMask)
        return mask;
    HBITMAP hBitmap = static_cast<HBITMAP>(pMask->GetBitmap()->GetSafeHandle());
    std::vector<uint8_t> raw(static_cast<size_t>(GetBitmapBits(hBitmap, 0, nullptr)));
    GetBitmapBits(hBitmap, static_cast<LONG>(raw.size()), raw.data());
    const size_t stride = raw.size() / static_cast<size_t>(nHeight);
    mask.nWidth = nWidth;
    mask.nHeight = nHeight;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            mask.black.push_back((raw[stride * y + x / 8] & (0x80 >> (x % 8))) == 0);
    pMask->Release();
    return mask;
}

// The columns of row y that are black, as "X" and ".".
std::string row(const Mask& mask, int y)
{
    std::string s;
    for (int x = 0; x < mask.nWidth; ++x)
        s += mask.at(x, y) ? 'X' : '.';
    return s;
}

std::string run(char c, int n)
{
    return std::string(static_cast<size_t>(n), c);
}

TEST_F(MaskPainters, WipeFromTheLeftGrowsByAFifthAndNeverCoversTheLastFifth)
{
    auto t = make(1, 4, 0, 0);
    EXPECT_EQ(row(render(*t, 1, 100, 4), 2), run('X', 20) + run('.', 80));
    EXPECT_EQ(row(render(*t, 4, 100, 4), 2), run('X', 80) + run('.', 20));
}

TEST_F(MaskPainters, IncrementalWipeHoldsOnlyTheBandSinceTheStepBefore)
{
    auto t = make(1, 4, 0, 1);
    render(*t, 2, 100, 4);
    EXPECT_EQ(row(render(*t, 3, 100, 4), 0), run('.', 40) + run('X', 21) + run('.', 39));
    EXPECT_EQ(t->GetPreviousStep(), 3);
}

TEST_F(MaskPainters, ExitTransitionCountsTheStepsDown)
{
    auto t = make(1, 4, 0, 0, 0);
    // The first frame of an exit transition shows its last step.
    EXPECT_EQ(row(render(*t, 1, 100, 1), 0), run('X', 80) + run('.', 20));
}

TEST_F(MaskPainters, ChosenStepsOfTheFigures)
{
    struct Case {
        const char* what;
        int nEffect, nSteps, nOption, nStep, nWidth, nHeight;
        std::vector<POINT> black, white;
    } cases[] = {
        // 260 cells of 20 fill 13 whole columns of 10 pixels, the last ending at x = 130.
        {"scan one step", 2, 1, 0, 1, 260, 20, {{0, 0}, {125, 19}, {130, 10}}, {{131, 0}, {200, 19}}},
        // Cells of 8 (60 / 8 rounded up); one step is a half-width band in every other cell.
        {"checkerboard", 18, 1, 0, 1, 100, 60, {{7, 0}, {16, 0}, {8, 8}}, {{8, 0}, {0, 8}, {15, 7}}},
        {"split", 31, 4, 0, 2, 100, 10, {{30, 5}, {69, 5}}, {{29, 5}, {70, 5}}},
        // Clockwise from three o'clock over a quarter: the lower right quarter on screen.
        {"clock sweep, option 8", 35, 3, 8, 1, 80, 80, {{60, 60}}, {{60, 20}, {20, 60}, {20, 20}}},
        {"clock sweep, option 9", 35, 3, 9, 1, 80, 80, {{60, 20}}, {{60, 60}, {20, 60}, {20, 20}}},
        {"box out", 22, 4, 0, 2, 100, 100, {{50, 50}, {31, 31}}, {{25, 50}, {50, 75}}},
        {"box in", 21, 4, 0, 2, 100, 100, {{5, 5}, {15, 50}}, {{50, 50}, {25, 25}}},
        {"circle out", 20, 4, 0, 2, 100, 100, {{50, 50}}, {{0, 0}, {99, 99}}},
        {"circle in", 19, 4, 0, 4, 100, 100, {{0, 0}, {99, 99}}, {{50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = make(c.nEffect, c.nSteps, c.nOption, 0);
        Mask mask = render(*t, c.nStep, c.nWidth, c.nHeight);
        ASSERT_EQ(mask.nWidth, c.nWidth) << "no mask";
        for (POINT p : c.black)
            EXPECT_TRUE(mask.at(p.x, p.y)) << p.x << "," << p.y;
        for (POINT p : c.white)
            EXPECT_FALSE(mask.at(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(MaskPainters, InterlacedStripsShowEvenStripsThenOddOnesFromTheRight)
{
    auto t = make(37, 4, 0, 0);
    const char* expected[] = {"X....", "X.X..", "X.X.X", "X.XXX"};
    for (int k = 1; k <= 4; ++k) {
        Mask mask = render(*t, k, 100, 2);
        std::string strips;
        for (int i = 0; i < 5; ++i)
            strips += mask.at(20 * i + 10, 1) ? 'X' : '.';
        EXPECT_EQ(strips, expected[k - 1]) << "step " << k;
    }
}

TEST_F(MaskPainters, DissolveOfOneStepUsesTheMiddleTileOfItsSheet)
{
    // Tile c of a sheet of T tiles blackens about c of 64 pixels; one step uses tile T / 2.
    for (int nEffect : {3, 8, 15}) {
        SCOPED_TRACE(nEffect);
        auto t = make(nEffect, 1, 0, 0);
        Mask mask = render(*t, 1, 16, 16);
        ASSERT_EQ(mask.nWidth, 16);
        EXPECT_EQ(mask.count(), 4 * 31);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(mask.at(x, y), mask.at(x + 8, y + 8)) << "the tile repeats";
        EXPECT_EQ(t->GetOption(), 16);
    }
}

TEST_F(MaskPainters, SmallCellsArePatternedAcrossAWideMask)
{
    auto t = make(27, 1, 0, 0);
    Mask mask = render(*t, 1, 400, 20);
    ASSERT_EQ(mask.nWidth, 400);
    EXPECT_GT(mask.count(), 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(mask.at(x, y), mask.at(x + 280, y)) << x << "," << y;
}

// Without the incremental form every effect but the rings only adds black from step to step,
// and shows something by its last step. The sweeps' pies all have an edge along the row of the
// centre, whose pixels next to it a pie of half a turn may cover and the next one not.
TEST_F(MaskPainters, EveryEffectGrowsFromStepToStep)
{
    for (int nEffect = 1; nEffect <= 38; ++nEffect) {
        if (nEffect == 33)
            continue;
        SCOPED_TRACE(nEffect);
        const int nOption = nEffect == 34 || nEffect == 35 ? 8 : 1;
        auto t = make(nEffect, 5, nOption, 0);
        Mask before = render(*t, 1, 120, 90);
        ASSERT_EQ(before.nWidth, 120);
        for (int k = 2; k <= 5; ++k) {
            Mask after = render(*t, k, 120, 90);
            for (size_t i = 0; i < after.black.size(); ++i) {
                const int x = static_cast<int>(i % 120), y = static_cast<int>(i / 120);
                if ((nEffect == 34 || nEffect == 35) && std::abs(y - 45) <= 1)
                    continue;
                ASSERT_TRUE(!before.black[i] || after.black[i]) << "step " << k << " at " << x << "," << y;
            }
            before = after;
        }
        EXPECT_GT(before.count(), 0);
    }
}

// The pixels in which two masks of the same size differ.
int differing(const Mask& a, const Mask& b)
{
    int n = 0;
    for (size_t i = 0; i < a.black.size() && i < b.black.size(); ++i)
        n += a.black[i] != b.black[i];
    return n;
}

// The incremental form leaves out only what the steps before it have shown. A mask painted
// afresh at a step (as an exit transition's is at each of its steps) holds everything up to
// that step, and the masks of the steps one after another add up to the whole mask of each
// step. The growing pie's edges at two radii fall on slightly different pixels, a seam of a
// few of them; the pattern then split's incremental rectangles keep their pen's edges, so only
// its fresh masks are compared.
TEST_F(MaskPainters, IncrementalMasksHoldWhatTheWholeMasksShow)
{
    constexpr int kNoSum = -1;
    struct Case {
        int nEffect, nOption;
        int nSeam;  // pixels the steps added up may differ in
    } cases[] = {
        {2, 0, 0},  {17, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0},  {22, 0, 0},
        {23, 0, 0}, {25, 1, 0}, {31, 0, 0}, {32, 0, 0}, {34, 8, 30}, {34, 9, 30},
        {35, 8, 0}, {36, 0, 0}, {37, 0, 0}, {38, 0, kNoSum},
    };
    constexpr int kSteps = 8, kWidth = 120, kHeight = 90;
    for (const Case& c : cases) {
        auto whole = make(c.nEffect, kSteps, c.nOption, 0);
        auto incremental = make(c.nEffect, kSteps, c.nOption, 1);
        Mask sum;
        for (int k = 1; k <= kSteps; ++k) {
            SCOPED_TRACE(testing::Message() << "effect " << c.nEffect << " option " << c.nOption << " step " << k);
            const Mask expected = render(*whole, k, kWidth, kHeight);
            ASSERT_EQ(expected.nWidth, kWidth);
            auto fresh = make(c.nEffect, kSteps, c.nOption, 1);
            EXPECT_EQ(differing(render(*fresh, k, kWidth, kHeight), expected), 0) << "painted afresh";
            const Mask step = render(*incremental, k, kWidth, kHeight);
            if (sum.black.empty()) {
                sum = step;
            } else {
                for (size_t i = 0; i < sum.black.size(); ++i)
                    sum.black[i] = sum.black[i] || step.black[i];
            }
            if (c.nSeam != kNoSum) {
                EXPECT_LE(differing(sum, expected), c.nSeam) << "added up";
            }
        }
    }
}

TEST_F(MaskPainters, OptionsAnEffectDoesNotKnowGiveNoMask)
{
    struct Case {
        int nEffect, nOption;
    } cases[] = {{1, 8}, {2, 4}, {25, 16}, {34, 0}, {35, 10}};
    for (const Case& c : cases) {
        auto t = make(c.nEffect, 3, c.nOption, 0);
        EXPECT_EQ(render(*t, 1, 50, 50).nWidth, 0) << c.nEffect << " option " << c.nOption;
    }
    WMaskTransition none;
    WTime zero;
    RECT rect{0, 0, 10, 10};
    EXPECT_EQ(none.RenderMaskAt(&zero, &rect), nullptr);
    auto t = make(1, 3, 0, 0);
    EXPECT_EQ(t->RenderMaskAt(nullptr, &rect), nullptr);
    EXPECT_EQ(t->RenderMaskAt(&zero, nullptr), nullptr);
    RECT empty{5, 5, 5, 20};
    EXPECT_EQ(t->RenderMaskAt(&zero, &empty), nullptr);
}

TEST_F(MaskPainters, TheMaskIsKeptForTheSameRectangleAndMadeAnewForAnother)
{
    auto t = make(1, 3, 0, 0);
    WTime time = stepTime(1);
    RECT rect{10, 10, 60, 40};
    WBitmapObject* pFirst = t->RenderMaskAt(&time, &rect);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(t->RectangleChanged(), 1);
    WBitmapObject* pSecond = t->RenderMaskAt(&time, &rect);
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(t->RectangleChanged(), 0);
    pFirst->Release();
    pSecond->Release();
    RECT other{0, 0, 30, 30};
    WBitmapObject* pThird = t->RenderMaskAt(&time, &other);
    ASSERT_NE(pThird, nullptr);
    EXPECT_EQ(t->RectangleChanged(), 1);
    EXPECT_EQ(pThird->GetSize().cx, 30);
    pThird->Release();
}

// An incremental mask painted anew for another rectangle holds every step up to the current
// one, not only the change since the step painted on the old mask.
TEST_F(MaskPainters, AnIncrementalMaskMadeForAnotherRectangleHoldsAllItsSteps)
{
    auto t = make(1, 4, 0, 1);
    render(*t, 2, 50, 4);
    // Three of five fifths of 50 columns, and the incremental band's one column more.
    EXPECT_EQ(row(render(*t, 3, 50, 2), 0), run('X', 31) + run('.', 19));
}

TEST_F(MaskPainters, TheSharedSheetOutlivesOneOfItsUsers)
{
    auto pKept = make(3, 1, 0, 0);
    make(3, 1, 0, 0).reset();
    EXPECT_EQ(pKept->UsesSharedSheet(), 1);
    EXPECT_EQ(render(*pKept, 1, 8, 8).count(), 31);
}

} // namespace
