// WTextFontCombo and its preview pop-up WPrevFnt.
#include "textui/textfontcombo.h"

#include "bars/toolbar/orvextoolbar.h"
#include "fonts/fontmanager.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "text/defaultattrs.h"
#include "textui/textui_internal.h"

#include <cctype>

namespace {

// The sample's margins inside the pop-up.
constexpr int kSampleMarginX = 4;
constexpr int kSampleMarginY = 7;

} // namespace

// ---- WPrevFnt

IMPLEMENT_DYNAMIC(WPrevFnt, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(WPrevFnt, CWnd)
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()
// clang-format on

RECT WPrevFnt::Placement(const RECT& combo, int nScreenWidth, int nScreenHeight, int nBorderX, int nBorderY,
                         int nDialogUnitHeight)
{
    const int nHeight = 5 * nDialogUnitHeight;
    const int nWidth = 4 * nHeight;
    RECT rect{combo.right - nBorderX, combo.bottom - nBorderY, 0, 0};
    rect.right = rect.left + nWidth;
    rect.bottom = rect.top + nHeight;
    if (rect.right > nScreenWidth) {
        rect.right = combo.left + nBorderX;
        rect.left = rect.right - nWidth;
    }
    if (rect.bottom > nScreenHeight) {
        rect.bottom = combo.top + nBorderY;
        rect.top = rect.bottom - nHeight;
    }
    return rect;
}

BOOL WPrevFnt::Create(CWnd* pCombo, const RECT& comboRect)
{
    const RECT rect = Placement(comboRect, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                                ::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER),
                                UiGetDialogUnitHeight());
    LPCSTR pszClass = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, pszClass, "", WS_POPUP | WS_BORDER, rect, pCombo, 0))
        return FALSE;
    m_bOpen = TRUE;
    ShowWindow(SW_SHOWNA);
    return TRUE;
}

int WPrevFnt::OnMouseActivate(CWnd* /*pDesktopWnd*/, UINT /*nHitTest*/, UINT /*message*/)
{
    return MA_NOACTIVATE;
}

void WPrevFnt::DrawSample(LONG nFont)
{
    if (!m_bOpen || !m_hWnd)
        return;
    if (nFont != -1)
        m_nFont = nFont;
    HDC hDC = ::GetDC(m_hWnd);
    drawOn(hDC, m_nFont);
    ::ReleaseDC(m_hWnd, hDC);
}

void WPrevFnt::drawOn(HDC hDC, LONG nFont)
{
    FMFontInfo info{};
    if (nFont < 0 || !FMGetFontInfo(nFont, &info))
        return;
    RECT rect{};
    ::GetClientRect(m_hWnd, &rect);
    ::FillRect(hDC, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::InflateRect(&rect, -kSampleMarginX, -kSampleMarginY);
    // The sample stays on its line: no superscript or subscript.
    TextDrawFontSample(hDC, rect, nFont, m_dwStyle & ~kTxtStylePosition, ResLoadString(IDS_SAMPLE));
}

void WPrevFnt::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    if (m_bOpen)
        drawOn(hDC, m_nFont);
    ::EndPaint(m_hWnd, &ps);
}

// ---- WTextFontCombo

WTextFontCombo::~WTextFontCombo()
{
    m_pPreview.reset();
}

BOOL WTextFontCombo::Create(CWnd* pDialog, const RECT& rect)
{
    constexpr DWORD kStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_AUTOHSCROLL;
    if (!pDialog || !CComboBox::Create(kStyle, rect, pDialog, static_cast<UINT>(m_nControlId)))
        return FALSE;
    m_control = this;
    ShowWindow(SW_SHOW);
    fill();
    return TRUE;
}

void WTextFontCombo::Attach(WOrvexToolBar* bar, BOOL horizontal, int horizontalId, int verticalId, int imageRow,
                            int imageColumn, int x, int y)
{
    constexpr int kBarWidth = 170;
    constexpr int kBarHeight = 200;
    constexpr DWORD kStyle =
        WS_CHILD | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_AUTOHSCROLL;
    if (bar && !m_hWnd &&
        CComboBox::Create(kStyle, RECT{x, y, x + kBarWidth, y + kBarHeight}, bar, static_cast<UINT>(m_nControlId)))
        fill();
    WOrvexToolBarCombo::Attach(bar, horizontal, horizontalId, verticalId, imageRow, imageColumn, x, y);
}

const TextAttrSet* WTextFontCombo::GetCurrentAttrs(TextAttrSet&) const
{
    return nullptr;
}

void WTextFontCombo::fill()
{
    HWND hParent = ::GetParent(m_hWnd);
    FMFillFontList(hParent, m_nControlId, 1, 0, 0);
    FMSelectListFont(hParent, m_nControlId, 1, m_nCurrentFont);
    m_nFontCount = FMGetTextFontCount();
}

BOOL WTextFontCombo::SelectFont(LONG nFont)
{
    if (nFont == m_nCurrentFont && GetCurSel() >= 0 && static_cast<LONG>(GetItemData(GetCurSel())) == nFont)
        return TRUE;
    m_nCurrentFont = nFont;
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i)
        if (static_cast<LONG>(GetItemData(i)) == nFont) {
            SetCurSel(i);
            return TRUE;
        }
    return FALSE;
}

LONG WTextFontCombo::GetFont()
{
    const int nSel = GetCurSel();
    if (nSel >= 0)
        m_nCurrentFont = static_cast<LONG>(GetItemData(nSel));
    return m_nCurrentFont;
}

int WTextFontCombo::FindByInitial(char chTyped, int nCurrent) const
{
    const int nCount = GetCount();
    const int chWanted = std::toupper(static_cast<unsigned char>(chTyped));
    const auto matches = [&](int i) {
        FMFontInfo info{};
        return FMGetFontInfo(static_cast<FontNumber>(GetItemData(i)), &info) &&
               std::toupper(static_cast<unsigned char>(info.faceName[0])) == chWanted;
    };
    for (int i = nCurrent + 1; i < nCount; ++i)
        if (matches(i))
            return i;
    for (int i = 0; i < nCurrent && i < nCount; ++i)
        if (matches(i))
            return i;
    return -1;
}

BOOL WTextFontCombo::OnDropDown()
{
    WOrvexToolBarCombo::OnDropDown();
    if (m_bPreview && !m_pPreview) {
        RECT rect{};
        GetWindowRect(&rect);
        auto pPreview = std::make_unique<WPrevFnt>();
        TextFontBlock block{};
        (void)TxtDefaultFontBlock(&block);
        pPreview->SetStyle(block.styleWord);
        if (pPreview->Create(this, rect)) {
            m_pPreview = std::move(pPreview);
            m_pPreview->DrawSample(GetFont());
        }
    }
    return FALSE;
}

BOOL WTextFontCombo::OnCloseUp()
{
    m_pPreview.reset();
    return FALSE;
}

void WTextFontCombo::AfterUpdate()
{
    // Refilling under the open list would move the items the preview is showing.
    if (!m_hWnd || m_pPreview)
        return;
    if (FMGetTextFontCount() != m_nFontCount) {
        const LONG nFont = GetFont();
        fill();
        SelectFont(nFont);
    }
    TextAttrSet buffer{};
    if (const TextAttrSet* pAttrs = GetCurrentAttrs(buffer); pAttrs && (pAttrs->marks & kTxtMarkFont))
        SelectFont(pAttrs->font);
}

BOOL WTextFontCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        FMDrawFontItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (m_pPreview) {
            const int nSel = GetCurSel();
            if (nSel >= 0)
                m_pPreview->DrawSample(static_cast<LONG>(GetItemData(nSel)));
        }
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
            static_cast<UINT>(FMGetFontItemHeight(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)));
        return TRUE;
    case WM_COMPAREITEM:
        if (pResult)
            *pResult = FMCompareFontItems(reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return WOrvexToolBarCombo::OnChildNotify(message, wParam, lParam, pResult);
    }
}

LRESULT WTextFontCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FONTCHANGE) {
        fill();
        SelectFont(m_nCurrentFont);
    }
    return WOrvexToolBarCombo::WindowProc(message, wParam, lParam);
}
