// The fixture of the outline view tests: the view test presentation with a titled slide
// holding a two-level body, and helpers that type, press keys, click and run commands.
#pragma once

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/placeholdertext.h"
#include "platform/framework/doctemplate.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/input.h"
#include "tests/views/outlinelooks.h"
#include "tests/views/viewtest.h"
#include "views/outlinetext.h"
#include "views/outlineview.h"
#include "views/slideview.h"

#include <algorithm>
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

// A text in the tests' form: each body paragraph's outline level (its bullet indent) as that
// many leading tabs, paragraphs ended by 13.
inline std::string LevelForm(const CTextObject* pText)
{
    std::string form;
    if (!pText)
        return form;
    auto* pBody = dynamic_cast<const CBodyTextObject*>(pText);
    const std::string text = static_cast<LPCSTR>(pText->GetText());
    LONG nPara = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(text.find('\r', start), text.size());
        if (pBody)
            form.append(static_cast<size_t>(pBody->ParagraphLevel(nPara, CBodyTextObject::LevelCount)), '\t');
        form += text.substr(start, end - start);
        if (end >= text.size())
            return form;
        form += '\r';
        start = end + 1;
        ++nPara;
    }
}

// Gives a text the paragraphs of the tests' form; a body's leading tabs become levels.
inline void SetLevelForm(CTextObject* pText, const std::string& form)
{
    auto* pBody = dynamic_cast<CBodyTextObject*>(pText);
    if (!pBody) {
        pText->SetText(form.c_str());
        return;
    }
    std::string text;
    std::vector<LONG> levels;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(form.find('\r', start), form.size());
        size_t first = start;
        while (first < end && form[first] == '\t')
            ++first;
        levels.push_back(static_cast<LONG>(first - start));
        text += form.substr(first, end - first);
        if (end >= form.size())
            break;
        text += '\r';
        start = end + 1;
    }
    pBody->SetText(text.c_str());
    pBody->SetParagraphLevels(levels, nullptr);
}

// Sets the whole text in a size of points.
inline void SetTextSize(CTextObject* pText, LONG nPoints)
{
    CTextAttributes size;
    size.m_dwMarks = CTextAttributes::MarkSize;
    size.m_nSize = nPoints;
    pText->ApplyCharAttributes(size, 0);
}

// Sets every slide's title in a size of points (36 stands larger than the bodies, as a
// master's titles do).
inline void SetTitleSizes(CShowDoc* pDoc, LONG nPoints)
{
    for (int i = 0; i < pDoc->GetSlideCount(); ++i)
        if (CTextObject* pText = COutlineText::TextOf(pDoc->GetSlide(i)->GetTitleFrame()))
            SetTextSize(pText, nPoints);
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
        SetLevelForm(pBody, "Costs\r\tRent");
        addText(m_pDoc->GetSlide(1), pBody, kShapeRect);
        pTitle = new CTitleTextObject(kTitleRect);
        pTitle->SetText("Plans");
        addText(m_pDoc->GetSlide(2), pTitle, kTitleRect);
        SetTitleSizes(m_pDoc, 36);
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
        return LevelForm(COutlineText::TextOf(pFrame));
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
