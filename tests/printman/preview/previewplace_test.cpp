// Placement geometry: percents of the natural size, centring on the paper, one side set around
// the centre or from the edge, the paper's limits, a page's placement applied to the others and
// the image rectangle set up for the current page.
#include "printman/ui/preview.h"

#include "printman/printfit.h"
#include "tests/printman/preview/previewjob.h"

#include <gtest/gtest.h>

namespace {

using namespace previewtest;

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeLetterJob(&m_job, 3);
        m_state.CurrentEntry = 0;
    }

    PrintJobBlock m_job;
    PreviewState m_state;
};

TEST(PlacementPercentTest, PercentsOfTheNaturalSize)
{
    struct Case {
        LONG size, natural, percent;
    } cases[] = {
        {50800, 101600, 50},    {101600, 101600, 100}, {1, 3, 33},  {2, 3, 67},
        {1, 1000000, 1},        // below 1 shows 1
        {5000, 0, 1},           // no natural size: no division
        {304800, 101600, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrnPlacePercent(c.size, c.natural), c.percent) << c.size << " / " << c.natural;
    EXPECT_EQ(PrnPlaceSizeFromPercent(1016000, 50), 508000);
    EXPECT_EQ(PrnPlacePercentMax(254000), 180000);
    EXPECT_EQ(PrnPlacePercentMax(0), 2147483647); // 45,720,000,000 does not fit; the largest value
}

TEST_F(PlacementTest, CentredWidthLosesTheOddUnit)
{
    m_job.Pages[0].EntryFlags = 1; // centred
    m_state.ImageRect = RECT{0, 0, 2000, 2000};
    m_state.NaturalRect = RECT{0, 0, 4000, 4000};
    LONG percent = 0;
    PrnPlaceSetWidth(&m_job, &m_state, 1001, &percent);
    EXPECT_EQ(m_state.ImageRect.right - m_state.ImageRect.left, 1000);
    EXPECT_EQ(m_state.ImageRect.left + m_state.ImageRect.right, kLetterW);
    EXPECT_EQ(percent, 25);
    // Not centred: the left edge stays.
    m_job.Pages[0].EntryFlags = 0;
    m_state.ImageRect = RECT{100, 200, 300, 400};
    PrnPlaceSetHeight(&m_job, &m_state, 1001, nullptr);
    EXPECT_EQ(m_state.ImageRect.top, 200);
    EXPECT_EQ(m_state.ImageRect.bottom, 1201);
}

TEST_F(PlacementTest, CentringKeepsTheSize)
{
    m_state.ImageRect = RECT{10, 20, 10 + 4 * kInch, 20 + 3 * kInch};
    PrnPlaceCentre(&m_job, &m_state);
    EXPECT_EQ(m_state.ImageRect.left, kLetterW / 2 - 2 * kInch);
    EXPECT_EQ(m_state.ImageRect.top, kLetterH / 2 - 3 * kInch / 2);
    EXPECT_EQ(m_state.ImageRect.right - m_state.ImageRect.left, 4 * kInch);
}

// Reading the Layout page back: the entry's centre, fit and keep bits become Flags2 bits 2 to 4,
// the percents of the natural size the scales, the image rectangle the entry's placement; bit 1
// tells that the size is not the natural one.
TEST_F(PlacementTest, ReadingBackWritesThePlacementIntoTheJob)
{
    struct Case {
        DWORD entryFlags;
        RECT image;
        LONG scaleX, scaleY;
        DWORD flags2;
    } cases[] = {
        {0, {100, 200, 4100, 2200}, 100, 100, 0},
        {1 | 4, {100, 200, 2100, 3200}, 50, 150, (1u << 1) | (1u << 2) | (1u << 4)},
        {2, {0, 0, 8000, 2000}, 200, 100, (1u << 1) | (1u << 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryFlags);
        m_job.Flags2 = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5);
        m_job.Pages[0].EntryFlags = c.entryFlags;
        m_state.NaturalRect = RECT{100, 200, 4100, 2200};
        m_state.ImageRect = c.image;
        PrnPlaceReadBack(&m_job, &m_state);
        EXPECT_EQ(m_job.ScaleX, c.scaleX);
        EXPECT_EQ(m_job.ScaleY, c.scaleY);
        EXPECT_EQ(m_job.Flags2, c.flags2 | (1u << 5));
        EXPECT_EQ(m_job.Pages[0].Placement.right, c.image.right);
        EXPECT_EQ(m_job.Pages[0].Placement.bottom, c.image.bottom);
    }
}

TEST_F(PlacementTest, RectanglesBeyondTheLimitsComeBackAtZero)
{
    struct Case {
        RECT in, out;
    } cases[] = {
        {{5, 457200001, 9, 457200010}, {5, 0, 9, 0}},
        {{-457200001, 5, 10, 9}, {0, 5, 0, 9}},
        {{457200000, -457200000, 457200005, 0}, {457200000, -457200000, 457200005, 0}},
    };
    for (const Case& c : cases) {
        m_state.ImageRect = c.in;
        PrnPlaceApplyLimits(&m_state);
        EXPECT_EQ(m_state.ImageRect.left, c.out.left);
        EXPECT_EQ(m_state.ImageRect.top, c.out.top);
        EXPECT_EQ(m_state.ImageRect.right, c.out.right);
        EXPECT_EQ(m_state.ImageRect.bottom, c.out.bottom);
    }
}

TEST_F(PlacementTest, ApplyingToThePagesFollowsTheMask)
{
    const RECT kept{1, 2, 3, 4};
    struct Case {
        const char* name;
        int centre, fit, keep;
        DWORD mask;
        RECT expected; // page 2's placement
        DWORD flags;
    } cases[] = {
        {"centred at half size", 1, 0, 0, PrnApplyCentre | PrnApplyScaleX | PrnApplyScaleY,
         {kLetterW / 2 - kInch, kLetterH / 2 - 3 * kInch / 4, kLetterW / 2 + kInch, kLetterH / 2 + 3 * kInch / 4}, 1},
        {"at the origin", 0, 0, 0, PrnApplyAll, {kInch, 2 * kInch, 3 * kInch, 7 * kInch / 2}, 0},
        {"the scale only keeps the origin", 0, 0, 0, PrnApplyScaleX, {1, 2, 1 + 2 * kInch, 4}, 0},
        {"fitted, proportions kept", 0, 1, 1, PrnApplyFit | PrnApplyKeep,
         {kInch / 4, (kLetterH - 6 * kInch) / 2, kInch / 4 + 8 * kInch, (kLetterH - 6 * kInch) / 2 + 6 * kInch}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i) {
            m_job.Pages[i].Placement = kept;
            m_job.Pages[i].EntryFlags = 0;
        }
        PrnPlaceApplyToPages(&m_job, &m_state, POINT{kInch, 2 * kInch}, 50, 50, c.centre, c.fit, c.keep, c.mask);
        const RECT& p = m_job.Pages[1].Placement;
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.top, c.expected.top);
        EXPECT_EQ(p.right, c.expected.right);
        EXPECT_EQ(p.bottom, c.expected.bottom);
        EXPECT_EQ(m_job.Pages[1].EntryFlags, c.flags);
        // Mask bit 1 leaves the current page alone.
        const RECT& current = m_job.Pages[0].Placement;
        EXPECT_EQ((c.mask & PrnApplySkipCurrent) != 0, current.left == kept.left && current.right == kept.right);
    }
}

TEST_F(PlacementTest, ApplyToAllCarriesTheCurrentScaleAndOrigin)
{
    m_state.NaturalRect = RECT{0, 0, 4 * kInch, 3 * kInch};
    m_state.ImageRect = RECT{kInch, kInch, 3 * kInch, 5 * kInch / 2}; // 50 %
    m_job.Pages[0].EntryFlags = 4;                                   // keep proportions
    PrnPlaceApplyToAll(&m_job, &m_state);
    for (int i = 1; i < 3; ++i) {
        const RECT& p = m_job.Pages[i].Placement;
        EXPECT_EQ(p.left, kInch);
        EXPECT_EQ(p.top, kInch);
        EXPECT_EQ(p.right - p.left, 2 * kInch);
        EXPECT_EQ(p.bottom - p.top, 3 * kInch / 2);
        EXPECT_EQ(m_job.Pages[i].EntryFlags, 4u);
    }
}

TEST_F(PlacementTest, InitTakesTheStoredPlacementOrSetsOneUp)
{
    const RECT natural{kLetterW / 2 - 2 * kInch, kLetterH / 2 - 3 * kInch / 2, kLetterW / 2 + 2 * kInch,
                       kLetterH / 2 + 3 * kInch / 2};
    struct Case {
        const char* name;
        DWORD flags;
        RECT stored;
        int reset, naturalSize;
        RECT expected;
    } cases[] = {
        {"the stored placement", 0, {10, 20, 30, 40}, 0, 1, {10, 20, 30, 40}},
        {"none stored: the natural size", 0, {}, 0, 1, natural},
        {"reset keeps the size at the natural corner", 0, {10, 20, 30, 40}, 1, 0,
         {natural.left, natural.top, natural.left + 20, natural.top + 20}},
        {"fitted with proportions", 6, {}, 1, 1,
         {kInch / 4, (kLetterH - 6 * kInch) / 2, kInch / 4 + 8 * kInch, (kLetterH - 6 * kInch) / 2 + 6 * kInch}},
        {"centred", 1, {0, 0, 2 * kInch, 2 * kInch}, 1, 0,
         {kLetterW / 2 - kInch, kLetterH / 2 - kInch, kLetterW / 2 + kInch, kLetterH / 2 + kInch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_job.Pages[0].EntryFlags = c.flags;
        m_job.Pages[0].Placement = c.stored;
        m_state.ImageRect = c.stored;
        PrnPlaceInit(&m_job, &m_state, c.reset, c.naturalSize);
        EXPECT_EQ(m_state.ImageRect.left, c.expected.left);
        EXPECT_EQ(m_state.ImageRect.top, c.expected.top);
        EXPECT_EQ(m_state.ImageRect.right, c.expected.right);
        EXPECT_EQ(m_state.ImageRect.bottom, c.expected.bottom);
        EXPECT_EQ(m_state.NaturalRect.left, natural.left);
        if (c.reset || c.stored.right == 0) {
            EXPECT_EQ(m_job.Pages[0].Placement.left, c.expected.left); // stored back
        }
    }
}

TEST_F(PlacementTest, SelectionStateAndSettingOverSelectedItems)
{
    PreviewState& s = m_state;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(PrnPreviewAddItem(&s, WorldRect{0, 10, 10, 0}, i, i), 1);
    EXPECT_EQ(s.Items[0].IsSelected, 1); // only a new first item is selected
    EXPECT_EQ(s.Items[1].IsSelected, 0);
    m_job.Pages[0].EntryFlags = 4;
    EXPECT_EQ(PrnPlaceSelectionState(&m_job, &s, 2), 1);
    s.Items[1].IsSelected = 1;
    EXPECT_EQ(PrnPlaceSelectionState(&m_job, &s, 2), 2);
    PrnPlaceSetSelected(&m_job, &s, 2, 1);
    EXPECT_EQ(PrnPlaceSelectionState(&m_job, &s, 2), 1);
    EXPECT_EQ(m_job.Pages[2].EntryFlags, 0u);
    // Two across: no selected item means none.
    m_job.PagesAcross = 2;
    EXPECT_EQ(PrnPlaceNoneSelected(&m_job, &s), 0);
    for (PreviewItem& item : s.Items)
        item.IsSelected = 0;
    s.Selected = 1;
    EXPECT_EQ(PrnPlaceNoneSelected(&m_job, &s), 1);
    EXPECT_EQ(s.Selected, -1);
}

} // namespace
