// ParaRulerStrip: the text ruler of the paragraph sheet's indents and tabs pages.
#include "textui/pararulerstrip.h"

#include "foundation/look3d.h"
#include "platform/framework/wnd.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "text/textattrset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The strip's column: 1000 inches of text, shown at a quarter of its size.
constexpr LONG kColumnLength = 254000000;
constexpr double kStripScale = 0.25;
constexpr double kScrollInches = 0.125;
constexpr double kShownInches = 1000.0 * kStripScale;

int inchesToPixels(double inches)
{
    return static_cast<int>(std::lround(UnitConvert(UNIT_PIXEL, UNIT_INCH, kRulerDefaultResolution, inches)));
}

// A child's rectangle in the page's client pixels.
RECT childRect(HWND hPage, int nId)
{
    RECT rect{0, 0, 0, 0};
    HWND hChild = ::GetDlgItem(hPage, nId);
    if (!hChild)
        return rect;
    ::GetWindowRect(hChild, &rect);
    ::MapWindowPoints(nullptr, hPage, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

BOOL ParaRulerStrip::AttachIndents(CWnd* pPage, UnitType nUnit, RulerIndents* pIndents)
{
    m_pPage = pPage;
    m_bIndents = TRUE;
    m_pIndents = pIndents;
    return Create(nUnit);
}

BOOL ParaRulerStrip::AttachTabs(CWnd* pPage, UnitType nUnit, RulerTabs* pTabs)
{
    m_pPage = pPage;
    m_bIndents = FALSE;
    m_pTabs = pTabs;
    return Create(nUnit);
}

BOOL ParaRulerStrip::Create(UnitType nUnit)
{
    Destroy();
    m_hOwner = m_pPage ? m_pPage->GetSafeHwnd() : nullptr;
    if (!m_hOwner)
        return FALSE;
    m_dScaleX = m_dScaleY = kStripScale;
    m_nScrollStep = inchesToPixels(kScrollInches);
    m_columns = RulerBands{};
    m_columns.Count = 1;
    m_columns.Pairs[0] = RulerBandPair{kColumnLength, 0};

    // The ruler class is counted: registered for the strip's life.
    m_bRegistered = RulerRegisterClass(nullptr) != 0;
    m_pSet = RulerCreate();
    if (!m_pSet) {
        Destroy();
        return FALSE;
    }
    RulerSetOwner(m_pSet, m_hOwner, RulerId);
    RulerSetHostWindow(m_pSet, m_hOwner);
    RulerSetClientWindow(m_pSet, m_hOwner);
    m_create = RulerCreateParams{m_pSet, RulerHorizontal};
    m_hRuler = ::CreateWindowEx(0, kRulerClassName, "", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 1, 1, m_hOwner, nullptr,
                                nullptr, &m_create);
    if (!m_hRuler) {
        Destroy();
        return FALSE;
    }

    // Between the arrow buttons, one pixel inside their height.
    const RECT left = childRect(m_hOwner, IDC_SCROLL_LEFT);
    const RECT right = childRect(m_hOwner, IDC_SCROLL_RIGHT);
    m_nWidth = right.left - left.right;
    m_nLeftLimit = left.right - 1;
    const int nHeight = left.bottom - left.top - 2;
    m_nRightLimit = inchesToPixels(kShownInches) + m_nLeftLimit - m_nWidth;
    RulerSetLayout(m_pSet, 1, m_nLeftLimit, left.top + 1, m_nWidth, nHeight);

    RulerSetScale(m_pSet, m_dScaleX, m_dScaleY);
    RulerSetUnits(m_pSet, nUnit, 1);
    const POINT origin{m_nLeftLimit, 0};
    RulerSetOrigin(m_pSet, origin, 3);
    RulerSetPixelOffset(m_pSet, origin, 1);
    RulerShowWindows(m_pSet, 1, 1);
    RulerSetStyle(m_pSet, RulerStyleText);
    if (m_bIndents && m_pIndents) {
        RulerSetIndents(m_pSet, m_pIndents);
        RulerShowIndents(m_pSet, 1);
    } else if (!m_bIndents && m_pTabs) {
        RulerSetTabs(m_pSet, m_pTabs);
        RulerShowTabs(m_pSet, 1);
    }
    Refresh();
    return TRUE;
}

void ParaRulerStrip::Destroy()
{
    if (m_pSet) {
        RulerDestroyWindows(m_pSet, 3);
        RulerDestroy(m_pSet);
        m_pSet = nullptr;
        m_hRuler = nullptr;
    }
    if (m_bRegistered) {
        RulerUnregisterClass();
        m_bRegistered = FALSE;
    }
}

void ParaRulerStrip::SetIndents(const RulerIndents& indents)
{
    RulerSetIndents(m_pSet, &indents);
}

void ParaRulerStrip::GetIndents(RulerIndents* pOut) const
{
    RulerGetIndents(m_pSet, pOut);
}

void ParaRulerStrip::SetTabs(const RulerTabs& tabs)
{
    RulerSetTabs(m_pSet, &tabs);
}

void ParaRulerStrip::GetTabs(RulerTabs* pOut) const
{
    RulerGetTabs(m_pSet, pOut);
}

void ParaRulerStrip::SetUnit(UnitType nUnit, BOOL bSuppress)
{
    if (bSuppress)
        return;
    RulerSetUnits(m_pSet, nUnit, 3);
    Refresh();
}

void ParaRulerStrip::Refresh()
{
    RulerSetCurrentBand(m_pSet, 0);
    RulerSetHorizontalBands(m_pSet, &m_columns);
    RulerInvalidate(m_pSet, 3);
}

void ParaRulerStrip::BeginIndentDrag()
{
    RulerBeginDrag(m_pSet, 4, RulerGetNotifyValue(m_pSet), nullptr);
}

void ParaRulerStrip::BeginTabDrag()
{
    RulerBeginDrag(m_pSet, 5, RulerGetNotifyValue(m_pSet), nullptr);
}

void ParaRulerStrip::Scroll(int nButton)
{
    if (!m_pSet)
        return;
    POINT origin{0, 0};
    RulerGetOrigin(m_pSet, &origin);
    LONG x = origin.x;
    if (nButton == IDC_SCROLL_RIGHT && std::labs(x) < m_nRightLimit)
        x -= std::min<LONG>(m_nScrollStep, std::labs(m_nRightLimit - std::labs(x)));
    else if (nButton == IDC_SCROLL_LEFT && x < m_nLeftLimit)
        x += std::min<LONG>(m_nScrollStep, std::labs(m_nLeftLimit - x));
    if (x == origin.x)
        return;
    const POINT moved{x, 0};
    RulerSetOrigin(m_pSet, moved, 3);
    RulerSetPixelOffset(m_pSet, moved, 1);
    RulerInvalidate(m_pSet, 3);
}

void ParaRulerStrip::DrawArrowButton(HDC hDC, const RECT& rect, BOOL bLeft, BOOL bPressed)
{
    ::FillRect(hDC, &rect, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    BtnDrawFace(hDC, &rect, nullptr, bPressed ? static_cast<UINT>(BTN_PRESSED) : 0u);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    const int nNear = w / 4, nFar = 3 * w / 4;
    POINT triangle[3];
    if (bLeft) {
        triangle[0] = POINT{nFar, 3 * h / 4};
        triangle[1] = POINT{nFar, h / 4};
        triangle[2] = POINT{nNear, h / 2};
    } else {
        triangle[0] = POINT{nNear, 3 * h / 4};
        triangle[1] = POINT{nNear, h / 4};
        triangle[2] = POINT{nFar, h / 2};
    }
    for (POINT& p : triangle) {
        p.x += rect.left;
        p.y += rect.top;
    }
    DcSelect pen(hDC, ::GetStockObject(NULL_PEN));
    DcSelect brush(hDC, ::GetStockObject(BLACK_BRUSH));
    ::Polygon(hDC, triangle, 3);
}

BOOL ParaRulerStrip::DrawItem(int nId, const DRAWITEMSTRUCT* pItem)
{
    if ((nId != IDC_SCROLL_LEFT && nId != IDC_SCROLL_RIGHT) || !pItem)
        return FALSE;
    const BOOL bPressed = (pItem->itemAction & ODA_SELECT) && (pItem->itemState & ODS_SELECTED);
    DrawArrowButton(pItem->hDC, pItem->rcItem, nId == IDC_SCROLL_LEFT, bPressed);
    return TRUE;
}

BOOL ParaRulerStrip::OnButton(WPARAM wParam)
{
    const int nId = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED || (nId != IDC_SCROLL_LEFT && nId != IDC_SCROLL_RIGHT))
        return FALSE;
    Scroll(nId);
    return TRUE;
}

void ParaTabsToRuler(const TextAttrSet& set, RulerTabs* pTabs)
{
    *pTabs = RulerTabs{};
    const int nCount = set.tabCount >= 0 && set.tabCount <= kTxtMaxTabStops ? static_cast<int>(set.tabCount) : 0;
    pTabs->Count = nCount;
    for (int i = 0; i < nCount; ++i)
        pTabs->Stops[i] = RulerTabStop{set.tabStops[i].leader, set.tabStops[i].kind, set.tabStops[i].position};
}

void ParaTabsFromRuler(const RulerTabs& tabs, TextAttrSet* pSet)
{
    const int nCount = std::clamp<int>(tabs.Count & 0xFFFF, 0, std::min(kRulerMaxTabs, kTxtMaxTabStops));
    pSet->tabCount = static_cast<SHORT>(nCount);
    for (int i = 0; i < kTxtMaxTabStops; ++i)
        pSet->tabStops[i] = i < nCount ? TextTabStop{tabs.Stops[i].Reserved, tabs.Stops[i].Kind, tabs.Stops[i].Position}
                                       : TextTabStop{};
}
