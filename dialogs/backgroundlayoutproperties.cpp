#include "dialogs/backgroundlayoutproperties.h"

#include "dialogs/objectsheet.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/res.h"
#include "objects/drawobject.h"
#include "views/backgroundview.h"
#include "views/masterview.h"

IMPLEMENT_DYNCREATE(CBackgroundLayoutProperties, CShowPropertyPage)

namespace {

// The fill types the page names, with their strings.
struct FillKind {
    int nType;
    UINT nName;
};
constexpr FillKind kFillKinds[] = {{0, CBackgroundLayoutProperties::IDS_NONE}, {1, 247}, {2, 236}, {9, 248}, {11, 238}};

CString formatted(UINT nFormat, LPCSTR lpszArgument)
{
    CString text;
    text.Format(ResLoadString(nFormat), lpszArgument);
    return text;
}

} // namespace

CString CBackgroundLayoutProperties::FillKindName(int nFillType)
{
    for (const FillKind& kind : kFillKinds)
        if (kind.nType == nFillType)
            return ResLoadString(kind.nName);
    return CString();
}

CString CBackgroundLayoutProperties::SlideList(CShowDoc* pDoc, const CPageFrame* pPage)
{
    CString list;
    bool bAny = false;
    CGroupFrame* pSlides = pDoc ? pDoc->GetSlideGroup() : nullptr;
    for (int i = 0; pSlides && pPage && i < pSlides->GetChildCount(); ++i) {
        auto* pSlide = dynamic_cast<CPageFrame*>(pSlides->GetChildAt(i));
        if (!pSlide || pSlide->GetBackground() != pPage)
            continue;
        CString name;
        pSlide->GetName(name);
        if (name.IsEmpty())
            name.Format(ResLoadString(IDS_UNNAMED_SLIDE), i + 1);
        if (!bAny) {
            list = name;
        } else {
            CString joined;
            joined.Format(ResLoadString(IDS_JOIN), static_cast<LPCSTR>(list), static_cast<LPCSTR>(name));
            list = joined;
        }
        bAny = true;
    }
    return bAny ? list : CString(ResLoadString(IDS_NONE));
}

BOOL CBackgroundLayoutProperties::OnInitDialog()
{
    CShowPropertyPage::OnInitDialog();
    m_pShownView = CObjectSheet::GetActiveView();
    fillTexts();
    SetModified(FALSE);
    return TRUE;
}

void CBackgroundLayoutProperties::RefreshFromSelection(BOOL bForced)
{
    CShowView* pView = CObjectSheet::GetActiveView();
    if (pView == m_pShownView && !bForced)
        return;
    m_pShownView = pView;
    fillTexts();
    SetModified(FALSE);
}

void CBackgroundLayoutProperties::fillTexts()
{
    CShowView* pView = m_pShownView;
    const bool bBackground = pView && pView->IsKindOf(RUNTIME_CLASS(CBackgroundView));
    if (!bBackground && !(pView && pView->IsKindOf(RUNTIME_CLASS(CMasterView))))
        return;
    CPageFrame* pPage = pView->GetActivePage();
    CString strFirst;
    SetWindowText(ResLoadString(IDS_BACKGROUND_CAPTION));
    if (bBackground) {
        CDrawObjectFrame* pFillFrame = pPage ? pPage->GetFillFrame() : nullptr;
        CDrawObject* pContent = pFillFrame ? pFillFrame->GetContent() : nullptr;
        WFillHandle* pFill = pContent ? pContent->GetFill() : nullptr;
        strFirst = pFill ? FillKindName(pFill->GetType()) : CString(ResLoadString(IDS_NO_FILL));
    } else if (pPage) {
        pPage->GetName(strFirst);
    }
    SetDlgItemText(IDC_KIND, formatted(IDS_KIND_LINE, strFirst));
    SetDlgItemText(IDC_SLIDES, formatted(IDS_SLIDES_LINE, SlideList(pView->GetDocument(), pPage)));
}
