// The page view's desktop hookup: the behaviours it hands its desktop page window (sheet tabs,
// go-to and add-page buttons, rulers), the rulers shown and hidden, their zero point kept in
// world units, their units and the scale that follows the zoom, and the grid and guideline
// dialogs.
//
// FIXME: the desktop page window is not built yet, so no page view has a desktop parent and
// every operation here takes its no-desktop road; the desktop calls join as the window lands.
#include "foundation/units.h"
#include "views/behaviordesktop.h"
#include "views/behaviorgrid.h"
#include "views/behaviortab.h"
#include "tools/showtool.h"
#include "views/pageview.h"

namespace {

// The desktop page window holding the view, or null.
CWnd* desktopOf(CPageView* /*pView*/)
{
    return nullptr;
}

} // namespace

void CPageView::SetDesktopTabBehavior()
{
    CWnd* pDesktop = desktopOf(this);
    if (!pDesktop)
        return;
    // Made on first use, so that a view never placed on a desktop owns no behaviour.
    if (!m_pTabBehavior && GetPageGroup())
        m_pTabBehavior = new CUpdtTabViewBeh(this, CUpdtTabViewBeh::kTabMenuId);
    m_bTabBehaviorGiven = m_pTabBehavior != nullptr;
}

void CPageView::InstallDesktopBehaviors()
{
    // FIXME: on a desktop, two guideline behaviours (modes 0 and 1), a grid-setup behaviour and
    // three guideline popups go to its rulers and an origin behaviour to their zero point.
    const SIZE page = GetPageSize();
    SetRulerOrigin(POINT{-page.cx / 2, -page.cy / 2});
}

BOOL CPageView::ShowRulers()
{
    return desktopOf(this) != nullptr;
}

BOOL CPageView::HideRulers()
{
    return desktopOf(this) != nullptr;
}

BOOL CPageView::AreRulersShown()
{
    return FALSE;
}

void CPageView::GetRulerOrigin(POINT& rPoint)
{
    rPoint = POINT{0, 0};
}

BOOL CPageView::SetRulerOrigin(POINT /*point*/)
{
    return desktopOf(this) != nullptr;
}

void CPageView::GetRulerUnits(UnitType& /*rHorizontal*/, UnitType& /*rVertical*/)
{
}

BOOL CPageView::SetRulerUnits(UnitType /*nHorizontal*/, UnitType /*nVertical*/)
{
    return desktopOf(this) != nullptr;
}

void CPageView::UpdateRulerScale()
{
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
