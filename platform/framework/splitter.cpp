#include "platform/framework/splitter.h"

#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/view.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxPanes = 16;

} // namespace

CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(7), m_cySplitter(7), m_cxSplitterGap(7), m_cySplitterGap(7)
{
}

BOOL CSplitterWnd::createCommon(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_rowInfo.assign(static_cast<size_t>(m_nMaxRows), CRowColInfo{});
    m_colInfo.assign(static_cast<size_t>(m_nMaxCols), CRowColInfo{});
    // Made empty: the frame's layout gives the splitter its size, and the panes follow.
    CRect rect(0, 0, 0, 0);
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_3DFACE + 1))),
                    nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    if (nRows < 1 || nCols < 1 || nRows > kMaxPanes || nCols > kMaxPanes)
        return FALSE;
    m_nMaxRows = m_nRows = nRows;
    m_nMaxCols = m_nCols = nCols;
    return createCommon(pParentWnd, dwStyle, nID);
}

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                          DWORD dwStyle, UINT nID)
{
    if (nMaxRows < 1 || nMaxCols < 1 || nMaxRows > 2 || nMaxCols > 2 || pContext == nullptr ||
        pContext->m_pNewViewClass == nullptr)
        return FALSE;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_nRows = m_nCols = 1;
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    if (!createCommon(pParentWnd, dwStyle, nID))
        return FALSE;
    for (CRowColInfo& info : m_rowInfo)
        info.nMinSize = info.nIdealSize = sizeMin.cy;
    for (CRowColInfo& info : m_colInfo)
        info.nMinSize = info.nIdealSize = sizeMin.cx;
    return CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext);
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext)
{
    if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || pViewClass == nullptr || GetPane(row, col) != nullptr)
        return FALSE;
    m_colInfo[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    m_rowInfo[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    CObject* pObject = pViewClass->CreateObject();
    if (pObject == nullptr)
        return FALSE;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete pObject;
        return FALSE;
    }
    CWnd* pWnd = static_cast<CWnd*>(pObject);
    // A view that fails deletes itself (PostNcDestroy).
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      static_cast<UINT>(IdFromRowCol(row, col)), pContext))
        return FALSE;
    if (m_hWnd != nullptr && IsWindowVisible())
        RecalcLayout();
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const
{
    const CRowColInfo& info = m_rowInfo.at(static_cast<size_t>(row));
    cyCur = info.nCurSize;
    cyMin = info.nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    CRowColInfo& info = m_rowInfo.at(static_cast<size_t>(row));
    info.nIdealSize = cyIdeal;
    info.nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const
{
    const CRowColInfo& info = m_colInfo.at(static_cast<size_t>(col));
    cxCur = info.nCurSize;
    cxMin = info.nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    CRowColInfo& info = m_colInfo.at(static_cast<size_t>(col));
    info.nIdealSize = cxIdeal;
    info.nMinSize = cxMin;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const
{
    HWND hPane = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return hPane != nullptr ? FromHandle(hPane) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const
{
    if (pWnd == nullptr || ::GetParent(pWnd->m_hWnd) != m_hWnd)
        return FALSE;
    int nID = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    if (nID < 0 || nID / 16 >= m_nRows || nID % 16 >= m_nCols)
        return FALSE;
    if (pRow != nullptr)
        *pRow = nID / 16;
    if (pCol != nullptr)
        *pCol = nID % 16;
    return TRUE;
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) const
{
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    if (pView == nullptr || !IsChildPane(pView, pRow, pCol))
        return nullptr;
    return pView;
}

void CSplitterWnd::SetActivePane(int row, int col)
{
    CWnd* pPane = GetPane(row, col);
    CFrameWnd* pFrame = GetParentFrame();
    if (pPane != nullptr && pFrame != nullptr && pPane->IsKindOf(RUNTIME_CLASS(CView)))
        pFrame->SetActiveView(static_cast<CView*>(pPane));
    else if (pPane != nullptr)
        pPane->SetFocus();
}

void CSplitterWnd::GetInsideRect(CRect& rect) const { GetClientRect(&rect); }

namespace {

template <class Info>
void layoutSizes(std::vector<Info>& info, int nCount, int nSize, int nGap)
{
    // Every row or column but the last gets its ideal size (none when below its minimum or
    // when nothing is left); the last gets what remains.
    int nLeft = nSize;
    for (int i = 0; i < nCount; ++i) {
        Info& item = info[static_cast<size_t>(i)];
        if (nLeft <= 0) {
            item.nCurSize = 0;
            continue;
        }
        if (i == nCount - 1) {
            item.nCurSize = nLeft;
            break;
        }
        int nCur = std::min(item.nIdealSize, nLeft);
        if (nCur < item.nMinSize)
            nCur = 0;
        item.nCurSize = nCur;
        nLeft -= nCur + nGap;
    }
}

} // namespace

void CSplitterWnd::RecalcLayout()
{
    if (m_hWnd == nullptr)
        return;
    CRect inside;
    GetInsideRect(inside);
    layoutSizes(m_colInfo, m_nCols, inside.Width(), m_cxSplitterGap);
    layoutSizes(m_rowInfo, m_nRows, inside.Height(), m_cySplitterGap);
    HDWP hDWP = ::BeginDeferWindowPos(m_nRows * m_nCols);
    int y = inside.top;
    for (int row = 0; row < m_nRows; ++row) {
        int cy = m_rowInfo[static_cast<size_t>(row)].nCurSize;
        int x = inside.left;
        for (int col = 0; col < m_nCols; ++col) {
            int cx = m_colInfo[static_cast<size_t>(col)].nCurSize;
            if (CWnd* pPane = GetPane(row, col)) {
                // A pane of no size is hidden rather than squeezed.
                UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (cx > 0 && cy > 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
                hDWP = ::DeferWindowPos(hDWP, pPane->m_hWnd, nullptr, x, y, std::max(cx, 0), std::max(cy, 0), flags);
            }
            x += cx + m_cxSplitterGap;
        }
        y += cy + m_cySplitterGap;
    }
    ::EndDeferWindowPos(hDWP);
    Invalidate(TRUE);
}

void CSplitterWnd::GetHitRect(int ht, CRect& rect) const
{
    CRect inside;
    GetInsideRect(inside);
    rect = inside;
    if (ht >= hSplitterBar1 && ht <= hSplitterBar15) {
        int x = inside.left;
        for (int col = 0; col <= ht - hSplitterBar1; ++col)
            x += m_colInfo[static_cast<size_t>(col)].nCurSize + (col > 0 ? m_cxSplitterGap : 0);
        rect.left = x;
        rect.right = x + m_cxSplitter;
    } else if (ht >= vSplitterBar1 && ht <= vSplitterBar15) {
        int y = inside.top;
        for (int row = 0; row <= ht - vSplitterBar1; ++row)
            y += m_rowInfo[static_cast<size_t>(row)].nCurSize + (row > 0 ? m_cySplitterGap : 0);
        rect.top = y;
        rect.bottom = y + m_cySplitter;
    } else {
        rect.SetRectEmpty();
    }
}

int CSplitterWnd::HitTest(CPoint pt) const
{
    int nCol = -1, nRow = -1;
    for (int col = 0; col + 1 < m_nCols && nCol < 0; ++col) {
        CRect bar;
        GetHitRect(hSplitterBar1 + col, bar);
        if (pt.x >= bar.left && pt.x < bar.right)
            nCol = col;
    }
    for (int row = 0; row + 1 < m_nRows && nRow < 0; ++row) {
        CRect bar;
        GetHitRect(vSplitterBar1 + row, bar);
        if (pt.y >= bar.top && pt.y < bar.bottom)
            nRow = row;
    }
    if (nCol >= 0 && nRow >= 0)
        return splitterIntersection1 + nRow * 15 + nCol;
    if (nCol >= 0)
        return hSplitterBar1 + nCol;
    if (nRow >= 0)
        return vSplitterBar1 + nRow;
    return noHit;
}

void CSplitterWnd::OnInvertTracker(const CRect& rect)
{
    CWindowDC dc(this);
    CRect r(rect);
    // The tracker is drawn in window coordinates.
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    r.OffsetRect(origin.x - rcWindow.left, origin.y - rcWindow.top);
    dc.InvertRect(&r);
}

void CSplitterWnd::StartTracking(int ht)
{
    if (ht == noHit || m_bTracking)
        return;
    // An intersection drags the column bar.
    if (ht >= splitterIntersection1 && ht <= splitterIntersection225)
        ht = hSplitterBar1 + (ht - splitterIntersection1) % 15;
    m_htTrack = ht;
    GetHitRect(ht, m_rectTracker);
    GetInsideRect(m_rectLimit);
    if (ht >= hSplitterBar1 && ht <= hSplitterBar15)
        m_rectLimit.right -= m_cxSplitter;
    else
        m_rectLimit.bottom -= m_cySplitter;
    m_bTracking = TRUE;
    SetCapture();
    OnInvertTracker(m_rectTracker);
}

void CSplitterWnd::StopTracking(BOOL bAccept)
{
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;
    OnInvertTracker(m_rectTracker);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!bAccept)
        return;
    CRect inside;
    GetInsideRect(inside);
    // The bar's new place sets the ideal size of the row or column before it.
    if (m_htTrack >= hSplitterBar1 && m_htTrack <= hSplitterBar15) {
        int col = m_htTrack - hSplitterBar1;
        int x = inside.left;
        for (int i = 0; i < col; ++i)
            x += m_colInfo[static_cast<size_t>(i)].nCurSize + m_cxSplitterGap;
        m_colInfo[static_cast<size_t>(col)].nIdealSize = std::max(0, m_rectTracker.left - x);
    } else {
        int row = m_htTrack - vSplitterBar1;
        int y = inside.top;
        for (int i = 0; i < row; ++i)
            y += m_rowInfo[static_cast<size_t>(i)].nCurSize + m_cySplitterGap;
        m_rowInfo[static_cast<size_t>(row)].nIdealSize = std::max(0, m_rectTracker.top - y);
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    if (m_bTracking)
        return;
    int ht = HitTest(point);
    StartTracking(ht);
    if (m_bTracking)
        m_ptTrackOffset = CPoint(point.x - m_rectTracker.left, point.y - m_rectTracker.top);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    CRect rect = m_rectTracker;
    if (m_htTrack >= hSplitterBar1 && m_htTrack <= hSplitterBar15) {
        int x = std::clamp(static_cast<int>(point.x - m_ptTrackOffset.x), static_cast<int>(m_rectLimit.left),
                           static_cast<int>(std::max(m_rectLimit.left, m_rectLimit.right)));
        rect.OffsetRect(x - rect.left, 0);
    } else {
        int y = std::clamp(static_cast<int>(point.y - m_ptTrackOffset.y), static_cast<int>(m_rectLimit.top),
                           static_cast<int>(std::max(m_rectLimit.top, m_rectLimit.bottom)));
        rect.OffsetRect(0, y - rect.top);
    }
    if (rect != m_rectTracker) {
        OnInvertTracker(m_rectTracker);
        m_rectTracker = rect;
        OnInvertTracker(m_rectTracker);
    }
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) { StopTracking(TRUE); }

void CSplitterWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bTracking && nChar == VK_ESCAPE)
        StopTracking(FALSE);
    else
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CSplitterWnd::OnCaptureChanged(WPARAM, LPARAM)
{
    // Losing the mouse cancels a drag.
    if (m_bTracking && reinterpret_cast<HWND>(GetCurrentMessage()->lParam) != m_hWnd)
        StopTracking(FALSE);
    return 0;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT && pWnd == this) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        int ht = HitTest(pt);
        if (ht != noHit) {
            LPCSTR cursor = ht >= splitterIntersection1 ? IDC_SIZEALL
                            : ht >= hSplitterBar1      ? IDC_SIZEWE
                                                       : IDC_SIZENS;
            ::SetCursor(::LoadCursor(nullptr, cursor));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
}

void CSplitterWnd::OnPaint()
{
    CPaintDC dc(this);
    // The bars in the face colour with a light and a dark edge.
    for (int col = 0; col + 1 < m_nCols; ++col) {
        CRect bar;
        GetHitRect(hSplitterBar1 + col, bar);
        dc.FillSolidRect(&bar, ::GetSysColor(COLOR_3DFACE));
        dc.Draw3dRect(&bar, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    }
    for (int row = 0; row + 1 < m_nRows; ++row) {
        CRect bar;
        GetHitRect(vSplitterBar1 + row, bar);
        dc.FillSolidRect(&bar, ::GetSysColor(COLOR_3DFACE));
        dc.Draw3dRect(&bar, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    }
}

namespace {

// The context for a new pane of a dynamic splitter: the document of the pane it splits from.
CCreateContext splitContext(CWnd* pFromPane, CRuntimeClass* pViewClass)
{
    CCreateContext context;
    context.m_pNewViewClass = pViewClass;
    if (pFromPane != nullptr && pFromPane->IsKindOf(RUNTIME_CLASS(CView)))
        context.m_pCurrentDoc = static_cast<CView*>(pFromPane)->GetDocument();
    return context;
}

} // namespace

BOOL CSplitterWnd::SplitRow(int cyBefore)
{
    if (m_pDynamicViewClass == nullptr || m_nRows >= m_nMaxRows || cyBefore < m_rowInfo[0].nMinSize)
        return FALSE;
    int row = m_nRows++;
    m_rowInfo[static_cast<size_t>(row - 1)].nIdealSize = cyBefore;
    for (int col = 0; col < m_nCols; ++col) {
        CCreateContext context = splitContext(GetPane(row - 1, col), m_pDynamicViewClass);
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(0, 0), &context)) {
            // A half-made row is taken back.
            DeleteRow(row);
            return FALSE;
        }
        if (CWnd* pPane = GetPane(row, col))
            pPane->SendMessage(WM_INITIALUPDATE);
    }
    RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore)
{
    if (m_pDynamicViewClass == nullptr || m_nCols >= m_nMaxCols || cxBefore < m_colInfo[0].nMinSize)
        return FALSE;
    int col = m_nCols++;
    m_colInfo[static_cast<size_t>(col - 1)].nIdealSize = cxBefore;
    for (int row = 0; row < m_nRows; ++row) {
        CCreateContext context = splitContext(GetPane(row, col - 1), m_pDynamicViewClass);
        if (!CreateView(row, col, m_pDynamicViewClass, CSize(0, 0), &context)) {
            DeleteColumn(col);
            return FALSE;
        }
        if (CWnd* pPane = GetPane(row, col))
            pPane->SendMessage(WM_INITIALUPDATE);
    }
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteRow(int rowDelete)
{
    if (m_nRows <= 1 || rowDelete < 0 || rowDelete >= m_nRows)
        return;
    for (int col = 0; col < m_nCols; ++col) {
        if (CWnd* pPane = GetPane(rowDelete, col))
            pPane->DestroyWindow();
    }
    // The rows below move up, with their panes' ids.
    for (int row = rowDelete + 1; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row - 1, col));
        }
        m_rowInfo[static_cast<size_t>(row - 1)] = m_rowInfo[static_cast<size_t>(row)];
    }
    --m_nRows;
    RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete)
{
    if (m_nCols <= 1 || colDelete < 0 || colDelete >= m_nCols)
        return;
    for (int row = 0; row < m_nRows; ++row) {
        if (CWnd* pPane = GetPane(row, colDelete))
            pPane->DestroyWindow();
    }
    for (int col = colDelete + 1; col < m_nCols; ++col) {
        for (int row = 0; row < m_nRows; ++row) {
            if (CWnd* pPane = GetPane(row, col))
                pPane->SetDlgCtrlID(IdFromRowCol(row, col - 1));
        }
        m_colInfo[static_cast<size_t>(col - 1)] = m_colInfo[static_cast<size_t>(col)];
    }
    --m_nCols;
    RecalcLayout();
}
