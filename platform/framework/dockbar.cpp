#include "platform/framework/dockbar.h"

#include "platform/framework/minidockframe.h"
#include "platform/framework/msgmap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    // The docked bars draw their own borders.
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(pParentWnd, dwStyle | WS_CLIPCHILDREN, nID);
}

CSize CDockBar::BarSize(CControlBar* pBar, BOOL bHorz) { return pBar->CalcFixedLayout(FALSE, bHorz); }

CDockBar::RowExtent CDockBar::MeasureRow(const std::vector<CControlBar*>& row, BOOL bHorz) const
{
    RowExtent extent;
    for (CControlBar* pBar : row) {
        if (!pBar->IsVisible())
            continue;
        CSize size = BarSize(pBar, bHorz);
        extent.nThickness = std::max(extent.nThickness, static_cast<int>(bHorz ? size.cy : size.cx));
        extent.nLength += bHorz ? size.cx : size.cy;
    }
    return extent;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    int nThickness = 0, nLength = 0;
    for (const auto& row : m_rows) {
        RowExtent extent = MeasureRow(row, bHorz);
        nThickness += extent.nThickness;
        nLength = std::max(nLength, extent.nLength);
    }
    if (bStretch)
        nLength = 32767;
    return bHorz ? CSize(nLength, nThickness) : CSize(nThickness, nLength);
}

void CDockBar::LayoutBars(const CRect& rect)
{
    const BOOL bHorz = IsHorzNow();
    int nAcross = bHorz ? rect.top : rect.left;
    for (const auto& row : m_rows) {
        RowExtent extent = MeasureRow(row, bHorz);
        int nAlong = bHorz ? rect.left : rect.top;
        for (CControlBar* pBar : row) {
            if (!pBar->IsVisible())
                continue;
            CSize size = BarSize(pBar, bHorz);
            // Bars of a row are as thick as the row.
            if (bHorz)
                pBar->SetWindowPos(nullptr, nAlong, nAcross, size.cx, extent.nThickness, SWP_NOZORDER | SWP_NOACTIVATE);
            else
                pBar->SetWindowPos(nullptr, nAcross, nAlong, extent.nThickness, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
            nAlong += bHorz ? size.cx : size.cy;
        }
        nAcross += extent.nThickness;
    }
}

LRESULT CDockBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect rect;
    if (!TakeParentSpace(lpLayout, rect) || lpLayout->hDWP == nullptr)
        return 0;
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, rect.left, rect.top, rect.Width(),
                                      rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
    // The bars are children of this dock bar: their places do not depend on where it goes.
    LayoutBars(CRect(0, 0, rect.Width(), rect.Height()));
    return 0;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    const BOOL bHorz = IsHorzNow();
    // The row the rectangle falls in is found among the rows as they are, the bar's own row
    // included, so that a bar docked again where it stands keeps its row.
    size_t nOwnRow = m_rows.size();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (std::find(m_rows[i].begin(), m_rows[i].end(), pBar) != m_rows[i].end())
            nOwnRow = i;
    }

    size_t nRow = m_rows.size();
    bool bNewRow = true;
    int nAlongWanted = 0;
    if (lpRect != nullptr) {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        const int nAcrossWanted = bHorz ? rect.top : rect.left;
        nAlongWanted = bHorz ? rect.left : rect.top;
        if (nAcrossWanted < 0) {
            nRow = 0;
        } else {
            int nAcross = 0;
            for (size_t i = 0; i < m_rows.size(); ++i) {
                int nThickness = MeasureRow(m_rows[i], bHorz).nThickness;
                if (nAcrossWanted >= nAcross && nAcrossWanted < nAcross + nThickness) {
                    nRow = i;
                    bNewRow = false;
                    break;
                }
                nAcross += nThickness;
            }
        }
    }
    // Out of its old row now, so that it is placed afresh; a row left empty goes, and the rows
    // after it move up.
    if (nOwnRow < m_rows.size()) {
        auto& own = m_rows[nOwnRow];
        own.erase(std::remove(own.begin(), own.end(), pBar), own.end());
        if (own.empty()) {
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(nOwnRow));
            if (nRow == nOwnRow)
                bNewRow = true;
            else if (nRow > nOwnRow)
                --nRow;
        }
    }
    if (bNewRow) {
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(nRow), std::vector<CControlBar*>{pBar});
    } else {
        // Before the first bar of the row that starts after the wanted place.
        auto& row = m_rows[nRow];
        auto it = std::find_if(row.begin(), row.end(), [&](CControlBar* pOther) {
            CRect rcOther;
            pOther->GetWindowRect(&rcOther);
            ScreenToClient(&rcOther);
            return (bHorz ? rcOther.left : rcOther.top) > nAlongWanted;
        });
        row.insert(it, pBar);
    }

    // The bar takes this side's alignment; a floating bar is marked as such.
    DWORD dwStyle = (pBar->m_dwStyle & ~static_cast<DWORD>(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (m_dwStyle & CBRS_ALIGN_ANY);
    if (m_bFloating)
        dwStyle |= CBRS_FLOATING;
    pBar->SetBarStyle(dwStyle);
    CDockBar* pOldDockBar = pBar->m_pDockBar;
    if (pBar->GetParent() != this)
        pBar->SetParent(this);
    if (lpRect != nullptr) {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        pBar->SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pBar->m_pDockBar = this;
    if (pOldDockBar != nullptr && pOldDockBar != this)
        pOldDockBar->RemoveControlBar(pBar);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar)
{
    BOOL bFound = FALSE;
    for (auto& row : m_rows) {
        auto it = std::find(row.begin(), row.end(), pBar);
        if (it != row.end()) {
            row.erase(it);
            bFound = TRUE;
        }
    }
    m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [](const auto& row) { return row.empty(); }),
                 m_rows.end());
    return bFound;
}

int CDockBar::GetDockedCount() const
{
    int nCount = 0;
    for (const auto& row : m_rows)
        nCount += static_cast<int>(row.size());
    return nCount;
}

int CDockBar::GetDockedVisibleCount() const
{
    int nCount = 0;
    for (const auto& row : m_rows)
        nCount += static_cast<int>(std::count_if(row.begin(), row.end(), [](CControlBar* p) { return p->IsVisible(); }));
    return nCount;
}

// ---------------------------------------------------------------------------------------------
// The frame's docking operations

namespace {

// The frame's dock bars, in the order DockControlBar tries them and RepositionBars lays them
// out (top and bottom first, so they span the whole width).
const struct {
    DWORD dwAlign;
    UINT nID;
} kDockSides[] = {
    {CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
    {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
    {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
    {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
};

// The floating frame of a dock bar that has no bar left goes away.
void destroyIfEmptyFloating(CDockBar* pDockBar)
{
    if (pDockBar == nullptr || !pDockBar->m_bFloating || pDockBar->GetDockedCount() != 0)
        return;
    if (CWnd* pMiniFrame = pDockBar->GetParent())
        pMiniFrame->DestroyWindow();
}

// Where a floating frame of that size goes for the asked point: as much of it on the screen as
// fits, its top-left corner first, so that a bar floated from a drag or a stored place never
// starts out of reach.
CPoint onScreen(CPoint point, CSize size)
{
    const int nScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int nScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    point.x = std::max(0, std::min<int>(point.x, nScreenWidth - size.cx));
    point.y = std::max(0, std::min<int>(point.y, nScreenHeight - size.cy));
    return point;
}

// Moves the floating frame to the point, kept on the screen.
void placeFloatingFrame(CWnd* pMiniFrame, CPoint point, HWND hAfter, UINT nFlags)
{
    CRect rect;
    pMiniFrame->GetWindowRect(&rect);
    point = onScreen(point, rect.Size());
    ::SetWindowPos(pMiniFrame->m_hWnd, hAfter, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | nFlags);
}

} // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    for (const auto& side : kDockSides) {
        if (!(m_dwDockStyle & side.dwAlign) || GetControlBar(side.nID) != nullptr)
            continue;
        auto* pDockBar = new CDockBar;
        pDockBar->m_bAutoDelete = TRUE;
        // A dock bar that cannot be made deletes itself; bars cannot dock to that side.
        pDockBar->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | side.dwAlign, side.nID);
    }
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    for (CControlBar* pBar : m_listControlBars) {
        if (static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    CDockBar* pDockBar = nullptr;
    if (nDockBarID != 0) {
        CControlBar* pFound = GetControlBar(nDockBarID);
        if (pFound == nullptr || !pFound->IsKindOf(RUNTIME_CLASS(CDockBar)))
            return;
        pDockBar = static_cast<CDockBar*>(pFound);
    } else {
        // The first side the bar may dock to that the frame has a dock bar for.
        for (const auto& side : kDockSides) {
            CControlBar* pFound = (pBar->m_dwDockStyle & side.dwAlign) ? GetControlBar(side.nID) : nullptr;
            if (pFound != nullptr && pFound->IsKindOf(RUNTIME_CLASS(CDockBar))) {
                pDockBar = static_cast<CDockBar*>(pFound);
                break;
            }
        }
        if (pDockBar == nullptr)
            return;
    }
    pBar->m_pDockSite = this;
    CDockBar* pOldDockBar = pBar->m_pDockBar;
    pDockBar->DockControlBar(pBar, lpRect);
    if (pOldDockBar != pDockBar)
        destroyIfEmptyFloating(pOldDockBar);
    RecalcLayout();
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle)
{
    CRuntimeClass* pClass = m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    CObject* pObject = pClass->CreateObject();
    if (pObject == nullptr)
        return nullptr;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
        delete pObject;
        return nullptr;
    }
    auto* pFrame = static_cast<CMiniDockFrameWnd*>(pObject);
    // A frame that fails is gone already (PostNcDestroy).
    if (!pFrame->Create(this, dwStyle))
        return nullptr;
    return pFrame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    CDockBar* pOldDockBar = pBar->m_pDockBar;
    // Alone in a floating frame of a matching alignment: only that frame moves.
    if (pOldDockBar != nullptr && pOldDockBar->m_bFloating && pOldDockBar->GetDockedCount() == 1 &&
        (pOldDockBar->m_dwStyle & dwStyle & CBRS_ALIGN_ANY) != 0) {
        placeFloatingFrame(pOldDockBar->GetParent(), point, nullptr, SWP_NOZORDER);
        return;
    }
    CMiniDockFrameWnd* pDockFrame = CreateFloatingFrame(dwStyle);
    if (pDockFrame == nullptr)
        return;
    pBar->m_pDockSite = this;
    pDockFrame->m_wndDockBar.DockControlBar(pBar);
    destroyIfEmptyFloating(pOldDockBar);
    pDockFrame->RecalcLayout();
    placeFloatingFrame(pDockFrame, point, HWND_TOP, SWP_FRAMECHANGED);
    if (pBar->GetStyle() & WS_VISIBLE)
        pDockFrame->ShowWindow(SW_SHOWNA);
    pDockFrame->UpdateWindow();
    // The side it left gives its space back.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    if (pBar->IsFloating()) {
        // A floating frame is shown while it has a visible bar.
        CDockBar* pDockBar = pBar->m_pDockBar;
        CWnd* pMiniFrame = pDockBar->GetParent();
        if (pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            static_cast<CFrameWnd*>(pMiniFrame)->RecalcLayout();
        if (pMiniFrame != nullptr)
            pMiniFrame->ShowWindow(pDockBar->GetDockedVisibleCount() > 0 ? SW_SHOWNA : SW_HIDE);
        return;
    }
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

void CFrameWnd::UpdateFloatingBars(WPARAM wParam)
{
    // Bars floating in their own frames are not among this frame's descendants.
    std::vector<CControlBar*> bars = m_listControlBars;
    for (CControlBar* pBar : bars) {
        if (pBar->IsFloating() && std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) != m_listControlBars.end())
            pBar->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
    }
}
