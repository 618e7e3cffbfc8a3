#include "platform/framework/toolbar.h"

#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/resload.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_LBUTTONDOWN()
    // A second click soon after the first presses the button again.
    AFX_WM_(WM_LBUTTONDBLCLK, AFX_THIS_->OnLButtonDown(AFX_UW_, AFX_PT_))
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    AFX_WM_(WM_CANCELMODE, AFX_THIS_->OnCancelMode())
END_MESSAGE_MAP()

// The state of one button while its command is asked for it.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        UINT nStyle = bar()->GetButtonStyle(static_cast<int>(m_nIndex)) & ~static_cast<UINT>(TBBS_DISABLED);
        if (!bOn)
            nStyle = (nStyle | TBBS_DISABLED) & ~static_cast<UINT>(TBBS_PRESSED);
        bar()->SetButtonStyle(static_cast<int>(m_nIndex), nStyle);
    }
    void SetCheck(int nCheck) override
    {
        UINT nStyle = bar()->GetButtonStyle(static_cast<int>(m_nIndex)) &
                      ~static_cast<UINT>(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            nStyle |= TBBS_CHECKED;
        else if (nCheck == 2)
            nStyle |= TBBS_INDETERMINATE;
        // A button that is checked by its update handler behaves as a check box.
        bar()->SetButtonStyle(static_cast<int>(m_nIndex), nStyle | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    // Buttons show no text.
    void SetText(LPCSTR) override {}

private:
    CToolBar* bar() const { return static_cast<CToolBar*>(m_pOther); }
};

CToolBar::CToolBar()
{
    // Room for the raised edge around the buttons.
    m_cxLeftBorder = m_cxRightBorder = 4;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

CToolBar::~CToolBar()
{
    if (m_hbmImageWell != nullptr)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

BOOL CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    if (sizeImage.cx <= 0 || sizeImage.cy <= 0 || sizeButton.cx - sizeImage.cx < 7 || sizeButton.cy - sizeImage.cy < 6)
        return FALSE;
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    if (m_hWnd != nullptr)
        Invalidate();
    return TRUE;
}

BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName)
{
    HBITMAP hbm = ::LoadBitmap(AfxGetResourceHandle(), lpszResourceName);
    return hbm != nullptr && SetBitmap(hbm);
}

BOOL CToolBar::SetBitmap(HBITMAP hbmImageWell)
{
    if (hbmImageWell == nullptr)
        return FALSE;
    if (m_hbmImageWell != nullptr && m_hbmImageWell != hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
    m_hbmImageWell = hbmImageWell;
    if (m_hWnd != nullptr)
        Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0)
        return FALSE;
    m_buttons.assign(static_cast<size_t>(nIDCount), Button{});
    int iImage = 0;
    for (Button& button : m_buttons) {
        button.nID = lpIDArray != nullptr ? *lpIDArray++ : ID_SEPARATOR;
        if (button.nID == ID_SEPARATOR) {
            button.nStyle = TBBS_SEPARATOR;
            button.iImage = kSeparatorWidth;
        } else {
            button.nStyle = TBBS_BUTTON;
            button.iImage = iImage++;
        }
    }
    m_iButtonCapture = -1;
    if (m_hWnd != nullptr)
        Invalidate();
    return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].nID == nIDFind)
            return static_cast<int>(i);
    }
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].nID : 0;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Button& button = m_buttons[static_cast<size_t>(nIndex)];
    if (button.nStyle == nStyle)
        return;
    // Showing or hiding a button moves the ones after it.
    const bool bMoves = ((button.nStyle ^ nStyle) & (TBBS_HIDDEN | TBBS_SEPARATOR)) != 0;
    button.nStyle = nStyle;
    if (bMoves && m_hWnd != nullptr)
        Invalidate();
    else
        InvalidateButton(nIndex);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    nID = nStyle = 0;
    iImage = 0;
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    const Button& button = m_buttons[static_cast<size_t>(nIndex)];
    nID = button.nID;
    nStyle = button.nStyle;
    iImage = button.iImage;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Button& button = m_buttons[static_cast<size_t>(nIndex)];
    button.nID = nID;
    button.nStyle = nStyle;
    button.iImage = iImage;
    if (m_hWnd != nullptr)
        Invalidate();
}

std::vector<CRect> CToolBar::LayoutButtons(BOOL bHorz) const
{
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    std::vector<CRect> rects;
    rects.reserve(m_buttons.size());
    int x = inside.left, y = inside.top;
    for (const Button& button : m_buttons) {
        if (button.nStyle & TBBS_HIDDEN) {
            rects.emplace_back(x, y, x, y);
            continue;
        }
        if (button.nStyle & TBBS_SEPARATOR) {
            // A gap across the run of buttons.
            int nGap = std::max(button.iImage, 0);
            if (bHorz) {
                rects.emplace_back(x, y, x + nGap, y + m_sizeButton.cy);
                x += nGap;
            } else {
                rects.emplace_back(x, y, x + m_sizeButton.cx, y + nGap);
                y += nGap;
            }
            continue;
        }
        rects.emplace_back(x, y, x + m_sizeButton.cx, y + m_sizeButton.cy);
        if (bHorz)
            x += m_sizeButton.cx;
        else
            y += m_sizeButton.cy;
    }
    return rects;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    *lpRect = LayoutButtons(IsHorzNow())[static_cast<size_t>(nIndex)];
}

int CToolBar::HitTest(CPoint point) const
{
    std::vector<CRect> rects = LayoutButtons(IsHorzNow());
    for (size_t i = 0; i < rects.size(); ++i) {
        if (!(m_buttons[i].nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN)) && rects[i].PtInRect(point))
            return static_cast<int>(i);
    }
    return -1;
}

int CToolBar::OnToolHitTest(CPoint point, CRect* pRectHint) const
{
    int nIndex = HitTest(point);
    if (pRectHint != nullptr)
        GetItemRect(nIndex, pRectHint);
    return nIndex >= 0 ? static_cast<int>(GetItemID(nIndex)) : -1;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // An empty bar is as thick as one button.
    int nRight = inside.left + (bHorz ? 0 : m_sizeButton.cx);
    int nBottom = inside.top + (bHorz ? m_sizeButton.cy : 0);
    for (const CRect& rect : LayoutButtons(bHorz)) {
        nRight = std::max(nRight, static_cast<int>(rect.right));
        nBottom = std::max(nBottom, static_cast<int>(rect.bottom));
    }
    // The inside of an empty rectangle ends before its right and bottom edges by the borders.
    return StretchedSize(CSize(nRight - inside.right, nBottom - inside.bottom), bStretch, bHorz);
}

void CToolBar::InvalidateButton(int nIndex)
{
    if (m_hWnd == nullptr)
        return;
    CRect rect;
    GetItemRect(nIndex, &rect);
    InvalidateRect(&rect, FALSE);
}

void CToolBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    std::vector<CRect> rects = LayoutButtons(IsHorzNow());
    for (size_t i = 0; i < rects.size(); ++i) {
        if (!(m_buttons[i].nStyle & (TBBS_SEPARATOR | TBBS_HIDDEN)) && pDC->RectVisible(&rects[i]))
            DrawButton(pDC, rects[i], m_buttons[i]);
    }
}

void CToolBar::DrawButton(CDC* pDC, const CRect& rect, const Button& button)
{
    const bool bDown = (button.nStyle & (TBBS_PRESSED | TBBS_CHECKED | TBBS_INDETERMINATE)) != 0;
    const bool bGrey = (button.nStyle & (TBBS_DISABLED | TBBS_INDETERMINATE)) != 0;
    CRect rcEdge(rect);
    // A checked button that is not held down shows a lighter face.
    if ((button.nStyle & TBBS_CHECKED) && !(button.nStyle & TBBS_PRESSED))
        pDC->FillSolidRect(&rcEdge, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::DrawEdge(pDC->GetSafeHdc(), &rcEdge, bDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (m_hbmImageWell == nullptr)
        return;

    // The image, centred, one pixel down and right when the button is down.
    const int x = rect.left + (rect.Width() - m_sizeImage.cx) / 2 + (bDown ? 1 : 0);
    const int y = rect.top + (rect.Height() - m_sizeImage.cy) / 2 + (bDown ? 1 : 0);
    const int xSrc = button.iImage * m_sizeImage.cx;
    HDC hdcImage = ::CreateCompatibleDC(pDC->GetSafeHdc());
    if (hdcImage == nullptr)
        return;
    {
        DcSelect imageWell(hdcImage, m_hbmImageWell);
        if (!bGrey) {
            ::BitBlt(pDC->GetSafeHdc(), x, y, m_sizeImage.cx, m_sizeImage.cy, hdcImage, xSrc, 0, SRCCOPY);
        } else {
            // A greyed image: every pixel that is not the button face is painted in the shadow
            // colour, through a mask made by blitting the image onto a monochrome bitmap with the
            // face as the background colour.
            HDC hdcMask = ::CreateCompatibleDC(pDC->GetSafeHdc());
            HBITMAP hbmMask = ::CreateBitmap(m_sizeImage.cx, m_sizeImage.cy, 1, 1, nullptr);
            if (hdcMask != nullptr && hbmMask != nullptr) {
                DcSelect mask(hdcMask, hbmMask);
                ::SetBkColor(hdcImage, ::GetSysColor(COLOR_BTNFACE));
                ::BitBlt(hdcMask, 0, 0, m_sizeImage.cx, m_sizeImage.cy, hdcImage, xSrc, 0, SRCCOPY);
                COLORREF clrText = ::SetTextColor(pDC->GetSafeHdc(), RGB(0, 0, 0));
                COLORREF clrBk = ::SetBkColor(pDC->GetSafeHdc(), RGB(255, 255, 255));
                {
                    DcSelect shadow(pDC->GetSafeHdc(), ::GetSysColorBrush(COLOR_BTNSHADOW));
                    // PSDPxax: the pattern where the mask is 0, the screen where it is 1.
                    ::BitBlt(pDC->GetSafeHdc(), x, y, m_sizeImage.cx, m_sizeImage.cy, hdcMask, 0, 0, 0x00B8074A);
                }
                ::SetBkColor(pDC->GetSafeHdc(), clrBk);
                ::SetTextColor(pDC->GetSafeHdc(), clrText);
            }
            if (hbmMask != nullptr)
                ::DeleteObject(hbmMask);
            if (hdcMask != nullptr)
                ::DeleteDC(hdcMask);
        }
    }
    ::DeleteDC(hdcImage);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    int nIndex = HitTest(point);
    if (nIndex < 0 || (GetButtonStyle(nIndex) & TBBS_DISABLED)) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    m_iButtonCapture = nIndex;
    SetButtonStyle(nIndex, GetButtonStyle(nIndex) | TBBS_PRESSED);
    SetCapture();
    UpdateWindow();
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0 || ::GetCapture() != m_hWnd) {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // The button shows pressed while the mouse is over it.
    CRect rect;
    GetItemRect(m_iButtonCapture, &rect);
    UINT nStyle = GetButtonStyle(m_iButtonCapture) & ~static_cast<UINT>(TBBS_PRESSED);
    if (rect.PtInRect(point) && !(nStyle & TBBS_DISABLED))
        nStyle |= TBBS_PRESSED;
    SetButtonStyle(m_iButtonCapture, nStyle);
    UpdateWindow();
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0) {
        CControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const int nIndex = m_iButtonCapture;
    m_iButtonCapture = -1;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    CRect rect;
    GetItemRect(nIndex, &rect);
    UINT nStyle = GetButtonStyle(nIndex);
    const bool bClicked = rect.PtInRect(point) && !(nStyle & TBBS_DISABLED);
    nStyle &= ~static_cast<UINT>(TBBS_PRESSED);
    if (bClicked && (nStyle & TBBS_CHECKBOX)) {
        // A check box toggles; a button of a check group stays checked (its update handler
        // unchecks the others).
        if ((nStyle & TBBS_CHECKGROUP) == TBBS_CHECKGROUP)
            nStyle |= TBBS_CHECKED;
        else
            nStyle ^= TBBS_CHECKED;
        nStyle &= ~static_cast<UINT>(TBBS_INDETERMINATE);
    }
    SetButtonStyle(nIndex, nStyle);
    UpdateWindow();
    if (!bClicked)
        return;
    // The command goes to the owner as a menu command would; the bar may be gone afterwards.
    CWnd* pOwner = GetOwner();
    if (pOwner != nullptr)
        pOwner->SendMessage(WM_COMMAND, GetItemID(nIndex), 0);
}

void CToolBar::OnCancelMode()
{
    if (m_iButtonCapture >= 0) {
        const int nIndex = m_iButtonCapture;
        m_iButtonCapture = -1;
        SetButtonStyle(nIndex, GetButtonStyle(nIndex) & ~static_cast<UINT>(TBBS_PRESSED));
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    Default();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    // An update handler may change the buttons: the count is read again for every button.
    for (state.m_nIndex = 0; state.m_nIndex < m_buttons.size(); ++state.m_nIndex) {
        const Button& button = m_buttons[state.m_nIndex];
        if (button.nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nID = button.nID;
        state.m_nIndexMax = static_cast<UINT>(m_buttons.size());
        // The framework's own commands (0xF000 and up) are not disabled for lack of a handler.
        state.DoUpdate(pTarget, bDisableIfNoHndler && state.m_nID < 0xF000);
    }
}
