// Dragging slides by drag and drop in the slide sorter: a Control-drag within the sorter adds
// copies where the marker shows, slides dragged to another presentation's sorter move there (or
// are copied with Control); Escape ends a drag without a change.
#include "tests/views/viewcmdtest.h"
#include "tests/views/viewtest.h"

#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/slideframe.h"
#include "document/transactionmanager.h"
#include "platform/window/display.h"
#include "tests/support/input.h"
#include "views/showtool.h"
#include "views/sorterview.h"
#include "views/viewids.h"

#include <algorithm>
#include <vector>

namespace viewtest {
namespace {

using testing_support::MouseDrag;
using testing_support::MouseMoveTo;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PassDoubleClickTime;

class SlideDragTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pSorter = dynamic_cast<CSorterView*>(Show(RUNTIME_CLASS(CSorterView)));
        ASSERT_NE(m_pSorter, nullptr);
    }
    void TearDown() override
    {
        if (m_pOtherFrame && ::IsWindow(m_hOtherFrame))
            m_pOtherFrame->DestroyWindow();
        Pump();
        delete m_pOtherDoc;
        ViewTest::TearDown();
    }
    // The centre of a slide's picture, in client coordinates of the sorter.
    static POINT imageCentre(CSorterView* pView, int nIndex)
    {
        const RECT image = pView->GetImageRect(nIndex);
        POINT p{(image.left + image.right) / 2, (image.top + image.bottom) / 2};
        pView->LPtoDP(&p);
        return p;
    }
    // Presses on a slide of the first sorter, drags to a client point of the target sorter
    // (Control going down once the drag began) and releases; handled at once.
    void dragSlide(int nIndex, CSorterView* pTarget, POINT to, bool bCtrl)
    {
        PassDoubleClickTime();
        MouseDrag(m_pSorter->GetSafeHwnd(), imageCentre(m_pSorter, nIndex), pTarget->GetSafeHwnd(), to, bCtrl);
        Pump();
    }

    // A second presentation of nSlides slides (at least one) in a sorter window of its own
    // beside the first; its sorter, NULL when it could not be opened.
    CSorterView* openOtherPresentation(int nSlides)
    {
        m_pOtherDoc = new CShowDoc;
        m_pOtherDoc->m_bAutoDelete = FALSE;
        if (!m_pOtherDoc->OnNewDocument())
            return nullptr;
        while (m_pOtherDoc->GetSlideCount() < nSlides)
            m_pOtherDoc->AddFrameToGroup(new CSlideFrame, m_pOtherDoc->GetSlideGroup(), nullptr);
        m_pOtherFrame = OpenFrame(m_pOtherDoc, RUNTIME_CLASS(CSorterView), RECT{640, 0, 1024, 480});
        if (!m_pOtherFrame)
            return nullptr;
        m_hOtherFrame = m_pOtherFrame->GetSafeHwnd();
        Pump();
        return dynamic_cast<CSorterView*>(m_pOtherFrame->GetActiveView());
    }

    CSorterView* m_pSorter = nullptr;
    CShowDoc* m_pOtherDoc = nullptr;
    CFrameWnd* m_pOtherFrame = nullptr;
    HWND m_hOtherFrame = nullptr;
};

TEST_F(SlideDragTest, AControlDragInTheSorterInsertsACopyAfterTheMarkedSlide)
{
    CPageFrame* pFirst = m_pDoc->GetSlide(0);
    CPageFrame* pSecond = m_pDoc->GetSlide(1);
    CPageFrame* pThird = m_pDoc->GetSlide(2);
    // Slide 1 dragged onto slide 2: the after marker there, the copy between slides 2 and 3.
    dragSlide(0, m_pSorter, imageCentre(m_pSorter, 1), true);
    ASSERT_EQ(m_pDoc->GetSlideCount(), 4);
    EXPECT_EQ(m_pDoc->GetSlide(0), pFirst);
    EXPECT_EQ(m_pDoc->GetSlide(1), pSecond);
    CPageFrame* pCopy = m_pDoc->GetSlide(2);
    EXPECT_NE(pCopy, pFirst);
    EXPECT_EQ(pCopy->GetChildCount(), pFirst->GetChildCount());
    EXPECT_EQ(m_pDoc->GetSlide(3), pThird);
    EXPECT_EQ(m_pSorter->GetCurrentTool(), m_pSorter->GetBaseTool());
    m_pSorter->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    ASSERT_EQ(m_pDoc->GetSlideCount(), 3);
    EXPECT_EQ(m_pDoc->GetSlide(2), pThird);
}

// A slide dropped on the left half of a picture goes before that slide, on the right half
// after it: the place before the first slide is as wide as any other.
TEST_F(SlideDragTest, ASlideDroppedOnAPicturesLeftHalfGoesBeforeItAndOnItsRightHalfAfterIt)
{
    struct Case {
        const char* name;
        int nTarget;
        bool bLeft;
        std::vector<int> order; // the original indexes of the slides afterwards
    };
    const Case cases[] = {
        {"left half of the first", 0, true, {2, 0, 1}},
        {"right half of the first", 0, false, {0, 2, 1}},
        {"left half of the second", 1, true, {0, 2, 1}},
    };
    const std::vector<CPageFrame*> slides{m_pDoc->GetSlide(0), m_pDoc->GetSlide(1), m_pDoc->GetSlide(2)};
    for (const Case& c : cases) {
        const RECT image = m_pSorter->GetImageRect(c.nTarget);
        const int nQuarter = (image.right - image.left) / 4;
        POINT to{c.bLeft ? image.left + nQuarter : image.right - nQuarter, (image.top + image.bottom) / 2};
        m_pSorter->LPtoDP(&to);
        dragSlide(2, m_pSorter, to, false);
        ASSERT_EQ(m_pDoc->GetSlideCount(), 3) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_pDoc->GetSlide(i), slides[static_cast<size_t>(c.order[static_cast<size_t>(i)])])
                << c.name << ", place " << i;
        m_pSorter->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        Pump();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(m_pDoc->GetSlide(i), slides[static_cast<size_t>(i)]) << c.name << " undone";
    }
}

TEST_F(SlideDragTest, InsertionMarkersAreLinesAtTheCellEdgeThatASecondDrawingRemoves)
{
    struct Case {
        const char* name;
        int nKind;
        bool bRightEdge;
    };
    for (const Case& c : {Case{"after", CThumbnailView::DropAfter, true},
                          Case{"before", CThumbnailView::DropBefore, false}}) {
        CFrame* pSlide = m_pDoc->GetSlide(1);
        const RECT cell = m_pSorter->GetCellRect(1);
        const RECT image = m_pSorter->GetImageRect(1);
        const POINT at{c.bRightEdge ? cell.right : cell.left, (image.top + image.bottom) / 2};
        POINT device = at;
        m_pSorter->LPtoDP(&device);
        const COLORREF before = PixelAtDevice(m_pSorter, device);
        ASSERT_TRUE(m_pSorter->DrawDropFeedback(nullptr, pSlide, c.nKind, TRUE)) << c.name;
        // White drawn in exclusive-or: every channel of the pixel inverted.
        EXPECT_EQ(PixelAtDevice(m_pSorter, device), before ^ RGB(255, 255, 255)) << c.name;
        ASSERT_TRUE(m_pSorter->DrawDropFeedback(nullptr, pSlide, c.nKind, FALSE)) << c.name;
        EXPECT_EQ(PixelAtDevice(m_pSorter, device), before) << c.name;
    }
    EXPECT_FALSE(m_pSorter->DrawDropFeedback(nullptr, m_pDoc->GetSlide(1), 3, TRUE));
}

// Slides dragged into another presentation's sorter: a plain drag moves the slide there, in an
// undo step of each presentation, so that undo in the presentation it came from brings it back;
// a Control-drag copies it and leaves its own presentation as it was.
TEST_F(SlideDragTest, SlidesDraggedToAnotherPresentationMoveThereAndControlCopiesThem)
{
    CSorterView* pOther = openOtherPresentation(2);
    ASSERT_NE(pOther, nullptr);
    CPageFrame* pOtherFirst = m_pOtherDoc->GetSlide(0);
    CPageFrame* pOtherSecond = m_pOtherDoc->GetSlide(1);

    for (bool bCtrl : {false, true}) {
        SCOPED_TRACE(bCtrl ? "Control-drag" : "plain drag");
        m_pOtherDoc->SelectSlide(0);
        std::vector<CPageFrame*> slides;
        for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
            slides.push_back(m_pDoc->GetSlide(i));
        const int nShapes = slides[1]->GetChildCount();
        const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();

        // Slide 2 with its shapes onto the other sorter's first slide, which is selected there.
        dragSlide(1, pOther, imageCentre(pOther, 0), bCtrl);
        ASSERT_EQ(m_pOtherDoc->GetSlideCount(), 3);
        EXPECT_EQ(m_pOtherDoc->GetSlide(0), pOtherFirst);
        EXPECT_NE(m_pOtherDoc->GetSlide(1), slides[1]);
        EXPECT_EQ(m_pOtherDoc->GetSlide(1)->GetChildCount(), nShapes);
        EXPECT_EQ(m_pOtherDoc->GetSlide(2), pOtherSecond);
        if (bCtrl) {
            ASSERT_EQ(m_pDoc->GetSlideCount(), static_cast<int>(slides.size()));
            EXPECT_EQ(m_pDoc->GetSlide(1), slides[1]);
            EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps);
        } else {
            ASSERT_EQ(m_pDoc->GetSlideCount(), static_cast<int>(slides.size()) - 1);
            EXPECT_EQ(m_pDoc->GetSlide(1), slides[2]);
            EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps + 1);
            // As after Delete, the slide that followed the moved one is the selected one.
            ASSERT_EQ(m_pSorter->GetSelection()->GetChildCount(), 1);
            EXPECT_EQ(m_pSorter->GetSelection()->GetChildAt(0), slides[2]);
            m_pSorter->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
            Pump();
        }
        ASSERT_EQ(m_pDoc->GetSlideCount(), static_cast<int>(slides.size()));
        for (size_t i = 0; i < slides.size(); ++i)
            EXPECT_EQ(m_pDoc->GetSlide(static_cast<int>(i)), slides[i]) << i;
        EXPECT_EQ(slides[1]->GetChildCount(), nShapes);

        // Undo in the other presentation takes its new slide away again.
        pOther->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        Pump();
        ASSERT_EQ(m_pOtherDoc->GetSlideCount(), 2);
        EXPECT_EQ(m_pOtherDoc->GetSlide(1), pOtherSecond);
    }
}

// Every slide moved to another presentation: the presentation they came from is left with one
// new empty slide, as after deleting them all, and undo there brings them back.
TEST_F(SlideDragTest, MovingEverySlideToAnotherPresentationLeavesOneNewSlide)
{
    CSorterView* pOther = openOtherPresentation(1);
    ASSERT_NE(pOther, nullptr);
    std::vector<CPageFrame*> slides;
    for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
        slides.push_back(m_pDoc->GetSlide(i));

    m_pSorter->SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
    ASSERT_EQ(m_pSorter->GetSelection()->GetChildCount(), static_cast<int>(slides.size()));
    dragSlide(0, pOther, imageCentre(pOther, 0), false);
    EXPECT_EQ(m_pOtherDoc->GetSlideCount(), static_cast<int>(slides.size()) + 1);
    ASSERT_EQ(m_pDoc->GetSlideCount(), 1);
    CPageFrame* pNew = m_pDoc->GetSlide(0);
    EXPECT_EQ(std::find(slides.begin(), slides.end(), pNew), slides.end());
    EXPECT_EQ(pNew->GetChildCount(), 0);
    EXPECT_EQ(m_pSorter->GetSelection()->GetChildCount(), 1);

    m_pSorter->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Pump();
    ASSERT_EQ(m_pDoc->GetSlideCount(), static_cast<int>(slides.size()));
    for (size_t i = 0; i < slides.size(); ++i)
        EXPECT_EQ(m_pDoc->GetSlide(static_cast<int>(i)), slides[i]) << i;
}

// A file dropped on the sorter that places nothing (a media file that is not there) is refused
// without an undo step.
// Escape during a slide drag, plain or with Control, ends it where it is: the slides in their
// order, no undo step, the insertion marker gone and the sorter's pixels as before the press.
TEST_F(SlideDragTest, EscapeDuringASlideDragLeavesTheSlidesAndTheScreenAsBefore)
{
    HWND hSorter = m_pSorter->GetSafeHwnd();
    const POINT from = imageCentre(m_pSorter, 0);
    // The press selects the slide: that selection is made first, so the pixels hold it.
    PassDoubleClickTime();
    MousePress(hSorter, from.x, from.y);
    MouseRelease(hSorter, from.x, from.y);
    Pump();
    std::vector<CPageFrame*> slides;
    for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
        slides.push_back(m_pDoc->GetSlide(i));
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
    RECT client{0, 0, 0, 0};
    m_pSorter->GetClientRect(&client);
    auto pixels = [&]() {
        std::vector<COLORREF> out;
        for (LONG y = 0; y < client.bottom; y += 3)
            for (LONG x = 0; x < client.right; x += 3)
                out.push_back(PixelAtDevice(m_pSorter, POINT{x, y}));
        return out;
    };
    const std::vector<COLORREF> screen = pixels();
    for (bool bCtrl : {false, true}) {
        PassDoubleClickTime();
        const POINT to = imageCentre(m_pSorter, 1);
        MousePress(hSorter, from.x, from.y);
        MouseMoveTo(hSorter, from.x + 10, from.y + 10);
        if (bCtrl)
            platform::WinInjectKey(VK_CONTROL, true);
        MouseMoveTo(hSorter, to.x, to.y);
        platform::WinInjectKey(VK_ESCAPE, true);
        platform::WinInjectKey(VK_ESCAPE, false);
        MouseRelease(hSorter, to.x, to.y);
        if (bCtrl)
            platform::WinInjectKey(VK_CONTROL, false);
        Pump();
        ASSERT_EQ(m_pDoc->GetSlideCount(), static_cast<int>(slides.size())) << bCtrl;
        for (size_t i = 0; i < slides.size(); ++i)
            EXPECT_EQ(m_pDoc->GetSlide(static_cast<int>(i)), slides[i]) << bCtrl;
        EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps) << bCtrl;
        EXPECT_EQ(pixels(), screen) << bCtrl;
        EXPECT_EQ(m_pSorter->GetCurrentTool(), m_pSorter->GetBaseTool()) << bCtrl;
        EXPECT_EQ(::GetCapture(), nullptr) << bCtrl;
    }
}

TEST_F(SlideDragTest, ADropThatPlacesNothingOpensNoUndoStep)
{
    const int nSteps = m_pDoc->GetTransactionManager()->GetUndoStack().GetCount();
    const int nSlides = m_pDoc->GetSlideCount();
    m_pDoc->SetModifiedFlag(FALSE);
    POINT at = imageCentre(m_pSorter, 0);
    ::ClientToScreen(m_pSorter->GetSafeHwnd(), &at);
    platform::WinInjectFileDrop({"C:\\nowhere\\missing.wav"}, at.x, at.y);
    Pump();
    EXPECT_EQ(m_pDoc->GetTransactionManager()->GetUndoStack().GetCount(), nSteps);
    EXPECT_EQ(m_pDoc->GetSlideCount(), nSlides);
    EXPECT_FALSE(m_pDoc->IsModified());
}

} // namespace
} // namespace viewtest
