// The timeline's view of a presentation: slides laid end to end and the presentation's sounds
// at the top level, a slide's frames inside it; selection, names, times, moves and transition
// durations through the document.
#include "animation/tldataadapter.h"

#include "animtestsupport.h"
#include "document/anim/masktransition.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/res.h"

#include <vector>

namespace {

// Three slides of 5, 10 and 2 seconds and one sound from 1 to 4 seconds, at 10 frames per
// second; the first slide holds two frames.
class TimelineAdapter : public DocumentFileTest {
protected:
    void SetUp() override
    {
        DocumentFileTest::SetUp();
        ASSERT_TRUE(m_doc.OnNewDocument());
        while (m_doc.GetSlideCount() < 3)
            m_doc.AddFrameToGroup(new CSlideFrame, m_doc.GetSlideGroup(), nullptr);
        const LONG lengths[] = {5, 10, 2};
        for (int i = 0; i < 3; ++i) {
            WTime end(0, 0, lengths[i]);
            m_doc.GetSlide(i)->SetEndTime(&end);
        }
        m_pSound = new CFrame;
        WTime start(0, 0, 1), end(0, 0, 4);
        m_pSound->SetStartTime(&start);
        m_pSound->SetEndTime(&end);
        m_doc.AddFrameToGroup(m_pSound, m_doc.GetSoundGroup(), nullptr);
        CPageFrame* pSlide = m_doc.GetSlide(0);
        m_nFirstChild = pSlide->GetChildCount();
        for (int i = 0; i < 2; ++i) {
            m_pFrames[i] = new CFrame;
            m_doc.AddFrameToGroup(m_pFrames[i], pSlide, nullptr);
        }
    }

    CShowDoc m_doc;
    CFrame* m_pSound = nullptr;
    CFrame* m_pFrames[2] = {};
    int m_nFirstChild = 0;
};

std::vector<LONG> spans(CTLDataAdapter& adapter)
{
    std::vector<LONG> out;
    for (int i = 0; i < adapter.GetItemCount(); ++i) {
        LONG nStart = 0, nEnd = 0;
        adapter.GetItemSpan(i, &nStart, &nEnd);
        out.push_back(nStart);
        out.push_back(nEnd);
    }
    return out;
}

TEST_F(TimelineAdapter, SlidesLieEndToEndAndSoundsFollow)
{
    CTLDataAdapter adapter(&m_doc);
    ASSERT_EQ(adapter.GetItemCount(), 4);
    EXPECT_EQ(spans(adapter), (std::vector<LONG>{0, 50, 50, 150, 150, 170, 10, 40}));
    EXPECT_EQ(adapter.GetEditFlags(0), CTLDataAdapter::EditEnd);
    EXPECT_EQ(adapter.GetEditFlags(3), CTLDataAdapter::EditStart | CTLDataAdapter::EditEnd);
    EXPECT_EQ(adapter.GetItemGroup(3), m_doc.GetSoundGroup());
    EXPECT_EQ(adapter.GetLocalIndex(3), 0);
    EXPECT_EQ(adapter.GetLocalIndex(4), -1);
    EXPECT_EQ(adapter.GetItemChecked(4), nullptr);
    EXPECT_EQ(adapter.GetItemChecked(-1), nullptr);
    EXPECT_EQ(adapter.IndexOf(m_pSound), 3);
    EXPECT_EQ(adapter.IndexOf(m_pFrames[0]), -1);
}

TEST_F(TimelineAdapter, EnteringTakesTheLowestSelectedSlideAndNotASound)
{
    CTLDataAdapter adapter(&m_doc);
    adapter.SelectRange(0, -1, 1, 0, 0);
    EXPECT_EQ(adapter.EnterSelectedSlide(), 0);
    adapter.SelectItem(3, 0);
    EXPECT_EQ(adapter.EnterSelectedSlide(), 0);
    adapter.SelectItem(2, 0);
    // A plain click on a slide clears the sound.
    EXPECT_FALSE(adapter.IsItemSelected(3));
    adapter.SelectItem(0, 1);
    adapter.SelectItem(3, 1);
    EXPECT_TRUE(adapter.IsItemSelected(3));
    EXPECT_TRUE(adapter.IsItemSelected(2));
    EXPECT_EQ(adapter.EnterSelectedSlide(), 1);
    EXPECT_EQ(adapter.GetCurrentGroup(), m_doc.GetSlide(0));
    EXPECT_EQ(adapter.IndexOf(m_pFrames[1]), m_nFirstChild + 1);
    EXPECT_EQ(adapter.GetEditFlags(0), CTLDataAdapter::EditStart | CTLDataAdapter::EditEnd);
    EXPECT_EQ(adapter.EnterSelectedSlide(), 0);
    EXPECT_EQ(adapter.LeaveLevel(), 1);
    EXPECT_EQ(adapter.LeaveLevel(), 0);
    EXPECT_EQ(adapter.GetItemCount(), 4);
}

TEST_F(TimelineAdapter, EnteringASlideListsThePlaceholdersOfItsNewLayout)
{
    // A layout with a title placeholder, given to the second slide and not yet applied.
    auto* pLayout = new CLayoutPageFrame;
    auto* pPlaceholder = new CDrawObjectFrame(new CTitleTextObject(WorldRect{0, 0, 0, 0}));
    const WorldRect rect{-300, 250, 300, 150};
    pPlaceholder->SetRectAtTime(&rect, nullptr);
    pLayout->InsertChild(pPlaceholder, nullptr, 1);
    pPlaceholder->Release();
    CPageFrame* pSlide = m_doc.GetSlide(1);
    pSlide->ChangeLayout(pLayout, 0);
    pLayout->Release();
    ASSERT_EQ(pSlide->GetChildCount(), 0);

    CTLDataAdapter adapter(&m_doc);
    adapter.SelectItem(1, 0);
    ASSERT_EQ(adapter.EnterSelectedSlide(), 1);
    EXPECT_EQ(adapter.GetItemCount(), 1);
    ASSERT_NE(pSlide->GetTitleFrame(), nullptr);
    EXPECT_EQ(adapter.IndexOf(pSlide->GetTitleFrame()), 0);
}

TEST_F(TimelineAdapter, UnnamedItemsTakeTheirLevelsPrefixAndNumber)
{
    CTLDataAdapter adapter(&m_doc);
    CString name;
    adapter.GetItemName(3, name);
    CString expected;
    expected.Format("%s 4", ResLoadString(CTLDataAdapter::IDS_TOP_PREFIX));
    EXPECT_STREQ(name, expected);
    adapter.RenameItem(3, "Applause");
    adapter.GetItemName(3, name);
    EXPECT_STREQ(name, "Applause");
    adapter.SelectItem(0, 0);
    adapter.EnterSelectedSlide();
    adapter.GetItemName(m_nFirstChild, name);
    expected.Format("%s %d", ResLoadString(CTLDataAdapter::IDS_SLIDE_PREFIX), m_nFirstChild + 1);
    EXPECT_STREQ(name, expected);
}

TEST_F(TimelineAdapter, TimesMovesAndLengthsInFrames)
{
    CTLDataAdapter adapter(&m_doc);
    // Without commit nothing changes.
    EXPECT_EQ(adapter.SetEndFrame(1, 30, 0), 1);
    EXPECT_EQ(spans(adapter)[3], 150);
    // A slide's end is its length.
    adapter.SetEndFrame(1, 30, 1);
    EXPECT_EQ(spans(adapter), (std::vector<LONG>{0, 50, 50, 80, 80, 100, 10, 40}));
    adapter.SetEndFrame(1, 0, 1);
    EXPECT_EQ(spans(adapter)[3], 50);
    // A move keeps the length; to a negative start it goes to 0; to the same start it is none.
    EXPECT_EQ(adapter.MoveToFrame(3, -5, 1), 1);
    EXPECT_EQ(spans(adapter)[6], 0);
    EXPECT_EQ(spans(adapter)[7], 30);
    EXPECT_EQ(adapter.MoveToFrame(3, 0, 1), 0);
    adapter.SetStartFrame(3, -3, 1);
    EXPECT_EQ(spans(adapter)[6], 0);
    WTime length;
    adapter.GetDuration(3, &length);
    EXPECT_EQ(length.GetTotalFrames(), 30);
}

TEST_F(TimelineAdapter, ASlidesNewLengthScalesItsFramesAndTheirTransitions)
{
    WTime start(0, 0, 1), end(0, 0, 4);
    m_pFrames[0]->SetStartTime(&start);
    m_pFrames[0]->SetEndTime(&end);
    auto* pEntry = new WMaskTransition(1, WTime(0, 0, 1), 1, 2, 0);
    m_pFrames[1]->SetTransitions(pEntry, nullptr);
    CTLDataAdapter adapter(&m_doc);
    // Five seconds become two and a half.
    adapter.SetEndFrame(0, 25, 1);
    EXPECT_EQ(spans(adapter)[1], 25);
    EXPECT_EQ(m_pFrames[0]->GetStartTime()->GetTotalFrames(), 5);
    EXPECT_EQ(m_pFrames[0]->GetEndTime()->GetTotalFrames(), 20);
    EXPECT_EQ(m_pFrames[1]->GetEndTime()->GetTotalFrames(), 25);
    EXPECT_EQ(pEntry->GetDuration().GetTotalFrames(), 5);
    EXPECT_FLOAT_EQ(pEntry->GetFramesPerStep(), 2.5f);
    // A length of nothing takes every time to 0.
    adapter.SetEndFrame(0, 0, 1);
    EXPECT_EQ(m_pFrames[0]->GetEndTime()->GetTotalFrames(), 0);
    EXPECT_EQ(pEntry->GetDuration().GetTotalFrames(), 0);
}

TEST_F(TimelineAdapter, TransitionDurationsOfFramesThatHaveThem)
{
    CTLDataAdapter adapter(&m_doc);
    WTime two(0, 0, 2);
    EXPECT_EQ(adapter.GetEntryDuration(0), nullptr);
    EXPECT_EQ(adapter.SetEntryDuration(0, &two), 0);
    m_doc.GetSlide(0)->SetTransitions(new WMaskTransition(1, WTime(0, 0, 1), 1, 4, 0), nullptr);
    EXPECT_EQ(adapter.SetEntryDuration(0, nullptr), 0);
    EXPECT_EQ(adapter.SetEntryDuration(0, &two), 1);
    ASSERT_NE(adapter.GetEntryDuration(0), nullptr);
    EXPECT_EQ(adapter.GetEntryDuration(0)->GetTotalFrames(), 20);
    EXPECT_FLOAT_EQ(m_doc.GetSlide(0)->GetEntryTransition()->GetFramesPerStep(), 5.0f);
    EXPECT_EQ(adapter.GetExitDuration(0), nullptr);
    // The show flag is the frame's.
    adapter.SetShowFlag(2, 0);
    EXPECT_EQ(adapter.GetShowFlag(2), 0);
    EXPECT_EQ(m_doc.GetSlide(2)->GetOptionFlag(), 0);
}

} // namespace
