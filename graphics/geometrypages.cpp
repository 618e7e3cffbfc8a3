#include "graphics/geometrypages.h"

#include "controls/nbx.h"
#include "controls/slider.h"
#include "fills/fillmodule.h"
#include "graphics/propertypageset.h"
#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/propertysheet.h"
#include "platform/window/dialog.h"

namespace {

// The lock button's two images in the shared 16 x 16 cell sheet.
constexpr UINT kCellSheet = 21520;
constexpr int kLockOnX = 96;
constexpr int kLockOffX = 112;
constexpr int kLockY = 432;
constexpr int kCell = 16;

// Number boxes show whole numbers (unit code 22) within their range.
constexpr UnitType kWholeNumbers = 22;
constexpr DWORD kAngleBoxStyle = 0x219;
constexpr DWORD kPointsBoxStyle = 0x99;

BOOL setUpBox(HWND hPage, int nId, DWORD dwStyle, int nMinimum, int nMaximum, int nValue)
{
    return NbxSetup(hPage, nId, dwStyle, 0, 0, 0, nullptr) &&
           NbxSetRange(hPage, nId, nMinimum, nMaximum, nValue, nullptr, kWholeNumbers, 0, 0, kWholeNumbers);
}

void exchangeBox(CDataExchange* pDX, int nId, int& nValue)
{
    HWND hPage = pDX->m_pDlgWnd->GetSafeHwnd();
    if (pDX->m_bSaveAndValidate)
        nValue = static_cast<int>(NbxGetValue(hPage, nId, kWholeNumbers));
    else
        NbxSetValue(hPage, nId, nValue, kWholeNumbers);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared part

IMPLEMENT_DYNAMIC(WGeometryPage, WPropertyPage)

BEGIN_MESSAGE_MAP(WGeometryPage, WPropertyPage)
    ON_MESSAGE(WM_PAGE_REFRESH, OnRefresh)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

WGeometryPage::WGeometryPage(UINT nIDTemplate) : WPropertyPage(nIDTemplate, 0) {}

void WGeometryPage::Init(CWnd* pOwner, BtnCache cache)
{
    m_pOwner = pOwner;
    m_cache = cache;
    InitValues();
}

BOOL WGeometryPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int nId = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if (lParam != 0 && nId == IDC_LOCK && nCode == BN_CLICKED) {
        LockFlag() = !LockFlag();
        if (CWnd* pLock = GetDlgItem(IDC_LOCK))
            pLock->Invalidate();
        return TRUE;
    }
    if (lParam != 0 && nId == IDC_APPLY && nCode == BN_CLICKED) {
        if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd()))
            m_pOwner->SendMessage(WM_COMMAND, ID_APPLY_PAGE, 0);
        return TRUE;
    }
    if (lParam != 0 && OnControl(nId, nCode))
        return TRUE;
    return WPropertyPage::OnCommand(wParam, lParam);
}

LRESULT WGeometryPage::OnRefresh(WPARAM, LPARAM)
{
    UpdateData(FALSE);
    return 0;
}

void WGeometryPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item)
{
    if (nIDCtl != IDC_LOCK || item->CtlType != ODT_BUTTON)
        return;
    // A pressed button shows the state a click would give.
    bool bOn = LockFlag() != 0;
    if (item->itemState & ODS_SELECTED)
        bOn = !bOn;
    BtnDrawBitmapButton(m_cache, item->hDC, &item->rcItem, kCellSheet, bOn ? kLockOnX : kLockOffX, kLockY, kCell,
                        kCell, bOn ? BTN_SQUARE | BTN_CHECKED : BTN_SQUARE);
}

void GeoAddPropertyPage(const CRuntimeClass* pClass, CWnd* pOwner, WPropertyPageSet& pages)
{
    CPropertyPage* pPage = nullptr;
    LONG nCount = 0;
    if (pages.FindByClass(pClass, pPage, nCount)) {
        pages.SetAt(pPage, nCount + 1);
        return;
    }
    auto* pNew = dynamic_cast<WGeometryPage*>(pClass->CreateObject());
    if (!pNew)
        return;
    // The pages draw from the fill and outline dialogs' button cache.
    FillAttrContext* pContext = FillGetAttrContext();
    pNew->Init(pOwner, pContext ? pContext->buttonCache : 0);
    pNew->LockFlag() = 0;
    pages.SetAt(pNew, 1);
}

CPropertyPage* GeoFindPage(const CPropertySheet* pSheet, const CRuntimeClass* pClass)
{
    for (int i = 0; pSheet && i < pSheet->GetPageCount(); ++i) {
        CPropertyPage* pPage = pSheet->GetPage(i);
        if (pPage && pPage->GetRuntimeClass() == pClass)
            return pPage;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Rectangle

IMPLEMENT_DYNCREATE(WRectPage, WGeometryPage)

int WRectPage::s_bLocked = 0;

void WRectPage::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate)
        m_nRoundness = SliderGetPos(m_hWnd, IDC_VALUE);
    else
        SliderSetPos(m_hWnd, IDC_VALUE, m_nRoundness);
}

BOOL WRectPage::OnInitDialog()
{
    SliderSetRange(m_hWnd, IDC_VALUE, 0, kMaxRoundness, 1, m_nRoundness);
    return WGeometryPage::OnInitDialog();
}

BOOL WRectPage::OnControl(int nId, int nCode)
{
    if (nId != IDC_VALUE || nCode != 0)
        return FALSE;
    m_nRoundness = SliderGetPos(m_hWnd, IDC_VALUE);
    MarkModified();
    UpdateData(TRUE);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Ellipse

IMPLEMENT_DYNCREATE(WEllipsePage, WGeometryPage)

int WEllipsePage::s_bLocked = 0;

void WEllipsePage::InitValues()
{
    m_nStart = 0;
    m_nEnd = 0;
    m_nDirection = 0;
}

void WEllipsePage::SetDirection(int nDirection)
{
    nDirection = nDirection != 0;
    if (nDirection == m_nDirection)
        return;
    int nStart = m_nStart;
    int nEnd = m_nEnd;
    if (nDirection) {
        m_nStart = 360 - nEnd;
        m_nEnd = nStart;
    } else {
        m_nStart = nEnd;
        m_nEnd = 360 - nStart;
    }
    m_nDirection = nDirection;
}

void WEllipsePage::DoDataExchange(CDataExchange* pDX)
{
    exchangeBox(pDX, IDC_VALUE, m_nStart);
    exchangeBox(pDX, IDC_END, m_nEnd);
    if (!pDX->m_bSaveAndValidate)
        showRadios();
}

void WEllipsePage::showRadios()
{
    ::CheckRadioButton(m_hWnd, IDC_PIE, IDC_ARC, m_nKind ? IDC_PIE : IDC_ARC);
    ::CheckRadioButton(m_hWnd, IDC_CLOCKWISE, IDC_COUNTER, m_nDirection ? IDC_CLOCKWISE : IDC_COUNTER);
}

BOOL WEllipsePage::OnInitDialog()
{
    setUpBox(m_hWnd, IDC_VALUE, kAngleBoxStyle, 0, 360, m_nStart);
    setUpBox(m_hWnd, IDC_END, kAngleBoxStyle, 0, 360, m_nEnd);
    showRadios();
    return WGeometryPage::OnInitDialog();
}

BOOL WEllipsePage::OnControl(int nId, int nCode)
{
    if (nId == IDC_VALUE || nId == IDC_END) {
        if (nCode == NBXN_COMMIT)
            UpdateData(TRUE);
        else if (nCode == NBXN_RELEASE || nCode == NBXN_TYPED)
            MarkModified();
        else
            return FALSE;
        return TRUE;
    }
    if (nCode != BN_CLICKED || nId < IDC_PIE || nId > IDC_COUNTER)
        return FALSE;
    if (nId == IDC_PIE || nId == IDC_ARC) {
        m_nKind = nId == IDC_PIE;
    } else {
        // The boxes show the exchanged angles at once.
        UpdateData(TRUE);
        SetDirection(nId == IDC_CLOCKWISE);
        UpdateData(FALSE);
    }
    showRadios();
    MarkModified();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Polygon or star

IMPLEMENT_DYNCREATE(WPolygonPage, WGeometryPage)

int WPolygonPage::s_bLocked = 0;

void WPolygonPage::DoDataExchange(CDataExchange* pDX)
{
    exchangeBox(pDX, IDC_VALUE, m_nPoints);
}

BOOL WPolygonPage::OnInitDialog()
{
    setUpBox(m_hWnd, IDC_VALUE, kPointsBoxStyle, kMinPoints, kMaxPoints, m_nPoints);
    return WGeometryPage::OnInitDialog();
}

BOOL WPolygonPage::OnControl(int nId, int nCode)
{
    if (nId != IDC_VALUE)
        return FALSE;
    if (nCode == NBXN_COMMIT)
        UpdateData(TRUE);
    else if (nCode == NBXN_RELEASE || nCode == NBXN_TYPED)
        MarkModified();
    else
        return FALSE;
    return TRUE;
}
