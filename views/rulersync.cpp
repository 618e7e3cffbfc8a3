// The page view's desktop hookup: the behaviours it hands its desktop page window (sheet tabs,
// go-to and add-page buttons, rulers), the rulers shown and hidden, their zero point kept on the
// same world point and their scale following the zoom, their units, and the grid and guideline
// dialogs. A page view whose parent is not a desktop (one in a dialog) works without all this.
#include "document/grouppageframe.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "foundation/units.h"
#include "views/behaviordesktop.h"
#include "views/behaviorgrid.h"
#include "views/behaviortab.h"
#include "views/desktopsite.h"
#include "views/pageview.h"
#include "views/rulermanager.h"
#include "views/showtool.h"

#include <cmath>

namespace {

// The rulers' resolution: pixels per 10^10 world units at a ruler scale of 1.
constexpr double kRulerResolution = 1000000.0;
// The ruler scale is this over the view scale: a 96-pixel inch at actual size.
constexpr double kRulerScaleBase = 960000.0;

WDesktopSite* desktopOf(CPageView* pView)
{
    CWnd* pParent = pView->GetSafeHwnd() ? pView->GetParent() : nullptr;
    return dynamic_cast<WDesktopSite*>(pParent);
}

WDesktopRulers* rulersOf(CPageView* pView)
{
    WDesktopSite* pSite = desktopOf(pView);
    return pSite ? pSite->GetRulerManager() : nullptr;
}

} // namespace

void CPageView::SetDesktopTabBehavior()
{
    WDesktopSite* pSite = desktopOf(this);
    if (!pSite)
        return;
    // Made on first use, so that a view never placed on a desktop owns no behaviour.
    if (!m_pTabBehavior && GetPageGroup())
        m_pTabBehavior = new CUpdtTabViewBeh(this, CUpdtTabViewBeh::kTabMenuId);
    if (!m_pTabBehavior)
        return;
    // A desktop without sheet tabs leaves the behaviour to the view, which deletes it.
    if (pSite->SetViewTabBehavior(m_pTabBehavior))
        m_bTabBehaviorGiven = TRUE;
}

void CPageView::InstallDesktopBehaviors()
{
    WDesktopSite* pSite = desktopOf(this);
    if (pSite) {
        // The views that turn pages get the tab area's go-to button and, for slides, the
        // add-page pair at the ends of the tab row (a desktop without tabs deletes them).
        CShowDoc* pDoc = GetDocument();
        CGroupFrame* pGroup = GetPageGroup();
        if (pDoc && pGroup) {
            pSite->SetGotoPageBehavior(new WGotoPageBehavior(this));
            if (pGroup == pDoc->GetSlideGroup())
                pSite->SetAddPageBehaviors(new WAddPageBehavior(this, 1), new WAddPageBehavior(this, 0));
        }
        if (WDesktopRulers* pRulers = pSite->GetRulerManager()) {
            // The guideline popups go to the rulers in the reverse order of their making.
            auto* pPopup1 = new CVistPopupGuidelineBehavior(this);
            auto* pPopup2 = new CVistPopupGuidelineBehavior(this);
            auto* pPopup3 = new CVistPopupGuidelineBehavior(this);
            auto* pGrid = new CVistGridSetupBehavior(this);
            auto* pHorizontal = new CVistGuidelineBehavior(WGuidelineBehavior::ModeHorizontal, this);
            auto* pVertical = new CVistGuidelineBehavior(WGuidelineBehavior::ModeVertical, this);
            pRulers->SetBehaviors(pVertical, pHorizontal, pGrid, pPopup3, pPopup2, pPopup1);
            pRulers->SetOriginBehavior(new WVistOriginBehavior(this), nullptr);
            pRulers->SetHorizontalResolution(kRulerResolution);
            pRulers->SetVerticalResolution(kRulerResolution);
            // The rulers measure in the presentation's unit, as its status fields and dialogs.
            const UnitType nUnit = CPreferences::UnitOfIndex(pDoc && pDoc->GetPreferences()
                                                                 ? pDoc->GetPreferences()->m_nDisplayUnit
                                                                 : 0);
            pRulers->SetHorizontalUnit(nUnit);
            pRulers->SetVerticalUnit(nUnit);
        }
        pSite->SetTabSplitRatio(0.7);
    }
    const SIZE page = GetPageSize();
    SetRulerOrigin(POINT{-page.cx / 2, -page.cy / 2});
}

BOOL CPageView::ShowRulers()
{
    WDesktopRulers* pRulers = rulersOf(this);
    if (pRulers && !pRulers->IsShown()) {
        pRulers->Show();
        desktopOf(this)->RecalcLayout();
    }
    return TRUE;
}

BOOL CPageView::HideRulers()
{
    WDesktopRulers* pRulers = rulersOf(this);
    if (pRulers && pRulers->IsShown()) {
        pRulers->Hide();
        desktopOf(this)->RecalcLayout();
    }
    return TRUE;
}

BOOL CPageView::AreRulersShown()
{
    WDesktopRulers* pRulers = rulersOf(this);
    return pRulers && pRulers->IsShown();
}

BOOL CPageView::CancelRulerDrag()
{
    WDesktopRulers* pRulers = rulersOf(this);
    // A drag of the text ruler's marks is the text tool's to end: it also keeps the Escape
    // character that follows from ending the editing.
    return pRulers && !RulerInTextDrag(pRulers->GetRulerSet()) && RulerCancelDrag(pRulers->GetRulerSet());
}

void CPageView::GetRulerOrigin(POINT& rPoint)
{
    rPoint = POINT{0, 0};
    WDesktopRulers* pRulers = rulersOf(this);
    if (!pRulers)
        return;
    pRulers->GetOrigin(&rPoint);
    // The rulers keep the zero point in whole pixels. While it is still the pixel of the world
    // point set last, that point is the answer: taken back from the pixel, the page's corner
    // would read some thousandths of an inch off 0 at most zooms.
    POINT set{0, 0};
    if (rulerOriginPixel(&set) && set.x == rPoint.x && set.y == rPoint.y) {
        rPoint = m_rulerOrigin;
        return;
    }
    DPtoLP(&rPoint);
}

BOOL CPageView::SetRulerOrigin(POINT point)
{
    m_rulerOrigin = point;
    if (!rulersOf(this))
        return FALSE;
    syncRulers();
    return TRUE;
}

void CPageView::GetRulerUnits(UnitType& rHorizontal, UnitType& rVertical)
{
    if (WDesktopRulers* pRulers = rulersOf(this)) {
        rHorizontal = pRulers->GetHorizontalUnit();
        rVertical = pRulers->GetVerticalUnit();
    }
}

BOOL CPageView::SetRulerUnits(UnitType nHorizontal, UnitType nVertical)
{
    WDesktopRulers* pRulers = rulersOf(this);
    if (!pRulers)
        return FALSE;
    pRulers->SetHorizontalUnit(nHorizontal);
    pRulers->SetVerticalUnit(nVertical);
    // The unit chosen for the rulers is the presentation's unit: the status bar, page setup and
    // the other views of the presentation measure in it too.
    CShowDoc* pDoc = GetDocument();
    const LONG nIndex = CPreferences::IndexOfUnit(nHorizontal);
    if (pDoc && pDoc->GetPreferences() && nIndex >= 0 && pDoc->GetPreferences()->m_nDisplayUnit != nIndex) {
        pDoc->GetPreferences()->m_nDisplayUnit = nIndex;
        for (POSITION pos = pDoc->GetFirstViewPosition(); pos;)
            if (auto* pOther = dynamic_cast<CPageView*>(pDoc->GetNextView(pos)); pOther && pOther != this)
                if (WDesktopRulers* pOtherRulers = rulersOf(pOther)) {
                    pOtherRulers->SetHorizontalUnit(nHorizontal);
                    pOtherRulers->SetVerticalUnit(nVertical);
                }
        RefreshStatusBar();
    }
    return TRUE;
}

void CPageView::UpdateRulerScale()
{
    syncRulers();
}

BOOL CPageView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const BOOL bScrolled = CShowView::OnScrollBy(sizeScroll, bDoScroll);
    if (bScrolled && bDoScroll) {
        UpdateRulerScale();
        UpdateActiveItemRects();
    }
    return bScrolled;
}

bool CPageView::rulerOriginPixel(POINT* pPixel)
{
    if (m_nViewScale <= 0)
        return false;
    // The zero point stays on its world point whatever the zoom and the scroll position. The
    // mapping is worked out here rather than through a render context, whose making prepares
    // the device context and so comes back here.
    int nDpiX = 96;
    int nDpiY = 96;
    screenDpi(&nDpiX, &nDpiY);
    const CPoint scroll = GetDeviceScrollPosition();
    *pPixel = POINT{
        static_cast<LONG>(std::floor((m_rulerOrigin.x + static_cast<double>(kDesktopHalf)) * nDpiX / m_nViewScale + 0.5)) -
            scroll.x,
        static_cast<LONG>(std::floor((kDesktopHalf - static_cast<double>(m_rulerOrigin.y)) * nDpiY / m_nViewScale + 0.5)) -
            scroll.y};
    return true;
}

void CPageView::syncRulers()
{
    WDesktopRulers* pRulers = rulersOf(this);
    POINT origin{0, 0};
    if (!pRulers || !rulerOriginPixel(&origin))
        return;
    const double scale = kRulerScaleBase / m_nViewScale;
    POINT shown{0, 0};
    pRulers->GetOrigin(&shown);
    if (scale == m_dRulerScale && shown.x == origin.x && shown.y == origin.y)
        return;
    m_dRulerScale = scale;
    pRulers->SetHorizontalScale(scale);
    pRulers->SetVerticalScale(scale);
    pRulers->SetOrigin(origin.x, origin.y);
    pRulers->Redraw(FALSE);
}

// Every paint follows the mapping of the moment: zooming, scrolling and resizing all repaint.
void CPageView::OnPrepareDC(CDC* pDC)
{
    CShowView::OnPrepareDC(pDC);
    syncRulers();
}

void CPageView::OnGridSetup()
{
    CreateTool(this, ToolPlain, 1);
    CVistGridSetupBehavior(this).Run();
}

void CPageView::OnGuidelines()
{
    CreateTool(this, ToolPlain, 1);
    CShowDoc* pDoc = GetDocument();
    UnitType h = -1;
    UnitType v = -1;
    GetRulerUnits(h, v);
    WVistGuideLineDlg dialog(this, this, UnitGetUnitList(1), h, v, pDoc ? pDoc->m_bShowGuidelines : 1,
                             pDoc ? pDoc->m_bSnapToGuidelines : 1);
    dialog.RunDialog();
}

void CPageView::OnToggleRulers()
{
    if (AreRulersShown())
        HideRulers();
    else
        ShowRulers();
}

void CPageView::OnUpdateToggleRulers(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(AreRulersShown() ? 1 : 0);
}
