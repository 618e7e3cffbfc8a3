#include "views/behaviordesktop.h"

#include "document/geomtransactions.h"
#include "platform/framework/app.h"
#include "platform/framework/wnd.h"
#include "views/handoutview.h"
#include "views/pageview.h"
#include "views/slideview.h"
#include "views/speakerview.h"

namespace {

void sendToMainWindow(UINT nCommand)
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, nCommand, 0);
}

} // namespace

BOOL WAddPageBehavior::Run()
{
    CShowDoc* pDoc = m_pView ? m_pView->GetDocument() : nullptr;
    if (!pDoc)
        return FALSE;
    // The count and flag of the last request stay; only the side changes.
    pDoc->SetInsertSlideParams(pDoc->GetInsertSlideFlag(), m_nPosition, pDoc->GetInsertSlideCount());
    sendToMainWindow(kInsertSlidesCommand);
    return TRUE;
}

UINT WGotoPageBehavior::CommandFor(const CPageView* pView)
{
    // The background view is a slide view too.
    if (dynamic_cast<const CSlideView*>(pView))
        return kGotoSlide;
    if (dynamic_cast<const CHandoutView*>(pView))
        return kGotoHandout;
    if (dynamic_cast<const CSpeakerView*>(pView))
        return kGotoSpeakerNote;
    return 0;
}

BOOL WGotoPageBehavior::Run()
{
    if (!m_pView)
        return FALSE;
    if (const UINT nCommand = CommandFor(m_pView))
        sendToMainWindow(nCommand);
    return TRUE;
}

BOOL WVistOriginBehavior::TrackPoint(POINT* pPoint)
{
    if (!m_pView)
        return FALSE;
    m_pView->DPtoLP(pPoint);
    return TRUE;
}

BOOL WVistOriginBehavior::Run()
{
    if (!m_pView)
        return FALSE;
    return m_pView->SetRulerOrigin(POINT{m_nX, m_nY});
}

BOOL CVistGuidelineBehavior::TrackPoint(POINT* pPoint)
{
    if (!m_pView)
        return FALSE;
    m_pView->DPtoLP(pPoint);
    return TRUE;
}

BOOL CVistGuidelineBehavior::AddVerticalGuideline(POINT* pPoint)
{
    return addGuideline(0, *pPoint);
}

BOOL CVistGuidelineBehavior::AddHorizontalGuideline(POINT* pPoint)
{
    return addGuideline(1, *pPoint);
}

BOOL CVistGuidelineBehavior::addGuideline(LONG nOrientation, POINT point)
{
    CGuidelineArray* pGuidelines = m_pView ? m_pView->GetGuidelines() : nullptr;
    if (!pGuidelines)
        return FALSE;
    // Dropped onto a guideline of the same orientation: nothing new.
    POINT snapped = point;
    if (m_pView->SnapToGuides(pGuidelines, nOrientation, &snapped))
        return TRUE;
    CShowDoc* pDoc = m_pView->GetDocument();
    if (!pDoc)
        return FALSE;
    const LONG nPosition = nOrientation ? point.y : point.x;
    pDoc->BeginUndoStep(kUndoAddGuideline);
    auto* pTransaction = new CGuidelineTransaction(CGuidelineTransaction::TypeAdd, nOrientation, nPosition, 0,
                                                   pGuidelines, 1, pDoc);
    const int bDone = pTransaction->Do(m_pView);
    pDoc->AddTransaction(pTransaction);
    return bDone ? TRUE : FALSE;
}

BOOL CVistPopupGuidelineBehavior::Run()
{
    if (m_pView)
        sendToMainWindow(kGuidelinesCommand);
    return TRUE;
}
