#include "graphics/shapepages.h"

#include "fills/fillhandle.h"

namespace {

void sendApply(CWnd* pOwner, UINT nCommand)
{
    if (pOwner && ::IsWindow(pOwner->GetSafeHwnd()))
        pOwner->SendMessage(WM_COMMAND, nCommand, 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Fill

IMPLEMENT_DYNCREATE(WGSFillPage, WFillPage)

WFillHandle*& WGSFillPage::workingFill()
{
    // One working fill for every page of the class: the page that fills the sheet last wins.
    static WFillHandle* s_pFill = nullptr;
    return s_pFill;
}

WGSFillPage::~WGSFillPage()
{
    delete workingFill();
    workingFill() = nullptr;
}

void WGSFillPage::Init(CWnd* pOwner, FillAttrContext* pContext)
{
    m_pOwner = pOwner;
    WFillPage::Init(pOwner, pContext ? pContext : FillGetAttrContext(), &WGSFillPage::fillChanged, nullptr, FALSE);
}

void WGSFillPage::fillChanged(const FillRecord* pRecord)
{
    WFillHandle* pFill = WFillHandle::WFillHandleFromRecord(pRecord, FALSE);
    delete workingFill();
    workingFill() = pFill;
}

void WGSFillPage::SetFill(const WFillHandle* pFill)
{
    WFillHandle* pCopy = pFill ? WFillHandle::WFillHandleCopy(*pFill) : nullptr;
    delete workingFill();
    workingFill() = pCopy;
    if (GetSafeHwnd())
        SendMessage(WM_FILL_REFRESH, 0, 0);
}

const WFillHandle* WGSFillPage::GetFill()
{
    // A record the page's own Apply would not hand over (a pattern without its picture) is not
    // applied through the sheet either.
    // The page stays marked as changed for the other objects it is applied to.
    if (IsModified() && !m_bInApply && Context())
        (void)handOver();
    return workingFill();
}

const FillRecord* WGSFillPage::GetFillRecord()
{
    if (const WFillHandle* pFill = workingFill())
        if (const FillRecord* pRecord = pFill->GetRecord())
            return pRecord;
    return WFillPage::GetFillRecord();
}

void WGSFillPage::Apply()
{
    if (!IsModified())
        return;
    m_bInApply = TRUE;
    WFillPage::Apply();
    m_bInApply = FALSE;
    sendApply(m_pOwner, ID_APPLY_PAGE);
}

// ---------------------------------------------------------------------------------------------
// Outline

IMPLEMENT_DYNCREATE(WGSOutlinePage, WOutlinePage)

void WGSOutlinePage::Init(CWnd* pOwner, FillAttrContext* pContext)
{
    SetOutline(pOwner, pContext ? pContext : FillGetAttrContext(), nullptr);
}

void WGSOutlinePage::ShowOutline(const OutlineRecord& record)
{
    SetOutline(m_pHost, m_pContext, &record);
    if (GetSafeHwnd())
        SendMessage(WM_OUTLINE_REFRESH, 0, 0);
}

const OutlineRecord& WGSOutlinePage::GetOutline()
{
    if (IsModified() && !m_bInApply && GetSafeHwnd()) {
        // The page's own Apply reads the controls; it sends nothing while committing.
        m_bInApply = TRUE;
        ApplyPage();
        m_bInApply = FALSE;
        SetModified(TRUE);
    }
    return GetWorkingRecord();
}

void WGSOutlinePage::Apply()
{
    if (m_bInApply)
        return;
    m_bInApply = TRUE;
    sendApply(m_pHost, ID_APPLY_PAGE);
    m_bInApply = FALSE;
}
