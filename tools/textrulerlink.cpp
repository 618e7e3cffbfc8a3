#include "tools/textrulerlink.h"

#include "document/frame.h"
#include "document/showdoc.h"
#include "objects/textobject.h"
#include "text/textattrset.h"
#include "text/texteditops.h"
#include "views/desktopsite.h"
#include "views/showview.h"

#include <algorithm>

namespace {

WDesktopRulers* rulersOf(CShowView* pView)
{
    CWnd* pParent = pView && pView->GetSafeHwnd() ? pView->GetParent() : nullptr;
    auto* pSite = dynamic_cast<WDesktopSite*>(pParent);
    WDesktopRulers* pRulers = pSite ? pSite->GetRulerManager() : nullptr;
    return pRulers && pRulers->IsShown() ? pRulers : nullptr;
}

// The frame's rectangle without a time, left <= right and top >= bottom (y up).
WorldRect frameRect(CFrame* pFrame)
{
    WorldRect r{0, 0, 0, 0};
    pFrame->GetRectAtTime(&r, nullptr);
    return WorldRect{std::min(r.left, r.right), std::max(r.top, r.bottom), std::max(r.left, r.right),
                     std::min(r.top, r.bottom)};
}

} // namespace

CTextRulerLink::~CTextRulerLink()
{
    Stop();
}

void CTextRulerLink::Follow(CShowView* pView, CFrame* pFrame, CTextObject* pText)
{
    WDesktopRulers* pRulers = rulersOf(pView);
    CTextStory* pStory = pText ? pText->GetStory() : nullptr;
    if (!pRulers || !pFrame || !pStory) {
        Stop();
        return;
    }
    // A drag on the ruler runs: its values are the ruler's until it ends.
    if (RulerInTextDrag(pRulers->GetRulerSet()))
        return;
    if (m_pRulers && m_pRulers != pRulers)
        Stop();
    m_pRulers = pRulers;
    m_pView = pView;
    m_pFrame = pFrame;
    m_pText = pText;
    TextAttrSet set{};
    TxtGetRangeAttrs(pStory, &set, 0, 0, 0, FALSE);
    RulerIndents indents;
    indents.FirstLine = set.firstIndent;
    indents.Left = set.leftIndent;
    indents.Right = set.rightIndent;
    RulerTabs tabs;
    tabs.Count = std::clamp<LONG>(set.tabCount, 0, kRulerMaxTabs);
    for (LONG i = 0; i < tabs.Count; ++i) {
        const TextTabStop& stop = set.tabStops[i];
        // The leader rides in the stop's spare word.
        tabs.Stops[i] = RulerTabStop{stop.leader, stop.kind, stop.position};
    }
    const WorldRect rect = frameRect(pFrame);
    POINT corner{rect.left, rect.top};
    pView->LPtoDP(&corner);
    pRulers->ShowTextRuler(this, corner, rect.right - rect.left, rect.top - rect.bottom, indents, tabs);
}

void CTextRulerLink::Stop()
{
    if (m_pRulers && m_pRulers->GetTextRulerClient() == this)
        m_pRulers->HideTextRuler();
    m_pRulers = nullptr;
    m_pView = nullptr;
    m_pFrame = nullptr;
    m_pText = nullptr;
}

int CTextRulerLink::CancelDrag()
{
    return m_pRulers ? RulerCancelDrag(m_pRulers->GetRulerSet()) : 0;
}

void CTextRulerLink::OnRulerIndents(const RulerIndents& indents)
{
    TextAttrSet set{};
    set.marks = kTxtMarkFirstIndent | kTxtMarkLeftIndent | kTxtMarkRightIndent;
    set.firstIndent = indents.FirstLine;
    set.leftIndent = indents.Left;
    set.rightIndent = indents.Right;
    apply(set);
}

void CTextRulerLink::OnRulerTabs(const RulerTabs& tabs)
{
    TextAttrSet set{};
    set.marks = kTxtMarkTabs;
    set.tabCount = static_cast<SHORT>(std::clamp<LONG>(tabs.Count & 0xFFFF, 0, kTxtMaxTabStops));
    for (int i = 0; i < set.tabCount; ++i)
        set.tabStops[i] = TextTabStop{tabs.Stops[i].Reserved, tabs.Stops[i].Kind, tabs.Stops[i].Position};
    apply(set);
}

void CTextRulerLink::apply(const TextAttrSet& set)
{
    CTextStory* pStory = m_pText ? m_pText->GetStory() : nullptr;
    if (!pStory || !m_pView)
        return;
    // One record of the text's undo: the paragraphs of the selection take the values.
    TxtSetRangeAttrs(pStory, set, 0, 0, 0);
    if (CShowDoc* pDoc = m_pView->GetDocument())
        pDoc->SetModifiedFlag(TRUE);
    m_pView->InvalidateObject(m_pFrame, 0, FALSE);
    Follow(m_pView, m_pFrame, m_pText);
}
