// The fixture of the outline view tests: the view test presentation with a titled slide
// holding a two-level body, and helpers that type, press keys, click and run commands.
#pragma once

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "objects/placeholdertext.h"
#include "platform/framework/doctemplate.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/views/viewtest.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/slideview.h"

#include <string>
#include <vector>

namespace viewtest {

inline CDrawObjectFrame* addText(CPageFrame* pSlide, CTextObject* pText, const WorldRect& rect)
{
    auto* pFrame = new CDrawObjectFrame(pText);
    WorldRect at = rect;
    pFrame->SetRectAtTime(&at, nullptr);
    pSlide->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
    return pFrame;
}

// Three slides: "Views" (with the fixture's shape and picture), "Budget" with a body of a
// level-0 and a level-1 paragraph, and "Plans".
class OutlineViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        auto* pTitle = new CTitleTextObject(kTitleRect);
        pTitle->SetText("Budget");
        addText(m_pDoc->GetSlide(1), pTitle, kTitleRect);
        auto* pBody = new CBodyTextObject(kShapeRect);
        pBody->SetText("Costs\r\tRent");
        addText(m_pDoc->GetSlide(1), pBody, kShapeRect);
        pTitle = new CTitleTextObject(kTitleRect);
        pTitle->SetText("Plans");
        addText(m_pDoc->GetSlide(2), pTitle, kTitleRect);
    }

    COutlineView* ShowOutline()
    {
        auto* pView = dynamic_cast<COutlineView*>(Show(RUNTIME_CLASS(COutlineView)));
        if (pView)
            pView->SetFocus();
        Pump();
        return pView;
    }

    static std::string TextOf(CDrawObjectFrame* pFrame)
    {
        CTextObject* pText = COutlineText::TextOf(pFrame);
        return pText ? std::string(static_cast<LPCSTR>(pText->GetText())) : std::string();
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
            titles.push_back(TextOf(m_pDoc->GetSlide(i)->GetTitleFrame()));
        return titles;
    }
    std::vector<std::string> Bodies() const
    {
        std::vector<std::string> bodies;
        for (int i = 0; i < m_pDoc->GetSlideCount(); ++i)
            bodies.push_back(TextOf(m_pDoc->GetSlide(i)->GetBodyFrame()));
        return bodies;
    }

    void Type(const char* text)
    {
        testing_support::KeyText(text);
        Pump();
    }
    void Key(int vk, bool ctrl = false, bool shift = false)
    {
        testing_support::KeyStroke(vk, shift, ctrl);
        Pump();
    }
    // A press and release of the left button at a world point of the view.
    void ClickAt(CShowView* pView, POINT world)
    {
        pView->LPtoDP(&world);
        pView->ClientToScreen(&world);
        platform::WinInjectMouseMove(world.x, world.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, world.x, world.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, world.x, world.y);
        Pump();
    }
    void Command(CWnd* pView, UINT nId)
    {
        pView->SendMessage(WM_COMMAND, nId, 0);
        Pump();
    }
    // A slide view of the presentation in a frame beside the outline; null when it could not
    // be made.
    CSlideView* OpenSlideView(CFrameWnd** ppFrame)
    {
        auto* pSlideFrame = new CFrameWnd;
        *ppFrame = pSlideFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CSlideView);
        context.m_pCurrentDoc = m_pDoc;
        if (!pSlideFrame->Create(nullptr, "Slide", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(320, 0, 960, 480), nullptr, nullptr, 0, &context))
            return nullptr;
        pSlideFrame->InitialUpdateFrame(m_pDoc, TRUE);
        Pump();
        return dynamic_cast<CSlideView*>(pSlideFrame->GetActiveView());
    }
};

} // namespace viewtest
