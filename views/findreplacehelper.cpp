#include "views/findreplacehelper.h"

#include "document/frameselection.h"
#include "document/framecollection.h"
#include "document/groupframe.h"
#include "document/pageframe.h"
#include "platform/framework/app.h"
#include "views/showview.h"

namespace {

// The process's helper: the first one made, until it goes.
struct HelperState {
    CFindReplaceHelper* pCurrent = nullptr;
};

HelperState& helperState()
{
    static HelperState s_state;
    return s_state;
}

// Find collects every leaf that is a text frame or holds graphic text.
int addTextLeaf(CFrame* pFrame, void* pArg)
{
    auto* pFrames = static_cast<CFrameSelection*>(pArg);
    if (pFrame->IsKind(KindTextObject) || pFrame->IsKind(KindMiniTextObject))
        pFrames->Select(pFrame, 1, 0, 1);
    return 1;
}

} // namespace

CFindReplaceHelper::CFindReplaceHelper()
{
    m_record.lStructSize = sizeof(FINDREPLACE);
    m_record.lpstrFindWhat = m_szFindWhat;
    m_record.wFindWhatLen = sizeof(m_szFindWhat);
    m_record.lpstrReplaceWith = m_szReplaceWith;
    m_record.wReplaceWithLen = sizeof(m_szReplaceWith);
    m_record.lCustData = reinterpret_cast<LPARAM>(m_custom);
    m_pFrames = new CFrameSelection;
    if (!helperState().pCurrent)
        helperState().pCurrent = this;
}

CFindReplaceHelper::~CFindReplaceHelper()
{
    forget();
    if (m_hDialog && ::IsWindow(m_hDialog))
        ::DestroyWindow(m_hDialog);
    setDialog(nullptr);
    m_pFrames->Release();
    if (helperState().pCurrent == this)
        helperState().pCurrent = nullptr;
}

CFindReplaceHelper* CFindReplaceHelper::GetCurrent()
{
    return helperState().pCurrent;
}

BOOL CFindReplaceHelper::IsDialogOpen() const
{
    return m_hDialog && ::IsWindow(m_hDialog);
}

void CFindReplaceHelper::setDialog(HWND hDialog)
{
    m_hDialog = hDialog;
    if (m_phSharedDialog)
        *m_phSharedDialog = hDialog;
}

void CFindReplaceHelper::forget()
{
    m_pFrames->DeselectAll(0);
    delete m_pIterator;
    m_pIterator = nullptr;
    m_pCurrentFrame = nullptr;
}

HWND CFindReplaceHelper::OnFind(CShowView* pView)
{
    return open(pView, FALSE);
}

HWND CFindReplaceHelper::OnReplace(CShowView* pView)
{
    return open(pView, TRUE);
}

HWND CFindReplaceHelper::open(CShowView* pView, BOOL bReplace)
{
    if (!pView || IsDialogOpen())
        return nullptr;
    m_record.Flags = FR_HIDEUPDOWN | FR_HIDEWHOLEWORD;
    m_record.hwndOwner = pView->GetSafeHwnd();
    m_record.hInstance = AfxGetInstanceHandle();
    forget();
    m_pCurrentFrame = pView->GetEditedTextBuffer();
    if (m_pCurrentFrame || pView->SearchesOwnText()) {
        m_bSingleText = 1;
    } else {
        m_bSingleText = 0;
        // The group holding the active page: for a slide, every slide.
        CGroupFrame* pActive = pView->GetActiveGroup();
        CGroupFrame* pGroup = pActive ? pActive->GetParent() : nullptr;
        if (pGroup) {
            if (bReplace)
                pGroup->CollectTextFrames(m_pFrames);
            else
                pGroup->ForEachLeaf(addTextLeaf, m_pFrames);
        }
        m_pIterator = new CFrameIterator(m_pFrames->GetChildren(), 1);
        // The notices of the emptied selection take the editor's handles away.
        if (CFrameSelection* pSelection = pView->GetSelection()) {
            pSelection->DeselectAll(1);
            pSelection->EndChange();
        }
        m_pCurrentFrame = bReplace ? m_pIterator->First() : nullptr;
    }
    HWND hDialog = bReplace ? ::ReplaceText(&m_record) : ::FindText(&m_record);
    setDialog(hDialog);
    if (!hDialog)
        forget();
    return hDialog;
}

void CFindReplaceHelper::OnFindReplaceMessage(CShowView* pView, FINDREPLACE* pRecord)
{
    if (!pRecord)
        return;
    if (pRecord->Flags & FR_DIALOGTERM) {
        forget();
        setDialog(nullptr);
        return;
    }
    if (!pView)
        return;
    if (m_bSingleText)
        pView->FindInEditedText(pRecord);
    else
        pView->FindReplaceInFrames(pRecord);
}

void CFindReplaceHelper::OnViewDestroyed(CShowView* pView)
{
    if (!pView || m_record.hwndOwner != pView->GetSafeHwnd())
        return;
    forget();
    if (IsDialogOpen())
        ::DestroyWindow(m_hDialog);
    setDialog(nullptr);
    m_record.hwndOwner = nullptr;
}
