#include "platform/framework/statusbar.h"

#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

// The state of one pane while its id is asked for it.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT nStyle = bar()->GetPaneStyle(static_cast<int>(m_nIndex)) & ~static_cast<UINT>(SBPS_DISABLED);
        bar()->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? nStyle : nStyle | SBPS_DISABLED);
    }
    void SetCheck(int nCheck) override
    {
        UINT nStyle = bar()->GetPaneStyle(static_cast<int>(m_nIndex)) & ~static_cast<UINT>(SBPS_POPOUT);
        bar()->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? nStyle | SBPS_POPOUT : nStyle);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCSTR lpszText) override { bar()->SetPaneText(static_cast<int>(m_nIndex), lpszText); }

private:
    CStatusBar* bar() const { return static_cast<CStatusBar*>(m_pOther); }
};

CStatusBar::CStatusBar()
{
    m_hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    m_cxLeftBorder = m_cxRightBorder = 2;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 1;
    m_cxSizeBox = ::GetSystemMetrics(SM_CXVSCROLL);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

int CStatusBar::TextWidth(const CString& text) const
{
    DcWindow hdc(nullptr);
    if (hdc == nullptr)
        return 0;
    DcSelect font(hdc, m_hFont);
    SIZE size{0, 0};
    ::GetTextExtentPoint32(hdc, text, text.GetLength(), &size);
    return size.cx;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0 || (lpIDArray == nullptr && nIDCount > 0))
        return FALSE;
    BOOL bResult = TRUE;
    m_panes.assign(static_cast<size_t>(nIDCount), Pane{});
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = m_panes[static_cast<size_t>(i)];
        pane.nID = lpIDArray[i];
        if (pane.nID == ID_SEPARATOR) {
            // The message pane: borderless and stretching when it comes first.
            if (i == 0)
                pane.nStyle = SBPS_NOBORDERS | SBPS_STRETCH;
            continue;
        }
        if (!AfxLoadString(pane.nID, pane.strText)) {
            bResult = FALSE;
            continue;
        }
        pane.cxText = TextWidth(pane.strText);
    }
    if (m_hWnd != nullptr)
        Invalidate();
    return bResult;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    nID = nStyle = 0;
    cxWidth = 0;
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = std::max(cxWidth, 0);
    // A width changes the places of the panes after it.
    if (m_hWnd != nullptr)
        Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount() || m_panes[static_cast<size_t>(nIndex)].nStyle == nStyle)
        return;
    m_panes[static_cast<size_t>(nIndex)].nStyle = nStyle;
    InvalidatePane(nIndex);
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    CString text(lpszNewText != nullptr ? lpszNewText : "");
    if (pane.strText == text)
        return TRUE;
    pane.strText = text;
    if (bUpdate)
        InvalidatePane(nIndex);
    return TRUE;
}

std::vector<CRect> CStatusBar::LayoutPanes(const CRect& rcClient) const
{
    CRect inside(rcClient);
    CalcInsideRect(inside, TRUE);
    // The panes end before the size grip.
    if (!m_bHideSizeBox)
        inside.right = std::max(inside.left, inside.right - m_cxSizeBox);
    int nTotal = 0;
    for (const Pane& pane : m_panes)
        nTotal += pane.cxText + 2 * kPaneBorder;
    nTotal += kPaneGap * std::max(GetCount() - 1, 0);
    // The stretching pane takes what is left, so the other panes end at the right edge.
    const int nExtra = std::max(inside.Width() - nTotal, 0);
    std::vector<CRect> rects;
    int x = inside.left;
    for (const Pane& pane : m_panes) {
        int cx = pane.cxText + 2 * kPaneBorder + ((pane.nStyle & SBPS_STRETCH) ? nExtra : 0);
        CRect rect(x, inside.top, x + cx, inside.bottom);
        rect.right = std::min(rect.right, inside.right);
        rect.left = std::min(rect.left, rect.right);
        rects.push_back(rect);
        x += cx + kPaneGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (nIndex < 0 || nIndex >= GetCount() || m_hWnd == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    *lpRect = LayoutPanes(rcClient)[static_cast<size_t>(nIndex)];
}

void CStatusBar::InvalidatePane(int nIndex)
{
    if (m_hWnd == nullptr)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect, FALSE);
}

void CStatusBar::GetSizeBoxRect(LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (m_bHideSizeBox || m_hWnd == nullptr)
        return;
    CRect rect;
    GetClientRect(&rect);
    rect.left = std::max(rect.left, rect.right - m_cxSizeBox);
    *lpRect = rect;
}

LRESULT CStatusBar::OnSizeParent(WPARAM wParam, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // The grip sizes the frame from its bottom-right corner: only a bottom bar that reaches
    // that corner of a sizable, not maximised frame shows it.
    CWnd* pParent = GetParent();
    BOOL bHide = TRUE;
    if (pParent != nullptr && (m_dwStyle & CBRS_ALIGN_BOTTOM)) {
        CRect rcParent;
        pParent->GetClientRect(&rcParent);
        const DWORD dwParentStyle = pParent->GetStyle();
        bHide = !(dwParentStyle & WS_THICKFRAME) || (dwParentStyle & WS_CHILD) || pParent->IsZoomed() ||
                lpLayout->rect.right != rcParent.right || lpLayout->rect.bottom != rcParent.bottom;
    }
    if (bHide != m_bHideSizeBox) {
        m_bHideSizeBox = bHide;
        Invalidate();
    }
    return CControlBar::OnSizeParent(wParam, lParam);
}

void CStatusBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CRect rcBox;
    GetSizeBoxRect(&rcBox);
    CWnd* pParent = GetParent();
    if (!rcBox.PtInRect(point) || pParent == nullptr) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    ClientToScreen(&point);
    pParent->SendMessage(WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(point.x, point.y));
}

BOOL CStatusBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CRect rcBox;
    GetSizeBoxRect(&rcBox);
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (nHitTest == HTCLIENT && rcBox.PtInRect(pt)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENWSE));
        return TRUE;
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    int nTextHeight = 0;
    if (DcWindow hdc(nullptr); hdc) {
        DcSelect font(hdc, m_hFont);
        TEXTMETRIC tm{};
        if (::GetTextMetrics(hdc, &tm))
            nTextHeight = tm.tmHeight;
    }
    size.cy += nTextHeight + 2 * kPaneBorder;
    return size;
}

void CStatusBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    CRect rcClient;
    GetClientRect(&rcClient);
    std::vector<CRect> rects = LayoutPanes(rcClient);
    {
        DcSelect font(pDC->GetSafeHdc(), m_hFont);
        int nOldMode = pDC->SetBkMode(TRANSPARENT);
        COLORREF clrOld = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        for (size_t i = 0; i < rects.size(); ++i) {
            CRect rect = rects[i];
            const Pane& pane = m_panes[i];
            if (!pDC->RectVisible(&rect))
                continue;
            if (!(pane.nStyle & SBPS_NOBORDERS))
                ::DrawEdge(pDC->GetSafeHdc(), &rect, (pane.nStyle & SBPS_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
                           BF_RECT);
            // A disabled pane shows no text (the key indicators while their key is off).
            if (pane.nStyle & SBPS_DISABLED)
                continue;
            rect.DeflateRect(kPaneBorder, 0);
            pDC->DrawText(pane.strText, pane.strText.GetLength(), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        pDC->SetTextColor(clrOld);
        pDC->SetBkMode(nOldMode);
    }

    // The grip: three pairs of diagonal lines, shadow and highlight, in the corner.
    CRect rcBox;
    GetSizeBoxRect(&rcBox);
    if (rcBox.IsRectEmpty())
        return;
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int nStart = 3; nStart < std::min(rcBox.Width(), rcBox.Height()); nStart += 4) {
        for (int i = 0; i <= nStart; ++i) {
            const int x = rcBox.right - 1 - nStart + i, y = rcBox.bottom - 1 - i;
            pDC->SetPixel(x, y, clrShadow);
            pDC->SetPixel(x + 1, y, clrShadow);
            if (x + 2 < rcBox.right)
                pDC->SetPixel(x + 2, y, clrHilite);
        }
    }
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    for (state.m_nIndex = 0; state.m_nIndex < m_panes.size(); ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // The message pane belongs to the frame's status texts.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.m_nIndexMax = static_cast<UINT>(m_panes.size());
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    return nIndex >= 0 && SetPaneText(nIndex, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    int nIndex = CommandToIndex(ID_SEPARATOR);
    auto* lpszDest = reinterpret_cast<LPSTR>(lParam);
    const size_t nMax = static_cast<size_t>(wParam);
    if (lpszDest == nullptr || nMax == 0)
        return 0;
    CString text = GetPaneText(nIndex);
    size_t nLen = std::min(static_cast<size_t>(text.GetLength()), nMax - 1);
    std::memcpy(lpszDest, static_cast<LPCSTR>(text), nLen);
    lpszDest[nLen] = '\0';
    return static_cast<LRESULT>(nLen);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    return GetPaneText(CommandToIndex(ID_SEPARATOR)).GetLength();
}
