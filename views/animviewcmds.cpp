// The animation view's editing commands: the next and previous key of the selected frames,
// adding keys at the current time, and opening the object property sheet at its transition
// or motion-path page.
#include "document/anim/animobject.h"
#include "document/anim/animtransactions.h"
#include "document/anim/orientation.h"
#include "document/frameselection.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/transaction.h"
#include "foundation/res.h"
#include "views/animview.h"
#include "views/patheditmode.h"
#include "views/viewids.h"

#include <functional>

namespace {

// Calls back for each selected frame that has an animation, in the selection's order.
void forEachAnimatedMember(CFrameSelection* pSelection,
                           const std::function<void(CFrame*, WAnimObject*)>& visit)
{
    if (!pSelection)
        return;
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        CFrame* pFrame = pSelection->GetChildAt(i);
        if (WAnimObject* pAnimation = pFrame ? pFrame->GetAnimObject() : nullptr)
            visit(pFrame, pAnimation);
    }
}

WTime startOf(const CFrame* pFrame)
{
    const WTime* pStart = pFrame->GetStartTime();
    return pStart ? *pStart : WTime();
}

WTime endOf(const CFrame* pFrame)
{
    const WTime* pEnd = pFrame->GetEndTime();
    return pEnd ? *pEnd : WTime();
}

// The time a key search of the frames proposes: the next key (bNext) starts from the page's
// end time and takes the start of a frame still to come or the nearest later key of a frame
// running now; the previous key starts from zero and takes the end of a frame already over or
// the nearest earlier key of a running frame. FALSE when no frame proposed a time.
BOOL keyTarget(CFrameSelection* pSelection, const WTime& now, const WTime& pageEnd, bool bNext,
               WTime* pTarget)
{
    *pTarget = bNext ? pageEnd : WTime();
    BOOL bProposed = FALSE;
    forEachAnimatedMember(pSelection, [&](CFrame* pFrame, WAnimObject* pAnimation) {
        const WTime start = startOf(pFrame), end = endOf(pFrame);
        if (bNext ? now.IsLess(start) : now.IsGreater(end)) {
            *pTarget = bNext ? start : end;
            bProposed = TRUE;
            return;
        }
        if (!pFrame->IsTimeWithin(&now))
            return;
        const WTime relative = WTimeSubtract(now, start);
        WTime key;
        const WOrientation& orientation = pAnimation->Orientation();
        const BOOL bFound = bNext ? orientation.GetNextKeyTime(relative, &key, WOrientation::TrackOffset)
                                  : orientation.GetPrevKeyTime(relative, &key, WOrientation::TrackOffset);
        if (!bFound)
            return;
        const WTime at = WTimeAdd(key, start);
        if (bNext ? at.IsLess(*pTarget) : at.IsGreater(*pTarget)) {
            *pTarget = at;
            bProposed = TRUE;
        }
    });
    return bProposed;
}

} // namespace

void WAnimView::GoToKey(bool bNext)
{
    WTime target;
    if (keyTarget(GetSelection(), m_currentTime, PageEndTime(), bNext, &target)) {
        m_bTimeControls = 1;
        SetCurrentTime(&target, TRUE);
    }
}

void WAnimView::UpdateKeyCommand(CCmdUI* pCmdUI, bool bNext)
{
    WTime target;
    pCmdUI->Enable(keyTarget(GetSelection(), m_currentTime, PageEndTime(), bNext, &target));
}

void WAnimView::OnFrameStep()
{
    CShowDoc* pDoc = GetDocument();
    const CPreferences* pSettings = pDoc ? pDoc->GetPreferences() : nullptr;
    if (!pSettings)
        return;
    WTime target;
    target.SetFrames(m_currentTime.GetTotalFrames() + pSettings->m_nDefaultDurationB);
    const WTime end = PageEndTime();
    if (target.IsGreater(end))
        target = end;
    m_bTimeControls = 1;
    SetCurrentTime(&target, TRUE);
}

void WAnimView::OnAnimClear()
{
    if (!IsPathToolCurrent()) {
        OnEditClear();
        return;
    }
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CTransactionList list;
    forEachAnimatedMember(GetSelection(), [&](CFrame* pFrame, WAnimObject*) {
        RemoveSelectedPathKeys(pFrame, pDoc, this, list);
    });
    if (list.GetCount() > 0) {
        auto* pComposite = new CCompositeTransaction(GetSelection(), pDoc, list);
        pComposite->SetDone();
        pComposite->SetName(ResLoadString(CPathEditMode::UndoRemoveNodes));
        pDoc->BeginUndoStep(CPathEditMode::UndoRemoveNodes);
        pDoc->AddTransaction(pComposite);
    }
    Invalidate();
}

void WAnimView::OnUpdateAnimClear(CCmdUI* pCmdUI)
{
    if (!IsPathToolCurrent()) {
        OnUpdateEditClear(pCmdUI);
        return;
    }
    BOOL bAny = FALSE;
    forEachAnimatedMember(GetSelection(), [&](CFrame*, WAnimObject* pAnimation) {
        for (LONG k = 0; !bAny && k < pAnimation->Orientation().GetKeyCount(WOrientation::TrackOffset); ++k)
            bAny = pAnimation->IsKeySelected(k);
    });
    pCmdUI->Enable(bAny);
}

void WAnimView::OnAddKey()
{
    CShowDoc* pDoc = GetDocument();
    CFrameSelection* pSelection = GetSelection();
    if (!pDoc || !pSelection)
        return;
    // Each animated frame gets an offset key at the current time holding the position it has
    // there, and with joint keys a scale key holding its size, as one undo step.
    pDoc->BeginUndoStep(IDS_UNDO_ADD_KEY);
    forEachAnimatedMember(pSelection, [&](CFrame* pFrame, WAnimObject* pAnimation) {
        WOrientation orientation(pAnimation->Orientation());
        orientation.KeyCurrentValuesAt(WTimeSubtract(m_currentTime, startOf(pFrame)), AnimJointKeys);
        auto* pTransaction = new COrientationTransaction(pFrame, orientation, pDoc);
        pTransaction->Do(nullptr);
        pDoc->AddTransaction(pTransaction);
    });
    // Every selected frame announces a change, also those without an animation.
    for (int i = 0; i < pSelection->GetChildCount(); ++i) {
        if (CFrame* pFrame = pSelection->GetChildAt(i))
            pFrame->NotifyChanged();
    }
}

void WAnimView::OnUpdateAddKey(CCmdUI* pCmdUI)
{
    BOOL bAny = FALSE;
    forEachAnimatedMember(GetSelection(), [&](CFrame*, WAnimObject*) { bAny = TRUE; });
    pCmdUI->Enable(bAny);
}

void WAnimView::OnTransitionPage()
{
    PostMessage(WM_COMMAND, ID_SLIDE_PROPERTIES_PAGE, 0);
}

void WAnimView::OnMotionPathPage()
{
    PostMessage(WM_COMMAND, ID_OBJECT_MOTION_PATH_PAGE, 0);
}

void WAnimView::OnUpdateSelectionNotEmpty(CCmdUI* pCmdUI)
{
    CFrameSelection* pSelection = GetSelection();
    pCmdUI->Enable(pSelection && pSelection->GetChildCount() > 0);
}
