#include "app/desktoppageview.h"

#include "controls/behavior.h"
#include "controls/tabview.h"
#include "foundation/util.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/scrollview.h"
#include "platform/framework/splitter.h"
#include "platform/framework/view.h"
#include "views/rulermanager.h"

IMPLEMENT_DYNCREATE(WDesktopPageView, CWnd)
IMPLEMENT_DYNCREATE(CDesktopSimpleView, WDesktopPageView)

BEGIN_MESSAGE_MAP(WDesktopPageView, CWnd)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// The pane's style: child, visible, clipping its siblings.
constexpr DWORD kPaneStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The size box is made disabled; it is enabled only as a size grip.
constexpr DWORD kSizeBoxStyle = WS_DISABLED | SBS_SIZEBOX;

CScrollBar* ownedBar(const std::unique_ptr<CScrollBar>& pBar)
{
    return pBar && pBar->m_hWnd != nullptr ? pBar.get() : nullptr;
}

// The tab area when it holds sheet tabs to take behaviours, else null.
WTabView* areaWithTabs(const std::unique_ptr<WTabView>& pArea)
{
    return pArea && pArea->GetSheetTabs() != nullptr ? pArea.get() : nullptr;
}

} // namespace

WDesktopPageView::WDesktopPageView() = default;

WDesktopPageView::~WDesktopPageView()
{
    // The children go before the window that holds them.
    m_pRulers.reset();
    m_pTabArea.reset();
    m_pHBar.reset();
    m_pVBar.reset();
    m_pSizeBox.reset();
    if (m_hWnd != nullptr)
        DestroyWindow();
}

CDesktopSimpleView::CDesktopSimpleView()
{
    m_bUseTabArea = FALSE;
}

BOOL WDesktopPageView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT&, CWnd* pParentWnd, UINT nID,
                              CCreateContext* pContext)
{
    if (pParentWnd == nullptr)
        return FALSE;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_3DFACE + 1)));
    const DWORD dwOwnStyle = dwStyle & ~static_cast<DWORD>(WS_BORDER | WS_HSCROLL | WS_VSCROLL);
    if (!CWnd::Create(lpszClass, nullptr, dwOwnStyle, CRect(0, 0, 0, 0), pParentWnd, nID, nullptr))
        return FALSE;
    // Both bars are always shown, whatever the style asked for.
    if (!SetScrollStyle(dwStyle | WS_HSCROLL | WS_VSCROLL)) {
        DestroyWindow();
        return FALSE;
    }
    CRect parentClient;
    pParentWnd->GetClientRect(&parentClient);
    MoveWindow(&parentClient, TRUE);

    if (pContext == nullptr || pContext->m_pNewViewClass == nullptr) {
        DestroyWindow();
        return FALSE;
    }
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    auto* pPane = dynamic_cast<CView*>(pObject);
    if (pPane == nullptr) {
        delete pObject;
        DestroyWindow();
        return FALSE;
    }
    // A view that fails to be made deletes itself.
    if (!pPane->Create(nullptr, nullptr, kPaneStyle, CRect(0, 0, parentClient.Width(), parentClient.Height()),
                       this, ID_PANE, pContext)) {
        DestroyWindow();
        return FALSE;
    }
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetActiveView(pPane, FALSE);
    // The rulers measure the pane; the page view gives them their behaviours and shows them.
    m_pRulers = std::make_unique<WDesktopRulers>();
    if (m_pRulers->Create(this, pPane)) {
        m_pRulers->SetKnobMovementBehavior(new WRulerKnobMovementBehavior(this));
        m_pRulers->Hide();
    } else {
        m_pRulers.reset();
    }
    RecalcLayout();
    return TRUE;
}

BOOL WDesktopPageView::SetScrollStyle(DWORD dwStyle)
{
    const DWORD dwCurrent = (m_bHasHScroll ? WS_HSCROLL : 0) | (m_bHasVScroll ? WS_VSCROLL : 0);
    const DWORD dwWanted = dwStyle & (WS_HSCROLL | WS_VSCROLL);
    if (dwCurrent == dwWanted)
        return TRUE;
    m_bHasHScroll = (dwWanted & WS_HSCROLL) != 0;
    m_bHasVScroll = (dwWanted & WS_VSCROLL) != 0;

    HWND hHorz = ::GetDlgItem(m_hWnd, ID_HSCROLL);
    if (hHorz == nullptr) {
        if (!CreateScrollBarCtrl(SBS_HORZ, ID_HSCROLL))
            return FALSE;
        hHorz = ::GetDlgItem(m_hWnd, ID_HSCROLL);
    }
    ::ShowWindow(hHorz, m_bHasHScroll ? SW_SHOW : SW_HIDE);
    HWND hVert = ::GetDlgItem(m_hWnd, ID_VSCROLL);
    if (hVert == nullptr) {
        if (!CreateScrollBarCtrl(SBS_VERT, ID_VSCROLL))
            return FALSE;
        hVert = ::GetDlgItem(m_hWnd, ID_VSCROLL);
    }
    ::ShowWindow(hVert, m_bHasVScroll ? SW_SHOW : SW_HIDE);

    if (m_bHasHScroll && m_bHasVScroll) {
        if (::GetDlgItem(m_hWnd, ID_SIZEBOX) == nullptr && !CreateScrollBarCtrl(kSizeBoxStyle, ID_SIZEBOX))
            return FALSE;
        ::ShowWindow(::GetDlgItem(m_hWnd, ID_SIZEBOX), SW_SHOW);
    } else if (m_pSizeBox) {
        m_pSizeBox.reset();
    }
    return TRUE;
}

BOOL WDesktopPageView::CreateScrollBarCtrl(DWORD dwStyle, UINT nID)
{
    if (dwStyle != SBS_HORZ || !m_bUseTabArea) {
        auto pBar = std::make_unique<CScrollBar>();
        if (!pBar->Create(dwStyle | WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, nID))
            return FALSE;
        if (nID == ID_SIZEBOX)
            m_pSizeBox = std::move(pBar);
        else if (dwStyle & SBS_VERT)
            m_pVBar = std::move(pBar);
        else
            m_pHBar = std::move(pBar);
        return TRUE;
    }
    m_pTabArea = std::make_unique<WTabView>();
    return m_pTabArea->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, nID);
}

CScrollBar* WDesktopPageView::GetScrollBarCtrl(int nBar) const
{
    if (nBar == SB_VERT)
        return ownedBar(m_pVBar);
    if (nBar != SB_HORZ)
        return nullptr;
    if (m_bUseTabArea)
        return m_pTabArea && m_pTabArea->m_hWnd != nullptr ? m_pTabArea->GetScrollBarCtrl(SB_HORZ) : nullptr;
    return ownedBar(m_pHBar);
}

CWnd* WDesktopPageView::GetPaneView() const
{
    HWND hPane = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, ID_PANE) : nullptr;
    return hPane != nullptr ? CWnd::FromHandle(hPane) : nullptr;
}

void WDesktopPageView::innerRect(RECT* pRect) const
{
    GetClientRect(pRect);
    ::InflateRect(pRect, -m_cxBorder, -m_cyBorder);
    // A bar's outer border line lies on the window's edge.
    if (m_bHasVScroll)
        pRect->right -= ::GetSystemMetrics(SM_CXVSCROLL) - 1;
    if (m_bHasHScroll)
        pRect->bottom -= ::GetSystemMetrics(SM_CYHSCROLL) - 1;
}

void WDesktopPageView::GetPaneRect(RECT* pRect) const
{
    innerRect(pRect);
    if (m_pRulers && m_pRulers->IsShown()) {
        SIZE thickness{0, 0};
        m_pRulers->GetThickness(&thickness);
        POINT position{0, 0};
        m_pRulers->GetPosition(&position);
        if (position.x == 0)
            pRect->left += thickness.cx;
        if (position.y == 0)
            pRect->top += thickness.cy;
    }
}

void WDesktopPageView::placeChild(HDWP* pBatch, HWND hChild, int x, int y, int cx, int cy, BOOL bScrollBar)
{
    if (hChild == nullptr || *pBatch == nullptr)
        return;
    CWnd* pChild = CWnd::FromHandle(hChild);
    if (bScrollBar) {
        // A bar too thin to show its parts is drawn as a bordered strip.
        const bool bTiny = cx <= 1 || cy <= 1;
        pChild->ModifyStyle(bTiny ? 0 : WS_BORDER, bTiny ? WS_BORDER : 0);
    }
    CRect rect(x, y, x + cx, y + cy);
    if ((pChild->GetExStyle() & WS_EX_CLIENTEDGE) || pChild->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        rect.InflateRect(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER));
    CRect now;
    pChild->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now == rect)
        return;
    *pBatch = ::DeferWindowPos(*pBatch, hChild, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
}

void WDesktopPageView::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    CRect outer;
    GetClientRect(&outer);
    outer.InflateRect(-m_cxBorder, -m_cyBorder);
    CRect inner;
    innerRect(&inner);
    const int sx = outer.right - inner.right;
    const int sy = outer.bottom - inner.bottom;
    // Rulers standing at the left or top edge take room from the pane and the bars beside
    // them; a ruler moved into the page floats over it.
    int rl = 0;
    int rt = 0;
    if (m_pRulers && m_pRulers->IsShown()) {
        SIZE thickness{0, 0};
        m_pRulers->GetThickness(&thickness);
        POINT position{0, 0};
        m_pRulers->GetPosition(&position);
        int a = sx;
        int b = sy;
        if (position.x == 0) {
            rl = thickness.cx;
            b = 0;
        }
        if (position.y == 0) {
            rt = thickness.cy;
            a = 0;
        }
        m_pRulers->MoveVerticalRuler(RECT{position.x, 0, position.x + thickness.cx, outer.Height() - b});
        m_pRulers->MoveHorizontalRuler(RECT{0, position.y, outer.Width() - a, position.y + thickness.cy});
    }
    HDWP batch = ::BeginDeferWindowPos(10);

    if (m_bHasHScroll) {
        if (m_bHasVScroll && m_pSizeBox && m_pSizeBox->m_hWnd != nullptr) {
            // A grip when the box sits in the corner of a frame the user can size.
            CWnd* pSizing = (GetStyle() & WS_THICKFRAME) ? this : GetParent();
            BOOL bGrip = FALSE;
            if (pSizing != nullptr && (pSizing->GetStyle() & WS_THICKFRAME) && !pSizing->IsZoomed() &&
                UtlIsWindows4()) {
                CRect mine;
                GetClientRect(&mine);
                ClientToScreen(&mine);
                CRect theirs;
                pSizing->GetClientRect(&theirs);
                pSizing->ClientToScreen(&theirs);
                bGrip = mine.BottomRight() == theirs.BottomRight();
            }
            const DWORD dwOld = m_pSizeBox->GetStyle();
            const DWORD dwNew = bGrip ? (dwOld | SBS_SIZEGRIP) & ~static_cast<DWORD>(SBS_SIZEBOX)
                                      : (dwOld | SBS_SIZEBOX) & ~static_cast<DWORD>(SBS_SIZEGRIP);
            if (dwNew != dwOld) {
                m_pSizeBox->ModifyStyle(dwOld & (SBS_SIZEBOX | SBS_SIZEGRIP), dwNew & (SBS_SIZEBOX | SBS_SIZEGRIP));
                m_pSizeBox->Invalidate(TRUE);
            }
            m_pSizeBox->EnableWindow(bGrip);
            placeChild(&batch, m_pSizeBox->m_hWnd, inner.right, inner.bottom, sx, sy, FALSE);
        }
        placeChild(&batch, ::GetDlgItem(m_hWnd, ID_HSCROLL), outer.left + rl, inner.bottom, inner.Width() - rl, sy,
                   !m_bUseTabArea);
    }
    if (m_bHasVScroll)
        placeChild(&batch, ::GetDlgItem(m_hWnd, ID_VSCROLL), inner.right, outer.top + rt, sx, inner.Height() - rt,
                   TRUE);
    placeChild(&batch, ::GetDlgItem(m_hWnd, ID_PANE), inner.left + rl, inner.top + rt, inner.Width() - rl,
               inner.Height() - rt, FALSE);
    if (batch != nullptr)
        ::EndDeferWindowPos(batch);
}

BOOL WDesktopPageView::DoScroll(CView* pView, UINT nScrollCode, BOOL bDoScroll)
{
    auto* pPane = dynamic_cast<CScrollView*>(pView);
    if (pPane == nullptr || pPane != GetPaneView())
        return FALSE;
    return pPane->OnScroll(nScrollCode, 0, bDoScroll);
}

BOOL WDesktopPageView::DoScrollBy(CView* pView, CSize sizeScroll, BOOL bDoScroll)
{
    auto* pPane = dynamic_cast<CScrollView*>(pView);
    if (pPane == nullptr || pPane != GetPaneView())
        return FALSE;
    return pPane->OnScrollBy(sizeScroll, bDoScroll);
}

BOOL WDesktopPageView::SetViewTabBehavior(WUpdateTabBehavior* pBehavior)
{
    WTabView* pArea = areaWithTabs(m_pTabArea);
    if (pArea == nullptr)
        return FALSE;
    pArea->SetTabBehavior(pBehavior);
    return TRUE;
}

void WDesktopPageView::SetGotoPageBehavior(WBehavior* pBehavior)
{
    if (WTabView* pArea = areaWithTabs(m_pTabArea))
        pArea->SetGotoBehavior(pBehavior);
    else
        delete pBehavior;
}

void WDesktopPageView::SetAddPageBehaviors(WBehavior* pBefore, WBehavior* pAfter)
{
    if (WTabView* pArea = areaWithTabs(m_pTabArea)) {
        pArea->SetAddBehaviors(pBefore, pAfter);
        return;
    }
    delete pBefore;
    delete pAfter;
}

BOOL WDesktopPageView::SetTabSplitRatio(double ratio)
{
    return m_pTabArea && m_pTabArea->m_hWnd != nullptr && m_pTabArea->SetRatio(ratio);
}

BOOL WRulerKnobMovementBehavior::Run()
{
    if (m_pDesktop != nullptr)
        m_pDesktop->RecalcLayout();
    return TRUE;
}

void WDesktopPageView::OnSize(UINT nType, int cx, int cy)
{
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

void WDesktopPageView::forwardScroll(UINT message, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CWnd* pPane = GetPaneView();
    if (pPane == nullptr)
        return;
    pPane->SendMessage(message, MAKEWPARAM(nSBCode, nPos),
                       reinterpret_cast<LPARAM>(pScrollBar != nullptr ? pScrollBar->m_hWnd : nullptr));
}

void WDesktopPageView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    forwardScroll(WM_HSCROLL, nSBCode, nPos, pScrollBar);
}

void WDesktopPageView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    forwardScroll(WM_VSCROLL, nSBCode, nPos, pScrollBar);
}
