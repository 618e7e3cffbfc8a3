// The object property sheet of a selection: the pages every selected object shares, filled
// from the first and applied to all.
#include "graphics/graphicselection.h"

#include "graphics/propertypageset.h"
#include "platform/framework/propertypage.h"
#include "platform/framework/propertysheet.h"

#include <vector>

namespace {

// Reloads the page's controls from its values.
constexpr UINT WM_PAGE_REFRESH = 0x5094;

} // namespace

void WGraphicSelection::UpdatePropertySheet(CWnd* pOwner, CPropertySheet* pSheet, FillAttrContext* pContext)
{
    if (!pSheet)
        return;
    WPropertyPageSet pages;
    for (int i = 0; i < pSheet->GetPageCount(); ++i)
        pages.SetAt(pSheet->GetPage(i), 0);
    int nExisting = pages.GetCount();
    for (POSITION position = m_members.GetHeadPosition(); position;)
        static_cast<WGraphicObject*>(m_members.GetNext(position))->AddPropertyPages(pOwner, pages, pContext);

    // Existing pages come first in the set, and new ones were entered behind them.
    LONG nSelected = m_members.GetCount();
    std::vector<CPropertyPage*> toAdd;
    std::vector<CPropertyPage*> toRemove;
    for (int i = 0; i < pages.GetCount(); ++i) {
        CPropertyPage* pPage = pages.GetAt(i);
        LONG nCount = 0;
        pages.Lookup(pPage, nCount);
        bool bExisting = i < nExisting;
        if (nCount == nSelected) {
            if (!bExisting)
                toAdd.push_back(pPage);
        } else if (bExisting) {
            toRemove.push_back(pPage);
        } else {
            delete pPage;
        }
    }
    for (CPropertyPage* pPage : toAdd)
        pSheet->AddPage(pPage);
    for (CPropertyPage* pPage : toRemove) {
        pSheet->RemovePage(pPage);
        delete pPage;
    }
    InitPropertySheet(pSheet);
}

void WGraphicSelection::InitPropertySheet(CPropertySheet* pSheet)
{
    if (!pSheet)
        return;
    int nPhase = 1;
    for (POSITION position = m_members.GetHeadPosition(); position; ++nPhase)
        static_cast<WGraphicObject*>(m_members.GetNext(position))->InitPropertyPages(pSheet, nPhase);
    for (int i = 0; i < pSheet->GetPageCount(); ++i) {
        CPropertyPage* pPage = pSheet->GetPage(i);
        if (pPage->GetSafeHwnd())
            pPage->SendMessage(WM_PAGE_REFRESH, 0, 0);
        pPage->SetModified(FALSE);
    }
}

int WGraphicSelection::ApplyPropertyPages(CPropertySheet* pSheet)
{
    if (!pSheet)
        return 0;
    int bApplied = 0;
    for (POSITION position = m_members.GetHeadPosition(); position;)
        bApplied |= static_cast<WGraphicObject*>(m_members.GetNext(position))->ApplyPropertyPages(pSheet);
    for (int i = 0; i < pSheet->GetPageCount(); ++i)
        if (CPropertyPage* pPage = pSheet->GetPage(i); pPage->IsModified())
            pPage->SetModified(FALSE);
    return bApplied;
}

int WGraphicSelection::ApplyPageToSelection(CPropertyPage* pPage)
{
    if (!pPage)
        return 0;
    int bApplied = 0;
    for (POSITION position = m_members.GetHeadPosition(); position;)
        bApplied |= static_cast<WGraphicObject*>(m_members.GetNext(position))->ApplyPropertyPage(pPage);
    pPage->SetModified(FALSE);
    return bApplied;
}
