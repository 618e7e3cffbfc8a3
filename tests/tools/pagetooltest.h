// The fixture of the page views' tool tests: a slide view on the headless screen with a
// 127000-unit grid, injected drags, the slide's stored bytes and the view's pixels.
#pragma once

#include "tests/views/viewtest.h"
#include "tests/views/viewcmdtest.h"

#include "tests/support/input.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "graphics/graphicobject.h"
#include "graphics/path.h"
#include "objects/drawobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/memfile.h"
#include "platform/window/display.h"
#include "views/pageview.h"
#include "views/slideview.h"
#include "views/viewids.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace viewtest {

using testing_support::MouseMoveTo;
using testing_support::MousePress;
using testing_support::MouseRelease;
using testing_support::PassDoubleClickTime;

inline WorldRect rectOf(CFrame* pFrame)
{
    WorldRect r{0, 0, 0, 0};
    pFrame->GetRectAtTime(&r, nullptr);
    return r;
}

class PageToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pView = dynamic_cast<CPageView*>(Show(ViewClass()));
        ASSERT_NE(m_pView, nullptr);
        m_hView = m_pView->GetSafeHwnd();
        m_pSlide = m_pDoc->GetSlide(0);
        m_pDoc->m_gridSpacing = POINT{127000, 127000};
    }
    // The class of the view shown.
    virtual CRuntimeClass* ViewClass() { return RUNTIME_CLASS(CSlideView); }
    POINT device(POINT world)
    {
        m_pView->LPtoDP(&world);
        return world;
    }
    POINT world(POINT device)
    {
        m_pView->DPtoLP(&device);
        return device;
    }
    // World units of one device pixel.
    LONG pixel()
    {
        RECT r{0, 0, 100, 100};
        m_pView->DPtoLPRect(&r);
        return std::abs(r.right - r.left) / 100 + 1;
    }
    void command(UINT nId)
    {
        m_pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    void key(int vk, bool down)
    {
        platform::WinInjectKey(vk, down);
        Pump();
    }
    // Presses at the first device point, moves through the rest and, unless held, releases
    // at the last. A whole gesture is queued before it is handled, as a user's would be by
    // the time a drag and drop loop reads it; a held one is handled step by step.
    void drag(std::initializer_list<POINT> points, bool bRelease = true)
    {
        PassDoubleClickTime();
        const POINT first = *points.begin();
        MousePress(m_hView, first.x, first.y);
        if (!bRelease)
            Pump();
        POINT last = first;
        for (POINT p : points) {
            if (p.x == first.x && p.y == first.y)
                continue;
            MouseMoveTo(m_hView, p.x, p.y);
            if (!bRelease)
                Pump();
            last = p;
        }
        if (bRelease)
            MouseRelease(m_hView, last.x, last.y);
        Pump();
    }
    void click(POINT p) { drag({p}); }
    // Two clicks at the point within the double-click time, Ctrl held when asked.
    void doubleClick(POINT p, bool bCtrl = false)
    {
        PassDoubleClickTime();
        if (bCtrl)
            platform::WinInjectKey(VK_CONTROL, true);
        MousePress(m_hView, p.x, p.y);
        MouseRelease(m_hView, p.x, p.y);
        MousePress(m_hView, p.x, p.y);
        MouseRelease(m_hView, p.x, p.y);
        if (bCtrl)
            platform::WinInjectKey(VK_CONTROL, false);
        Pump();
    }
    // The stored form of the slide's frames (through one selection, whose own number is
    // stored with them).
    std::vector<BYTE> storedBytes() { return StoredFrames(m_pDoc, m_pSlide, m_stored); }
    // Every screen pixel of the view's client area: drag feedback is often a one-pixel outline,
    // which a sample of the pixels can miss wholly, depending on where the zoom puts the shape.
    std::vector<COLORREF> pixels() { return ClientPixels(m_pView); }
    // What the view shows is what a repaint of the whole view draws: no feedback is left over
    // and no change is missing.
    void expectScreenAsRepainted(const char* name)
    {
        const std::vector<COLORREF> shown = pixels();
        m_pView->Invalidate(FALSE);
        Pump();
        EXPECT_EQ(pixels(), shown) << name;
    }
    // Undo and redo the newest step twice: the bytes go back to before and forward to after
    // each time, so that neither rounding nor drift creeps in.
    void expectUndoRedo(const std::vector<BYTE>& before, const char* name)
    {
        const std::vector<BYTE> after = storedBytes();
        EXPECT_NE(after, before) << name;
        for (int nRound = 0; nRound < 2; ++nRound) {
            command(ID_EDIT_UNDO);
            EXPECT_EQ(storedBytes(), before) << name << " undo " << nRound;
            command(ID_EDIT_REDO);
            EXPECT_EQ(storedBytes(), after) << name << " redo " << nRound;
        }
    }
    void selectShape()
    {
        CFrameSelection* pSelection = m_pView->GetSelection();
        pSelection->DeselectAll(1);
        click(shapeCentre());
        ASSERT_EQ(pSelection->GetChildCount(), 1);
        ASSERT_EQ(pSelection->GetChildAt(0), m_pShape);
    }
    POINT shapeCentre()
    {
        return device(POINT{(kShapeRect.left + kShapeRect.right) / 2,
                            (kShapeRect.top + kShapeRect.bottom) / 2});
    }
    // The device place of a scale handle of the shape (5 pixels outside its bounds).
    POINT handle(int nHandle)
    {
        RECT r{kShapeRect.left, kShapeRect.top, kShapeRect.right, kShapeRect.bottom};
        m_pView->LPtoDPRect(&r);
        ::InflateRect(&r, 5, 5);
        const LONG c = r.left + (r.right - r.left) / 2;
        const LONG m = r.top + (r.bottom - r.top) / 2;
        switch (nHandle) {
        case 2: return POINT{c, r.top};
        case 3: return POINT{r.right, r.top};
        case 5: return POINT{r.right, r.bottom};
        default: return POINT{r.left, m};
        }
    }

    CPageView* m_pView = nullptr;
    HWND m_hView = nullptr;
    CPageFrame* m_pSlide = nullptr;
    CFrameSelection m_stored;
};

// The path of the graphic object of a frame, or null.
inline std::unique_ptr<WPath> PathOf(CFrame* pFrame)
{
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    CDrawObject* pContent = pDrawFrame ? pDrawFrame->GetContent() : nullptr;
    auto* pObject = pContent ? dynamic_cast<WGraphicObject*>(pContent->GetGraphicObject()) : nullptr;
    return std::unique_ptr<WPath>(pObject ? pObject->CopyPath() : nullptr);
}

} // namespace viewtest
