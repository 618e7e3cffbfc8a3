// Find and replace in the views: the base view's routing of the dialogs' message and the page
// views' search through the text frames of the presentation.
#include "views/pageview.h"

#include "document/drawobjectframe.h"
#include "document/framecollection.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "objects/minitextobject.h"
#include "objects/rendercontext.h"
#include "objects/textobject.h"
#include "objects/vistobject.h"
#include "platform/framework/cmdtarget.h"
#include "platform/system/codepage.h"
#include "views/findreplacehelper.h"
#include "views/showtool.h"
#include "views/viewids.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT kCodePage = 1252;

// The text object of a text frame; null for other frames.
CTextObject* textObjectOf(CFrame* pFrame)
{
    auto* pContentFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    return pContentFrame ? dynamic_cast<CTextObject*>(pContentFrame->GetContent()) : nullptr;
}

// The graphic text wrapper of a frame; null for other frames.
CMiniTextObject* graphicTextOf(CFrame* pFrame)
{
    auto* pContentFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    return pContentFrame ? dynamic_cast<CMiniTextObject*>(pContentFrame->GetContent()) : nullptr;
}

// 8-bit text to 16-bit characters (no terminator).
std::vector<WCHAR> widen(const char* pText, int nLength)
{
    std::vector<WCHAR> wide(static_cast<size_t>(nLength));
    if (nLength > 0) {
        const int nDone =
            MultiByteToWideChar(kCodePage, 0, pText, nLength, wide.data(), nLength);
        wide.resize(static_cast<size_t>(nDone > 0 ? nDone : 0));
    }
    return wide;
}

size_t wideLength(const WCHAR* pText)
{
    size_t n = 0;
    while (pText && pText[n])
        ++n;
    return n;
}

// Lower case of the letters of code page 1252.
WCHAR foldCase(WCHAR c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<WCHAR>(c + 0x20);
    switch (c) {
    case 0x0152: // OE ligature
    case 0x0160: // S caron
    case 0x017D: // Z caron
        return static_cast<WCHAR>(c + 1);
    case 0x0178: // Y diaeresis
        return 0x00FF;
    default:
        return c;
    }
}

// The first occurrence of the find text at or after nFrom; -1 when none (or an empty find).
long findIn(const std::vector<WCHAR>& text, size_t nFrom, const WCHAR* pFind, size_t nFind,
            int bMatchCase)
{
    if (nFind == 0 || text.size() < nFind)
        return -1;
    for (size_t i = nFrom; i + nFind <= text.size(); ++i) {
        size_t k = 0;
        for (; k < nFind; ++k) {
            const WCHAR a = text[i + k];
            const WCHAR b = pFind[k];
            if (a != b && (bMatchCase || foldCase(a) != foldCase(b)))
                break;
        }
        if (k == nFind)
            return static_cast<long>(i);
    }
    return -1;
}

bool frameContains(CFrame* pFrame, const WCHAR* pFind, int bMatchCase)
{
    if (CMiniTextObject* pGraphicText = graphicTextOf(pFrame))
        return wideLength(pFind) > 0 && pGraphicText->FindText(reinterpret_cast<const WORD*>(pFind), bMatchCase ? 1 : 0);
    CTextObject* pText = textObjectOf(pFrame);
    if (!pText)
        return false;
    const CString& strText = pText->GetText();
    const std::vector<WCHAR> text = widen(strText, strText.GetLength());
    return findIn(text, 0, pFind, wideLength(pFind), bMatchCase) >= 0;
}

// Copies 8-bit text into a terminated 16-bit buffer of nChars characters.
void widenInto(const char* pText, WCHAR* pOut, int nChars)
{
    int nLength = 0;
    while (pText && pText[nLength] && nLength < nChars - 1)
        ++nLength;
    const int nDone = nLength > 0 ? MultiByteToWideChar(kCodePage, 0, pText, nLength, pOut, nChars - 1) : 0;
    pOut[nDone > 0 ? nDone : 0] = 0;
}

// The frame's nearest page.
CPageFrame* pageOf(CFrame* pFrame)
{
    for (CFrame* p = pFrame ? pFrame->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pPage = dynamic_cast<CPageFrame*>(p))
            return pPage;
    return nullptr;
}

// The next frame of the list holding the text: from the first frame when there is no current
// frame, else from the one after it; a miss wraps around once.
CFrame* nextHit(CFindReplaceHelper* pHelper, const WCHAR* pFind, int bMatchCase)
{
    CFrameIterator* pIterator = pHelper->GetIterator();
    for (int nPass = 0; nPass < 2; ++nPass) {
        CFrame* pFrame = nullptr;
        if (!pHelper->GetCurrentFrame()) {
            pIterator->SetIndex(-1);
            pFrame = pIterator->First();
        } else {
            pFrame = pIterator->Next();
        }
        for (; pFrame; pFrame = pIterator->Next())
            if (frameContains(pFrame, pFind, bMatchCase))
                return pFrame;
        pHelper->SetCurrentFrame(nullptr);
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The base view

CFrame* CShowView::GetEditedTextBuffer()
{
    CShowTool* pTool = GetCurrentTool();
    if (!pTool || pTool->GetToolType() != ToolTextEdit)
        return nullptr;
    return pTool->GetEditedText();
}

LRESULT CShowView::OnFindReplace(WPARAM /*wParam*/, LPARAM lParam)
{
    if (CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent())
        pHelper->OnFindReplaceMessage(this, reinterpret_cast<FINDREPLACE*>(lParam));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The page views

void CPageView::OnFind()
{
    if (OfferCommand(ID_EDIT_FIND))
        return;
    if (CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent())
        pHelper->OnFind(this);
}

void CPageView::OnReplace()
{
    if (OfferCommand(ID_EDIT_REPLACE))
        return;
    if (CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent())
        pHelper->OnReplace(this);
}

void CPageView::OnUpdateFindReplace(CCmdUI* pCmdUI)
{
    // The current tool answers under the ids it is offered the commands by.
    const UINT nId = pCmdUI->m_nID;
    pCmdUI->m_nID = nId == ID_FIND ? ID_EDIT_FIND : ID_EDIT_REPLACE;
    const BOOL bOffered = OfferUpdate(pCmdUI);
    pCmdUI->m_nID = nId;
    if (bOffered)
        return;
    CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent();
    CPageFrame* pPage = GetActivePage();
    pCmdUI->Enable(pHelper && !pHelper->IsDialogOpen() && pPage && pPage->HasText());
}

void CPageView::OnUpdatePageThesaurus(CCmdUI* pCmdUI)
{
    if (!OfferUpdate(pCmdUI))
        pCmdUI->Enable(TRUE);
}

void CPageView::FindInEditedText(FINDREPLACE* pRecord)
{
    if (CTextObject* pText = textObjectOf(GetEditedTextBuffer()))
        pText->FindReplace(this, pRecord);
}

int CPageView::ReplaceInFrame(CFrame* pFrame, int bMatchCase, const WCHAR* pFind,
                              const WCHAR* pReplace)
{
    if (CMiniTextObject* pGraphicText = graphicTextOf(pFrame))
        return pFind && pReplace ? pGraphicText->ReplaceText(reinterpret_cast<const WORD*>(pFind),
                                                             reinterpret_cast<const WORD*>(pReplace), bMatchCase ? 1 : 0)
                                 : 0;
    CTextObject* pText = textObjectOf(pFrame);
    if (!pText || !pFind || !pReplace)
        return 0;
    // The story replaces its text in place, so the characters keep their attributes, and it
    // records itself in the open undo step.
    return pText->ReplaceAll(reinterpret_cast<const WORD*>(pFind),
                             reinterpret_cast<const WORD*>(pReplace), bMatchCase ? 1 : 0);
}

void CPageView::FindReplaceInFrames(FINDREPLACE* pRecord)
{
    CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent();
    CShowDoc* pDoc = GetDocument();
    if (!pHelper || !pRecord || !pHelper->GetIterator() || !pDoc)
        return;
    const int bMatchCase = (pRecord->Flags & FR_MATCHCASE) != 0;
    const bool bFindNext = (pRecord->Flags & FR_FINDNEXT) != 0;
    const bool bReplace = (pRecord->Flags & FR_REPLACE) != 0;
    const bool bReplaceAll = (pRecord->Flags & FR_REPLACEALL) != 0;
    CWaitCursor wait;
    WCHAR* pFind = pHelper->GetWideFindText();
    widenInto(pRecord->lpstrFindWhat, pFind, CFindReplaceHelper::kWideFindChars);
    WCHAR replace[CFindReplaceHelper::kWideFindChars];
    widenInto(pRecord->lpstrReplaceWith, replace, CFindReplaceHelper::kWideFindChars);

    CFrame* pFound = nullptr;
    CFrame* pCurrent = pHelper->GetCurrentFrame();
    if (!bFindNext && (bReplace || bReplaceAll) && pCurrent &&
        frameContains(pCurrent, pFind, bMatchCase))
        pFound = pCurrent;
    CFrame* pFirstReplaced = nullptr;
    CPageFrame* pLastPage = nullptr;
    bool bFirstHit = true;
    bool bStepOpen = false;
    for (;;) {
        if (!pFound)
            pFound = nextHit(pHelper, pFind, bMatchCase);
        if (!pFound)
            break;
        pHelper->SetCurrentFrame(pFound);
        CPageFrame* pPage = pageOf(pFound);
        CFrameSelection* pSelection = GetSelection();
        if (bFirstHit || pPage != pLastPage) {
            if (pSelection)
                pSelection->DeselectAll(0);
            CPageFrame* pActive = GetActivePage();
            CGroupFrame* pPages = pActive ? pActive->GetParent() : nullptr;
            if (pPage && pPages && pPages->IndexOfChild(pPage) >= 0)
                SelectPage(pPages->IndexOfChild(pPage));
            if ((pSelection = GetSelection()) != nullptr)
                pSelection->Select(pFound, 0, 1, 0);
            Invalidate(TRUE);
        } else if (pSelection) {
            // The selection's notices take the editor's handles away and draw them again.
            pSelection->Select(pFound, 1, 1, 0);
        }
        bFirstHit = false;
        pLastPage = pPage;
        if (pFound == pFirstReplaced)
            break;
        if (!bReplace && !bReplaceAll)
            break;
        // The replacements of one command are one undo step.
        if (!bStepOpen)
            pDoc->BeginUndoStep(IDS_UNDO_REPLACE);
        bStepOpen = true;
        ReplaceInFrame(pFound, bMatchCase, pFind, replace);
        pFound->NotifyChanged();
        InvalidateObject(pFound, HintFrameAttribute, TRUE);
        if (!pFirstReplaced)
            pFirstReplaced = pFound;
        if (!bReplaceAll)
            break;
        pFound = nullptr;
    }
}

BOOL CPageView::PreFilterMouse(UINT /*nFlags*/, int x, int y)
{
    CFindReplaceHelper* pHelper = CFindReplaceHelper::GetCurrent();
    if (!pHelper || !pHelper->IsDialogOpen())
        return TRUE;
    CFrame* pEdited = GetEditedTextBuffer();
    if (!pEdited)
        return FALSE;
    POINT world{x, y};
    DPtoLP(&world);
    WorldRect rect{0, 0, 0, 0};
    pEdited->GetRectAtTime(&rect, GetCurrentTime());
    SIZE tolerance{0, 0};
    GetHitTolerance(&tolerance);
    const LONG left = std::min(rect.left, rect.right) - tolerance.cx;
    const LONG right = std::max(rect.left, rect.right) + tolerance.cx;
    const LONG bottom = std::min(rect.top, rect.bottom) - tolerance.cy;
    const LONG top = std::max(rect.top, rect.bottom) + tolerance.cy;
    return world.x >= left && world.x <= right && world.y >= bottom && world.y <= top;
}
