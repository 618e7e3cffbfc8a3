#include "platform/framework/controlbar.h"

#include "platform/framework/app.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

void registerControlBarClass()
{
    WNDCLASS wc{};
    if (::GetClassInfo(AfxGetInstanceHandle(), AFX_WNDCONTROLBAR, &wc))
        return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = AFX_WNDCONTROLBAR;
    ::RegisterClass(&wc);
}

// The width of the line each border bit draws: a shadow line, and a highlight beside it for
// 3-D borders.
int borderWidth(DWORD dwStyle) { return (dwStyle & CBRS_BORDER_3D) ? 2 : 1; }

// Narrows a rectangle by the border lines of the style.
void deflateByBorderLines(DWORD dwStyle, CRect& rect)
{
    const int nBorder = borderWidth(dwStyle);
    if (dwStyle & CBRS_BORDER_LEFT)
        rect.left += nBorder;
    if (dwStyle & CBRS_BORDER_TOP)
        rect.top += nBorder;
    if (dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= nBorder;
    if (dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= nBorder;
}

// The tip window: its text on the tip colours, its size following the text.
const char kTipWindowClass[] = "AfxTipWindow";
constexpr int kTipMargin = 2;

LRESULT CALLBACK tipWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_SETTEXT: {
        LRESULT lResult = ::DefWindowProc(hWnd, nMsg, wParam, lParam);
        LPCSTR lpszText = reinterpret_cast<LPCSTR>(lParam);
        SIZE size{0, 0};
        if (DcWindow hdc(hWnd); hdc) {
            DcSelect font(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
            ::GetTextExtentPoint32(hdc, lpszText != nullptr ? lpszText : "",
                                   lpszText != nullptr ? static_cast<int>(std::strlen(lpszText)) : 0, &size);
        }
        RECT rect{0, 0, size.cx + 2 * kTipMargin, size.cy + 2 * kTipMargin};
        ::AdjustWindowRectEx(&rect, static_cast<DWORD>(::GetWindowLong(hWnd, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLong(hWnd, GWL_EXSTYLE)));
        ::SetWindowPos(hWnd, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return lResult;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(hWnd, &ps);
        RECT rect;
        ::GetClientRect(hWnd, &rect);
        ::FillRect(hdc, &rect, ::GetSysColorBrush(COLOR_INFOBK));
        char text[256] = {};
        int nLen = ::GetWindowText(hWnd, text, sizeof(text));
        {
            DcSelect font(hdc, ::GetStockObject(DEFAULT_GUI_FONT));
            ::SetBkMode(hdc, TRANSPARENT);
            ::SetTextColor(hdc, ::GetSysColor(COLOR_INFOTEXT));
            ::TextOut(hdc, kTipMargin, kTipMargin, text, nLen);
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    default:
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}

void registerTipWindowClass()
{
    WNDCLASS wc{};
    if (::GetClassInfo(AfxGetInstanceHandle(), kTipWindowClass, &wc))
        return;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = tipWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kTipWindowClass;
    ::RegisterClass(&wc);
}

} // namespace

CControlBar::~CControlBar()
{
    // Destroyed here, while the object is still a control bar, so that WM_DESTROY takes it out
    // of its frame's list and its dock bar; the object being deleted already must not delete
    // itself again in PostNcDestroy.
    m_bAutoDelete = FALSE;
    if (m_hWnd != nullptr)
        DestroyWindow();
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
        cs.lpszClass = AFX_WNDCONTROLBAR;
    if (std::strcmp(cs.lpszClass, AFX_WNDCONTROLBAR) == 0)
        registerControlBarClass();
    m_dwStyle = static_cast<DWORD>(cs.style) & CBRS_ALL;
    cs.style &= ~static_cast<LONG>(CBRS_ALL);
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
        LRESULT lResult = 0;
        if (OnWndMsg(message, wParam, lParam, &lResult))
            return lResult;
        CWnd* pOwner = GetOwner();
        if (pOwner != nullptr && pOwner->m_hWnd != m_hWnd)
            return pOwner->SendMessage(message, wParam, lParam);
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(0, AFX_WNDCONTROLBAR, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (m_hWndOwner == nullptr)
        m_hWndOwner = lpcs->hwndParent;
    if (m_pDockSite == nullptr)
        m_pDockSite = GetParentFrame();
    if (m_pDockSite != nullptr)
        m_pDockSite->AddControlBar(this);
    return 0;
}

void CControlBar::OnDestroy()
{
    DestroyTip(FALSE, TRUE);
    if (m_pDockBar != nullptr) {
        m_pDockBar->RemoveControlBar(this);
        // A floating frame left empty is hidden now and closed (destroyed) once this bar's
        // destruction is over.
        if (m_pDockBar->m_bFloating && m_pDockBar->GetDockedCount() == 0) {
            if (HWND hWndMiniFrame = ::GetParent(m_pDockBar->m_hWnd)) {
                ::ShowWindow(hWndMiniFrame, SW_HIDE);
                ::PostMessage(hWndMiniFrame, WM_CLOSE, 0, 0);
            }
        }
        m_pDockBar = nullptr;
    }
    if (m_pDockSite != nullptr) {
        // The space the bar took is given back at the next idle time.
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite->DelayRecalcLayout();
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

int CControlBar::OnToolHitTest(CPoint, CRect* pRectHint) const
{
    if (pRectHint != nullptr)
        pRectHint->SetRectEmpty();
    return -1;
}

HWND CControlBar::CreateTipWindow()
{
    registerTipWindowClass();
    return ::CreateWindowEx(WS_EX_TOPMOST, kTipWindowClass, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, m_hWnd, nullptr,
                            AfxGetInstanceHandle(), nullptr);
}

void CControlBar::DestroyTip(BOOL bIdleStatus, BOOL bResetTimer)
{
    if (bIdleStatus && m_bTipStatusShown) {
        m_bTipStatusShown = FALSE;
        if (CWnd* pOwner = GetOwner())
            pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    }
    if (bResetTimer) {
        if (m_hWnd != nullptr)
            KillTimer(kTipTimerID);
        m_bTipMode = FALSE;
    }
    if (m_hWndTip != nullptr) {
        HWND hWndTip = m_hWndTip;
        m_hWndTip = nullptr;
        ::DestroyWindow(hWndTip);
    }
}

void CControlBar::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    if (m_pDockSite == nullptr)
        m_pDockSite = GetParentFrame();
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    DWORD dwOld = m_dwStyle;
    m_dwStyle = dwStyle;
    if (m_hWnd != nullptr && ((dwOld ^ dwStyle) & (CBRS_BORDER_ANY | CBRS_BORDER_3D | CBRS_ALIGN_ANY)))
        Invalidate();
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom)
{
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

BOOL CControlBar::IsFloating() const { return m_pDockBar != nullptr && m_pDockBar->m_bFloating; }

BOOL CControlBar::IsVisible() const { return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0; }

void CControlBar::CalcInsideRect(CRect& rect, BOOL) const
{
    deflateByBorderLines(m_dwStyle, rect);
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect rect(0, 0, 0, 0);
    CalcInsideRect(rect, bHorz);
    // The inside of an empty rectangle is negative by the borders.
    return StretchedSize(CSize(rect.left - rect.right, rect.top - rect.bottom), bStretch, bHorz);
}

CSize CControlBar::StretchedSize(CSize size, BOOL bStretch, BOOL bHorz)
{
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const bool b3d = (m_dwStyle & CBRS_BORDER_3D) != 0;
    // Each edge: the shadow on the outside, the highlight (3-D) inside it.
    if (m_dwStyle & CBRS_BORDER_TOP) {
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, clrShadow);
        if (b3d)
            pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), 1, clrHilite);
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clrShadow);
        if (b3d)
            pDC->FillSolidRect(rect.left, rect.bottom - 2, rect.Width(), 1, clrHilite);
    }
    if (m_dwStyle & CBRS_BORDER_LEFT) {
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), clrShadow);
        if (b3d)
            pDC->FillSolidRect(rect.left + 1, rect.top, 1, rect.Height(), clrHilite);
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT) {
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), clrShadow);
        if (b3d)
            pDC->FillSolidRect(rect.right - 2, rect.top, 1, rect.Height(), clrHilite);
    }
    deflateByBorderLines(m_dwStyle, rect);
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    DrawBorders(pDC, rect);
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC*)
{
    // DoPaint fills the whole bar.
    return TRUE;
}

BOOL CControlBar::TakeParentSpace(AFX_SIZEPARENTPARAMS* lpLayout, CRect& rect)
{
    if (!(GetStyle() & WS_VISIBLE) || (m_dwStyle & CBRS_ALIGN_ANY) == 0)
        return FALSE;
    rect = lpLayout->rect;
    const CSize sizeAvail = rect.Size();
    const BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(lpLayout->bStretch, bHorz);
    size.cx = std::min(size.cx, sizeAvail.cx);
    size.cy = std::min(size.cy, sizeAvail.cy);
    if (bHorz) {
        lpLayout->sizeTotal.cy += size.cy;
        lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
        if (m_dwStyle & CBRS_ALIGN_TOP) {
            lpLayout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            lpLayout->rect.bottom -= size.cy;
        }
    } else {
        lpLayout->sizeTotal.cx += size.cx;
        lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
        if (m_dwStyle & CBRS_ALIGN_LEFT) {
            lpLayout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            lpLayout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    return TRUE;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect rect;
    if (TakeParentSpace(lpLayout, rect) && lpLayout->hDWP != nullptr)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                          rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (!(GetStyle() & WS_VISIBLE))
        return 0;
    // The owner frame answers (through its routing: the active view, the document ...).
    CWnd* pOwner = GetOwner();
    CFrameWnd* pTarget = pOwner != nullptr && pOwner->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                             ? static_cast<CFrameWnd*>(pOwner)
                             : GetParentFrame();
    if (pTarget != nullptr)
        OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}
