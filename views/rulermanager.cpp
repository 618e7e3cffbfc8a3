#include "views/rulermanager.h"

#include "platform/framework/msgmap.h"
#include "views/rulerbehavior.h"

// clang-format off
BEGIN_MESSAGE_MAP(WRulerWnd, CWnd)
    ON_MESSAGE(RULER_NOTIFY, OnRulerNotify)
END_MESSAGE_MAP()
// clang-format on

LRESULT WRulerWnd::OnRulerNotify(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != WDesktopRulers::kNotifyId || !m_pRulers)
        return Default();
    (void)lParam;
    return m_pRulers->onNotify(this, HIWORD(wParam));
}

// ---------------------------------------------------------------------------------------------

WDesktopRulers::WDesktopRulers() : m_pSet(RulerCreate())
{
    RulerRegisterClass(nullptr);
}

WDesktopRulers::~WDesktopRulers()
{
    for (WRulerWnd* pWnd : {m_pCorner, m_pHorizontal, m_pVertical}) {
        if (pWnd && ::IsWindow(pWnd->GetSafeHwnd()))
            pWnd->DestroyWindow();
        delete pWnd;
    }
    RulerDestroyWindows(m_pSet, 3);
    RulerDestroy(m_pSet);
    delete m_pKnobMovement;
    delete m_pVerticalGuideline;
    delete m_pHorizontalGuideline;
    delete m_pGridSetup;
    delete m_pVerticalPopup;
    delete m_pHorizontalPopup;
    delete m_pCornerPopup;
    delete m_pOrigin;
    RulerUnregisterClass();
}

int WDesktopRulers::Create(CWnd* pDesktop, CWnd* pPageView)
{
    m_pDesktop = pDesktop;
    if (!m_pSet || !pDesktop || !pPageView)
        return 0;
    RulerSetHostWindow(m_pSet, pDesktop->GetSafeHwnd());
    RulerSetClientWindow(m_pSet, pPageView->GetSafeHwnd());
    WRulerWnd** slots[] = {&m_pCorner, &m_pHorizontal, &m_pVertical};
    const int which[] = {RulerCorner, RulerHorizontal, RulerVertical};
    for (int i = 0; i < 3; ++i) {
        if (!*slots[i])
            *slots[i] = new WRulerWnd(this);
        RulerCreateParams params{m_pSet, which[i]};
        if (!(*slots[i])->CreateEx(0, kRulerClassName, "", WS_CHILD | WS_CLIPSIBLINGS, RECT{0, 0, 1, 1}, pDesktop, 0,
                                   &params))
            return 0;
        ::SetWindowPos((*slots[i])->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    RulerSetOwner(m_pSet, m_pCorner->GetSafeHwnd(), kNotifyId);
    RulerSetOrigin(m_pSet, POINT{0, 0}, 3);
    RulerMoveTo(m_pSet, POINT{0, 0}, 3);
    m_bShown = 0;
    Show();
    RulerResize(m_pSet, 3);
    RulerSetUnits(m_pSet, m_nUnitH, 1);
    RulerSetUnits(m_pSet, m_nUnitV, 2);
    return 1;
}

namespace {

template <class T> void replaceOwned(T*& rSlot, T* pNew)
{
    if (rSlot != pNew)
        delete rSlot;
    rSlot = pNew;
}

} // namespace

void WDesktopRulers::SetKnobMovementBehavior(WBehavior* pBehavior)
{
    replaceOwned(m_pKnobMovement, pBehavior);
}

void WDesktopRulers::SetBehaviors(WGuidelineBehavior* pVertical, WGuidelineBehavior* pHorizontal,
                                  WBehavior* pGridSetup, WBehavior* pVerticalPopup, WBehavior* pHorizontalPopup,
                                  WBehavior* pCornerPopup)
{
    replaceOwned(m_pVerticalGuideline, pVertical);
    replaceOwned(m_pHorizontalGuideline, pHorizontal);
    replaceOwned(m_pGridSetup, pGridSetup);
    replaceOwned(m_pVerticalPopup, pVerticalPopup);
    replaceOwned(m_pHorizontalPopup, pHorizontalPopup);
    replaceOwned(m_pCornerPopup, pCornerPopup);
}

void WDesktopRulers::SetOriginBehavior(WDropPointBehavior* pBehavior, RulerPointFilter filter)
{
    replaceOwned(m_pOrigin, pBehavior);
    RulerSetPointFilter(m_pSet, filter);
}

int WDesktopRulers::Show()
{
    if (!m_bShown) {
        RulerShowWindows(m_pSet, 3, 1);
        m_bShown = 1;
    }
    return 1;
}

int WDesktopRulers::Hide()
{
    if (m_bShown) {
        RulerShowWindows(m_pSet, 3, 0);
        m_bShown = 0;
    }
    return 1;
}

int WDesktopRulers::Resize()
{
    return RulerResize(m_pSet, 3);
}

void WDesktopRulers::GetThickness(SIZE* pSize) const
{
    const int t = RulerGetThickness();
    *pSize = SIZE{t, t};
}

void WDesktopRulers::GetPosition(POINT* pPoint)
{
    RulerGetPosition(m_pSet, pPoint, 3);
}

void WDesktopRulers::getRulerRect(int nWhich, RECT* pRect)
{
    *pRect = RECT{0, 0, 0, 0};
    HWND hwnd = RulerGetWindow(m_pSet, nWhich);
    if (!hwnd || !m_pDesktop)
        return;
    RECT desktop;
    ::GetWindowRect(m_pDesktop->GetSafeHwnd(), &desktop);
    ::GetWindowRect(hwnd, pRect);
    ::OffsetRect(pRect, -desktop.left, -desktop.top);
}

void WDesktopRulers::GetHorizontalRulerRect(RECT* pRect)
{
    getRulerRect(RulerHorizontal, pRect);
}

void WDesktopRulers::GetVerticalRulerRect(RECT* pRect)
{
    getRulerRect(RulerVertical, pRect);
}

void WDesktopRulers::MoveHorizontalRuler(const RECT& rect)
{
    if (HWND hwnd = RulerGetWindow(m_pSet, RulerHorizontal))
        ::MoveWindow(hwnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void WDesktopRulers::MoveVerticalRuler(const RECT& rect)
{
    if (HWND hwnd = RulerGetWindow(m_pSet, RulerVertical))
        ::MoveWindow(hwnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

int WDesktopRulers::TrackCursor(POINT point)
{
    return m_bShown ? RulerTrackCursor(m_pSet, point) : 1;
}

int WDesktopRulers::Repaint()
{
    return RulerRedraw(m_pSet, 3, 1);
}

int WDesktopRulers::Redraw(int bErase)
{
    return RulerRedraw(m_pSet, 3, bErase);
}

int WDesktopRulers::SetHorizontalScale(double dScale)
{
    m_dScaleH = dScale;
    return RulerSetScale(m_pSet, m_dScaleH, m_dScaleV);
}

int WDesktopRulers::SetVerticalScale(double dScale)
{
    m_dScaleV = dScale;
    return RulerSetScale(m_pSet, m_dScaleH, m_dScaleV);
}

int WDesktopRulers::SetHorizontalResolution(double dResolution)
{
    m_dResolutionH = dResolution;
    return RulerSetResolution(m_pSet, m_dResolutionH, m_dResolutionV);
}

int WDesktopRulers::SetVerticalResolution(double dResolution)
{
    m_dResolutionV = dResolution;
    return RulerSetResolution(m_pSet, m_dResolutionH, m_dResolutionV);
}

int WDesktopRulers::SetHorizontalUnit(UnitType nUnit)
{
    const bool bChanged = nUnit != m_nUnitH;
    m_nUnitH = nUnit;
    RulerSetUnits(m_pSet, nUnit, 1);
    if (bChanged)
        RulerInvalidate(m_pSet, 1);
    return 1;
}

int WDesktopRulers::SetVerticalUnit(UnitType nUnit)
{
    const bool bChanged = nUnit != m_nUnitV;
    m_nUnitV = nUnit;
    RulerSetUnits(m_pSet, nUnit, 2);
    if (bChanged)
        RulerInvalidate(m_pSet, 2);
    return 1;
}

int WDesktopRulers::GetOrigin(POINT* pPoint)
{
    return RulerGetOrigin(m_pSet, pPoint);
}

int WDesktopRulers::SetOrigin(double x, double y)
{
    double oldX = 0.0;
    double oldY = 0.0;
    RulerGetOriginValues(m_pSet, &oldX, &oldY);
    RulerSetOriginValues(m_pSet, x, y, 3);
    if (oldX != x || oldY != y)
        RulerInvalidate(m_pSet, 3);
    return 1;
}

int WDesktopRulers::RunGridSetup()
{
    if (m_pGridSetup)
        m_pGridSetup->Run();
    return 1;
}

int WDesktopRulers::OnRulerDoubleClick(int /*nWhich*/)
{
    return RunGridSetup();
}

int WDesktopRulers::RunPopup(int /*nWhich*/)
{
    for (WBehavior* pBehavior : {m_pVerticalPopup, m_pHorizontalPopup, m_pCornerPopup}) {
        if (pBehavior) {
            runPopup(pBehavior);
            break;
        }
    }
    return 1;
}

void WDesktopRulers::runPopup(WBehavior* pBehavior)
{
    if (auto* pPopup = dynamic_cast<WPopupBehavior*>(pBehavior)) {
        POINT cursor{0, 0};
        ::GetCursorPos(&cursor);
        pPopup->SetPoint(cursor);
    }
    pBehavior->Run();
}

void WDesktopRulers::runDrop(WDropPointBehavior* pBehavior, POINT drop)
{
    if (!pBehavior)
        return;
    pBehavior->SetPoint(drop);
    pBehavior->Run();
}

LRESULT WDesktopRulers::onNotify(WRulerWnd* pCorner, UINT nCode)
{
    const int v = RulerGetNotifyValue(m_pSet);
    POINT drop{0, 0};
    switch (nCode) {
    case RULER_SHIFT_PRESS:
        RulerBeginDrag(m_pSet, 1, v, nullptr);
        break;
    case RULER_PRESS:
        RulerBeginDrag(m_pSet, 0, v, nullptr);
        break;
    case RULER_MOVE_END: {
        POINT position = pCorner->m_saved;
        RulerGetPosition(m_pSet, &position, v);
        pCorner->m_saved = position;
        RulerGetDropPoint(m_pSet, &drop);
        RulerMoveTo(m_pSet, drop, v);
        if (m_pKnobMovement)
            m_pKnobMovement->Run();
        break;
    }
    case RULER_LINE_END:
        RulerGetDropPoint(m_pSet, &drop);
        if (v == 1) {
            runDrop(m_pHorizontalGuideline, drop);
        } else if (v == 2) {
            runDrop(m_pVerticalGuideline, drop);
        } else if (v == 3) {
            RulerSetOrigin(m_pSet, drop, 3);
            RulerInvalidate(m_pSet, 3);
            runDrop(m_pOrigin, drop);
        }
        break;
    case RULER_DOUBLE_CLICK:
    case RULER_MENU_SETUP:
        OnRulerDoubleClick(v);
        break;
    case RULER_MENU_POPUP:
        RunPopup(v);
        break;
    case RULER_MENU_COMMAND:
        OnMenuCommand(v);
        break;
    case RULER_CORNER_DOUBLE_CLICK:
        OnCornerDoubleClick(v);
        break;
    case RULER_SHIFT_DOUBLE_CLICK: {
        // The rulers swap places with the saved position; a second time brings them back.
        POINT current = pCorner->m_saved;
        RulerGetPosition(m_pSet, &current, v);
        RulerMoveTo(m_pSet, pCorner->m_saved, v);
        pCorner->m_saved = current;
        break;
    }
    case RULER_KNOB_END:
        if (m_pTextClient) {
            RulerIndents indents;
            RulerGetIndents(m_pSet, &indents);
            m_pTextClient->OnRulerIndents(indents);
        }
        break;
    case RULER_TAB_END:
    case RULER_TAB_ADDED:
        if (m_pTextClient) {
            RulerTabs tabs;
            RulerGetTabs(m_pSet, &tabs);
            m_pTextClient->OnRulerTabs(tabs);
        }
        break;
    case RULER_NO_MENU: {
        WBehavior* pPopup = v == 1 ? m_pHorizontalPopup : v == 2 ? m_pVerticalPopup : m_pCornerPopup;
        if (pPopup)
            runPopup(pPopup);
        break;
    }
    default:
        break;
    }
    return 1;
}

void WDesktopRulers::ShowTextRuler(WTextRulerClient* pClient, POINT corner, LONG width, LONG height,
                                   const RulerIndents& indents, const RulerTabs& tabs)
{
    m_pTextClient = pClient;
    RulerSetStyle(m_pSet, RulerStyleText);
    RulerSetMenuVariant(m_pSet, 1);
    RulerShowIndents(m_pSet, 1);
    RulerShowTabs(m_pSet, 1);
    RulerSetCurrentBand(m_pSet, 0);
    RulerSetPixelOffset(m_pSet, corner, 3);
    RulerBands across;
    across.Count = 1;
    across.Pairs[0] = RulerBandPair{width, 0};
    RulerBands down;
    down.Count = 1;
    down.Pairs[0] = RulerBandPair{height, 0};
    RulerSetHorizontalBands(m_pSet, &across);
    RulerSetVerticalBands(m_pSet, &down);
    RulerSetIndents(m_pSet, &indents);
    RulerSetTabs(m_pSet, &tabs);
}

void WDesktopRulers::HideTextRuler()
{
    if (!m_pTextClient)
        return;
    m_pTextClient = nullptr;
    RulerCancelDrag(m_pSet);
    RulerSetStyle(m_pSet, RulerStyleMeasuring);
    RulerSetMenuVariant(m_pSet, 0);
}
