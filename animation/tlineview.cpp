#include "animation/tlineview.h"

#include "animation/timeruler.h"
#include "animation/tldataadapter.h"
#include "animation/tldc.h"
#include "animation/tlframewnd.h"
#include "animation/tlids.h"
#include "document/frameselection.h"
#include "document/groupframe.h"
#include "document/showdoc.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/statusbar.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The bar zone of a row is this high, centred in the row; markers take its upper part and the
// edges beside a transition its lower part.
constexpr int kZoneHeight = 16;
constexpr int kMarkerZoneHeight = 8;
constexpr int kEdgeZoneHeight = 12;
// Half the width of a marker zone, in pixels.
constexpr int kMarkerReach = 5;
// Colours of the entry and exit parts of a bar.
constexpr COLORREF kEntryColour = RGB(100, 0, 110);
constexpr COLORREF kExitColour = RGB(0, 100, 80);

bool inside(const RECT& rc, POINT pt)
{
    return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CTLDragTracker

CTLDragTracker::CTLDragTracker(CTLineView* pView, CFrame* pFrame, int nRow, int nCode, const RECT& rcHit,
                               RECT* pLimits)
    : m_pView(pView), m_pFrame(pFrame), m_nRow(nRow), m_rcHit(rcHit), m_pLimits(pLimits), m_nCode(nCode)
{
}

CTLDragTracker::~CTLDragTracker()
{
    delete m_pLimits;
    if (m_pView->GetSafeHwnd() && ::GetCapture() == m_pView->m_hWnd)
        ::ReleaseCapture();
}

void CTLDragTracker::Begin(CPoint point)
{
    m_grab = CPoint(point.x - m_rcHit.left, point.y - m_rcHit.top);
    m_nCursorKind = m_pView->GetCursorKind();
    m_bActive = TRUE;
    m_pView->SetCapture();
}

void CTLDragTracker::Track(CPoint point)
{
    const RECT limits = m_pLimits ? *m_pLimits : RECT{INT_MIN / 2, 0, 0, 0};
    const bool bRightLimit = limits.right > 0;
    const int nWidth = m_rcHit.right - m_rcHit.left;
    const int x = point.x - m_grab.x;
    int nLeft = x;
    switch (m_nCode) {
    case HitBar:
        if (nLeft < limits.left)
            nLeft = limits.left;
        else if (bRightLimit && nLeft + nWidth > limits.right)
            nLeft = limits.right - nWidth;
        break;
    case HitEnd:
    case HitEndBesideExit:
        if (bRightLimit && x > limits.right)
            nLeft = limits.right;
        if (x < limits.left)
            nLeft = limits.left;
        break;
    case HitEntryMarker:
    case HitExitMarker: {
        int nCentre = x + 4;
        if (bRightLimit)
            nCentre = std::min<int>(nCentre, limits.right - 1);
        nCentre = std::max<int>(nCentre, limits.left + 1);
        nLeft = nCentre - 4;
        break;
    }
    default: {
        int nRight = x + nWidth;
        if (bRightLimit && nRight > limits.right)
            nRight = limits.right;
        if (nRight < limits.left)
            nRight = limits.left;
        nLeft = nRight - nWidth;
        break;
    }
    }
    ::OffsetRect(&m_rcHit, nLeft - m_rcHit.left, 0);
    Apply(0);
    m_pView->OnUpdate(m_pView, tl::HintFrameAttribute, reinterpret_cast<CObject*>(m_pFrame));
}

void CTLDragTracker::Apply(int bCommit)
{
    RECT& rcPreview = m_pView->PreviewRect();
    auto frameAt = [this](int x) { return m_pView->DeviceToLogical(CPoint(x, 0)).x; };
    switch (m_nCode) {
    case HitStart:
    case HitStartBesideEntry: {
        const LONG nFrames = frameAt(m_rcHit.right);
        if (bCommit)
            m_pView->SetItemStart(m_nRow, nFrames, 1);
        else
            rcPreview.left = nFrames;
        break;
    }
    case HitBar: {
        const LONG nFrames = frameAt(m_rcHit.left);
        if (bCommit) {
            m_pView->MoveItemTo(m_nRow, nFrames, 1);
        } else {
            rcPreview.right += nFrames - rcPreview.left;
            rcPreview.left = nFrames;
        }
        break;
    }
    case HitEnd:
    case HitEndBesideExit: {
        const LONG nFrames = frameAt(m_rcHit.left);
        if (bCommit)
            m_pView->SetItemEnd(m_nRow, nFrames, 1);
        else
            rcPreview.right = nFrames;
        break;
    }
    case HitEntryMarker: {
        const LONG nLength = frameAt(m_rcHit.left + 4) - frameAt(m_pLimits ? m_pLimits->left : 0);
        if (bCommit)
            m_pView->SetEntryLength(m_nRow, nLength, 1);
        else
            m_pView->PreviewTransitionLength() = nLength;
        break;
    }
    case HitExitMarker: {
        const LONG nLength = frameAt(m_pLimits ? m_pLimits->right : 0) - frameAt(m_rcHit.right - 4);
        if (bCommit)
            m_pView->SetExitLength(m_nRow, std::max<LONG>(nLength, 0), 1);
        else
            m_pView->PreviewTransitionLength() = nLength;
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// CTLineView

IMPLEMENT_DYNCREATE(CTLineView, CTLRightPaneView)

BEGIN_MESSAGE_MAP(CTLineView, CTLRightPaneView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_CHAR()
    ON_WM_SETCURSOR()
    ON_MESSAGE(tl::WM_RULER_SET_FRAME, OnSetCurrentFrame)
    ON_MESSAGE(tl::WM_RULER_DRAGGING, OnRulerDragging)
END_MESSAGE_MAP()

CTLineView::CTLineView()
{
    m_hEdgeCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(tl::IDC_EDGE));
    m_hMarkerCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(tl::IDC_MARKER));
}

CTLineView::~CTLineView()
{
    delete m_pTracker;
}

BOOL CTLineView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CTLRightPaneView::PreCreateWindow(cs))
        return FALSE;
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    return TRUE;
}

int CTLineView::GetPageWidth()
{
    RECT rc{};
    GetClientRect(&rc);
    return static_cast<int>(rc.right * m_dFramesPerPixel);
}

int CTLineView::GetLineWidth()
{
    return static_cast<int>(static_cast<float>(m_nContentExtent) * 0.01f);
}

CPoint CTLineView::GetScrollPosition()
{
    return GetDeviceScrollPosition();
}

int CTLineView::SetItemEnd(int nRow, LONG nFrames, int bCommit)
{
    if (!(m_pAdapter->GetEditFlags(nRow) & CTLDataAdapter::EditStart))
        nFrames -= m_pAdapter->GetStartFrame(nRow);
    return m_pAdapter->SetEndFrame(nRow, nFrames, bCommit);
}

void CTLineView::ToggleLevel()
{
    const int nLevel = GetLevel();
    CTimelineView::ToggleLevel();
    if (GetLevel() == nLevel)
        return;
    ComputeExtent();
    UpdateScrollSizes();
    CTLRuler* pRuler = GetRuler();
    if (!pRuler)
        return;
    if (GetLevel() == 0) {
        pRuler->SetLimits(-1, 0);
    } else if (m_pAdapter->GetItemCount() > 0) {
        CGroupFrame* pSlide = m_pAdapter->GetCurrentGroup();
        pRuler->SetLimits(pSlide->GetEndTime() ? pSlide->GetEndTime()->GetTotalFrames() : 0, 0);
    }
    // The animation view's time went by unheeded at the top level: inside the slide it is the
    // pane's again.
    if (GetLevel() > 0)
        if (const WTime* pTime = FindAnimViewTime())
            followTime(*pTime);
}

void CTLineView::ZoomIn()
{
    CTLRightPaneView::ZoomIn();
    if (CTLRuler* pRuler = GetRuler())
        pRuler->SetZoom(m_dFramesPerPixel, m_nStepWidth, m_nZoom);
    ComputeExtent();
    UpdateScrollSizes();
    Invalidate(TRUE);
}

void CTLineView::ZoomOut()
{
    CTLRightPaneView::ZoomOut();
    if (CTLRuler* pRuler = GetRuler())
        pRuler->SetZoom(m_dFramesPerPixel, m_nStepWidth, m_nZoom);
    UpdateScrollSizes();
    Invalidate(TRUE);
}

void CTLineView::ComputeExtent()
{
    LONG nFrames = 0;
    if (GetLevel() > 0) {
        CGroupFrame* pSlide = m_pAdapter->GetCurrentGroup();
        nFrames = pSlide && pSlide->GetEndTime() ? pSlide->GetEndTime()->GetTotalFrames() : 0;
    } else {
        for (int i = 0; i < m_pAdapter->GetItemCount(); ++i)
            nFrames += GetDurationFrames(i);
    }
    m_nContentExtent = static_cast<int>(nFrames * 1.1);
    m_nContentHeight = m_pAdapter->GetItemCount() * m_nRowHeight;
}

void CTLineView::GetItemRect(int nRow, RECT* pRect)
{
    LONG nStart = 0;
    LONG nEnd = 0;
    m_pAdapter->GetItemSpan(nRow, &nStart, &nEnd);
    pRect->left = nStart;
    pRect->right = nEnd;
    pRect->top = nRow * m_nRowHeight;
    pRect->bottom = pRect->top + m_nRowHeight;
    if (!m_pTracker)
        return;
    const int nDragged = m_pTracker->GetRow();
    const LONG dl = m_rcPreview.left - m_rcStart.left;
    const LONG dr = m_rcPreview.right - m_rcStart.right;
    if (nRow == nDragged) {
        pRect->left += dl;
        pRect->right += dr;
    } else if (GetLevel() == 0 && nRow > nDragged) {
        // Slides follow each other: those after the dragged one move with its end.
        CFrame* pFrame = m_pAdapter->LookupItem(nRow);
        if (pFrame && !pFrame->IsKind(KindSoundObjectFrame)) {
            pRect->left += dr;
            pRect->right += dr;
        }
    }
}

int CTLineView::HitTest(CPoint point, int nRow, RECT* pOut)
{
    m_nCursorKind = CursorNone;
    m_bHitMarker = FALSE;
    m_nHitMarkerLength = 0;
    const double f = m_dFramesPerPixel;
    const CPoint pt = DeviceToLogical(point);
    RECT bar{};
    GetItemRect(nRow, &bar);
    const int nZoneTop = bar.top + (m_nRowHeight - kZoneHeight) / 2;
    const int nZoneBottom = nZoneTop + kZoneHeight;
    const int nFlags = m_pAdapter->GetEditFlags(nRow);
    const LONG nReach = PixelsToFrames(kMarkerReach);
    // Transitions show only inside a slide and with the marker pictures.
    const bool bMarkers = GetLevel() == 1 && m_markers.GetSafeHandle() != nullptr;
    LONG nEntry = 0;
    LONG nExit = 0;
    const bool bEntry = bMarkers && GetEntryFrames(nRow, &nEntry);
    const bool bExit = bMarkers && GetExitFrames(nRow, &nExit);
    RECT zone{};
    int nCode = CTLDragTracker::HitNone;
    auto edge = [&](LONG nAt, bool bBeside) {
        return RECT{static_cast<LONG>(std::floor(nAt - f)), bBeside ? nZoneBottom - kEdgeZoneHeight : nZoneTop,
                    static_cast<LONG>(std::ceil(nAt + f)), nZoneBottom};
    };
    auto marker = [&](LONG nAt) { return RECT{nAt - nReach, nZoneTop, nAt + nReach, nZoneTop + kMarkerZoneHeight}; };
    if (nFlags & CTLDataAdapter::EditEnd) {
        if (bExit && inside(zone = marker(bar.right - nExit), pt)) {
            nCode = CTLDragTracker::HitExitMarker;
            m_bHitMarker = TRUE;
            m_nHitMarkerLength = nExit;
        } else if (inside(zone = edge(bar.right, bExit), pt)) {
            nCode = bExit ? CTLDragTracker::HitEndBesideExit : CTLDragTracker::HitEnd;
        }
    }
    if (nCode == CTLDragTracker::HitNone && (nFlags & CTLDataAdapter::EditStart)) {
        if (bEntry && inside(zone = marker(bar.left + nEntry), pt)) {
            nCode = CTLDragTracker::HitEntryMarker;
            m_bHitMarker = TRUE;
            m_nHitMarkerLength = nEntry;
        } else if (inside(zone = edge(bar.left, bEntry), pt)) {
            nCode = bEntry ? CTLDragTracker::HitStartBesideEntry : CTLDragTracker::HitStart;
        }
    }
    if (nCode == CTLDragTracker::HitNone && (nFlags & CTLDataAdapter::EditStart) && (nFlags & CTLDataAdapter::EditEnd) &&
        inside(zone = RECT{bar.left, nZoneTop, bar.right, nZoneBottom}, pt))
        nCode = CTLDragTracker::HitBar;
    switch (nCode) {
    case CTLDragTracker::HitEntryMarker:
    case CTLDragTracker::HitExitMarker:
        m_nCursorKind = CursorMarker;
        break;
    case CTLDragTracker::HitStartBesideEntry:
    case CTLDragTracker::HitEndBesideExit:
        m_nCursorKind = CursorEdgeBesideTransition;
        break;
    case CTLDragTracker::HitStart:
    case CTLDragTracker::HitEnd:
        m_nCursorKind = CursorEdge;
        break;
    default:
        break;
    }
    if (pOut && nCode != CTLDragTracker::HitNone) {
        *pOut = zone;
        LogicalToDevice(pOut);
    }
    return nCode;
}

void CTLineView::ResetZoom()
{
    const int nDocRate = GetDocument() ? static_cast<int>(GetDocument()->GetFrameRate()) : 18;
    m_nStepWidth = 12;
    m_nZoom = std::min(nDocRate, 4);
    if (m_nZoom % 2 != 0)
        m_nZoom = 1;
    m_nMinZoom = 1;
    m_nMaxZoom = std::min(nDocRate, 8);
    m_dPixelsPerStep = 1.0 / m_nZoom;
    m_dFramesPerPixel = (1.0 / m_nZoom) * WTime::GetFrameRate() / 12;
}

void CTLineView::RefreshRateDisplays()
{
    const int nRate = static_cast<int>(WTime::GetFrameRate());
    if (m_pFrameWnd && m_pFrameWnd->GetTimeField())
        m_pFrameWnd->GetTimeField()->SetFrames(m_nCurrentFrame, nRate);
    if (CTLRuler* pRuler = GetRuler()) {
        pRuler->SetRate(nRate);
        pRuler->SetZoom(m_dFramesPerPixel, m_nStepWidth, m_nZoom);
        pRuler->Invalidate(TRUE);
        pRuler->UpdateWindow();
    }
}

BOOL CTLineView::moveCurrentFrame(LONG nFrames, BOOL bMoveRuler)
{
    if (nFrames == m_nCurrentFrame)
        return FALSE;
    m_nPreviousFrame = m_nCurrentFrame;
    m_nCurrentFrame = nFrames;
    if (bMoveRuler) {
        if (CTLRuler* pRuler = GetRuler())
            pRuler->SetPosition(static_cast<int>(nFrames));
    } else if (m_pFrameWnd && m_pFrameWnd->GetTimeField()) {
        m_pFrameWnd->GetTimeField()->SetFrames(nFrames, 0);
    }
    WTime time;
    time.SetFrames(nFrames);
    if (CShowDoc* pDoc = GetDocument())
        pDoc->UpdateAllViews(this, tl::HintCurrentTime, &time);
    if (!m_hWnd)
        return TRUE;
    InvalidateTimeLine(m_nCurrentFrame, m_nPreviousFrame);
    UpdateWindow();
    return TRUE;
}

BOOL CTLineView::SetCurrentFrame(LONG nFrames)
{
    return moveCurrentFrame(nFrames, TRUE);
}

LRESULT CTLineView::OnSetCurrentFrame(WPARAM /*wParam*/, LPARAM lParam)
{
    moveCurrentFrame(static_cast<LONG>(lParam), FALSE);
    return 0;
}

void CTLineView::InvalidateTimeLine(LONG nNew, LONG nOld)
{
    LONG nLow = std::min(nNew, nOld);
    LONG nHigh = std::max(nNew, nOld);
    if (m_dFramesPerPixel <= 1) {
        --nLow;
        ++nHigh;
    }
    RECT strip{nLow, 0, nHigh, 0};
    LogicalToDevice(&strip);
    if (m_dFramesPerPixel > 1) {
        --strip.left;
        ++strip.right;
    }
    RECT rc{};
    GetClientRect(&rc);
    strip.top = 0;
    strip.bottom = rc.bottom;
    InvalidateRect(&strip, TRUE);
}

const WTime* CTLineView::FindAnimViewTime()
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return nullptr;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos) {
        CView* pView = pDoc->GetNextView(pos);
        if (std::string(pView->GetRuntimeClass()->m_lpszClassName) == "WAnimView")
            if (auto* pShowView = dynamic_cast<CShowView*>(pView))
                return pShowView->GetCurrentTime();
    }
    return nullptr;
}

void CTLineView::OnInitialUpdate()
{
    m_markers.Create(tl::IDB_TRANSITION_MARKER, 9, 0, RGB(255, 0, 0));
    CShowView::OnInitialUpdate();
    ComputeExtent();
    UpdateScrollSizes();
    if (const WTime* pTime = FindAnimViewTime())
        m_nCurrentFrame = pTime->GetTotalFrames();
}

void CTLineView::followTime(const WTime& time)
{
    if (time.GetTotalFrames() == m_nCurrentFrame)
        return;
    m_nPreviousFrame = m_nCurrentFrame;
    m_nCurrentFrame = time.GetTotalFrames();
    if (CTLRuler* pRuler = GetRuler())
        pRuler->SetPositionFromTime(time);
    if (m_pFrameWnd && m_pFrameWnd->GetTimeField())
        m_pFrameWnd->GetTimeField()->SetFrames(m_nCurrentFrame, 0);
    InvalidateTimeLine(m_nCurrentFrame, m_nPreviousFrame);
}

void CTLineView::repaintRowAndBelow(int nRow)
{
    RECT rc{};
    GetClientRect(&rc);
    const int nTop = nRow * m_nRowHeight - GetDeviceScrollPosition().y;
    const RECT band{0, nTop, rc.right, GetLevel() == 0 ? rc.bottom : nTop + m_nRowHeight};
    InvalidateRect(&band, TRUE);
}

void CTLineView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    CTimelineView::OnUpdate(pSender, lHint, pHint);
    if (!m_hWnd)
        return;
    switch (lHint) {
    case CShowView::HintPageFormats:
    case CShowView::HintStartTime:
        ComputeExtent();
        UpdateScrollSizes();
        Invalidate(TRUE);
        break;
    case CShowView::HintSelectionChanged: {
        auto* pSelection = dynamic_cast<CFrameSelection*>(pHint);
        if (GetLevel() > 0 && pSelection && pSelection->GetChildCount() > 0 &&
            pSelection->GetChildAt(0)->IsKind(KindSlideFrame) && m_pFrameWnd)
            m_pFrameWnd->SendMessage(WM_COMMAND, tl::ID_TL_LEVEL);
        Invalidate(TRUE);
        break;
    }
    case CShowView::HintSelectionChanging:
    case CShowView::HintGroupMembers:
        Invalidate(TRUE);
        break;
    case tl::HintFrameAttribute: {
        if (!m_pTracker) {
            ComputeExtent();
            UpdateScrollSizes();
        }
        auto* pFrame = dynamic_cast<CFrame*>(pHint);
        if (!pFrame) {
            Invalidate(TRUE);
            break;
        }
        const int nRow = m_pAdapter->IndexOf(pFrame);
        if (nRow >= 0)
            repaintRowAndBelow(nRow);
        break;
    }
    case CShowView::HintEndTime: {
        auto* pFrame = dynamic_cast<CFrame*>(pHint);
        if (GetLevel() > 0 && pFrame && pFrame->IsKind(KindSlideFrame) && m_pFrameWnd)
            m_pFrameWnd->SendMessage(WM_COMMAND, tl::ID_TL_LEVEL);
        Invalidate(TRUE);
        break;
    }
    case tl::HintCurrentTime: {
        auto* pTime = dynamic_cast<WTime*>(pHint);
        if (GetLevel() > 0 && pTime)
            followTime(*pTime);
        break;
    }
    case tl::HintFrameRate:
        ResetZoom();
        RefreshRateDisplays();
        Invalidate(TRUE);
        break;
    default:
        Invalidate(TRUE);
        break;
    }
}

void CTLineView::OnDraw(CDC* pDC)
{
    RECT rcClient{};
    GetClientRect(&rcClient);
    int nFirst = 0;
    int nEnd = 0;
    GetVisibleRows(&nFirst, &nEnd);
    // Rows and bars in client pixels: the positions go through the pane's mapping first.
    struct RowPixels {
        RECT bar;
        LONG nStart, nEnd;
        int xEntry, xExit; // -1: no transition shown
    };
    std::vector<RowPixels> rows;
    const bool bMarkers = GetLevel() == 1 && m_markers.GetSafeHandle() != nullptr;
    CString texts[4];
    int nSelected = 0;
    int nFirstSelected = -1;
    for (int i = nFirst; i < nEnd; ++i) {
        RowPixels row{};
        RECT rc{};
        GetItemRect(i, &rc);
        row.nStart = rc.left;
        row.nEnd = rc.right;
        row.bar = rc;
        pDC->LPtoDP(&row.bar);
        row.xEntry = row.xExit = -1;
        const bool bSelected = m_pAdapter->IsItemSelected(i) != FALSE;
        if (bSelected && nFirstSelected < 0) {
            nFirstSelected = i;
            texts[0] = ResLoadString(tl::IDS_STATUS_START);
            AppendFrameText(texts[0], rc.left, m_nTimeFormat);
            texts[1] = ResLoadString(tl::IDS_STATUS_START + 1);
            AppendFrameText(texts[1], rc.right, m_nTimeFormat);
        }
        nSelected += bSelected ? 1 : 0;
        const int nFlags = m_pAdapter->GetEditFlags(i);
        const bool bPreviewRow = m_pTracker && m_pTracker->GetRow() == i;
        LONG nLength = 0;
        if ((nFlags & CTLDataAdapter::EditStart) && bMarkers && GetEntryFrames(i, &nLength)) {
            if (bPreviewRow && m_nDragCode == CTLDragTracker::HitEntryMarker)
                nLength += m_nPreviewTransition - m_nStartTransition;
            POINT pt{rc.left + nLength, 0};
            pDC->LPtoDP(&pt);
            row.xEntry = pt.x;
            if (nFirstSelected == i) {
                texts[2] = ResLoadString(tl::IDS_STATUS_START + 2);
                AppendFrameText(texts[2], nLength, m_nTimeFormat);
            }
        }
        if ((nFlags & CTLDataAdapter::EditEnd) && bMarkers && GetExitFrames(i, &nLength)) {
            if (bPreviewRow && m_nDragCode == CTLDragTracker::HitExitMarker)
                nLength += m_nPreviewTransition - m_nStartTransition;
            POINT pt{rc.right - nLength, 0};
            pDC->LPtoDP(&pt);
            row.xExit = pt.x;
            if (nFirstSelected == i) {
                texts[3] = ResLoadString(tl::IDS_STATUS_START + 3);
                AppendFrameText(texts[3], nLength, m_nTimeFormat);
            }
        }
        rows.push_back(row);
    }
    POINT line[2] = {{m_nCurrentFrame, 0}, {m_nCurrentFrame, 0}};
    pDC->LPtoDP(line, 1);
    {
        DcSave save(pDC->m_hDC);
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
        CTLDC dc(pDC->m_hDC);
        for (const RowPixels& row : rows) {
            const RECT& r = row.bar;
            const int nMiddle = (r.top + r.bottom) / 2;
            dc.DrawBar(r.left, r.top, r.right, r.bottom);
            dc.DrawGroove(rcClient.left, r.top, r.left, r.bottom);
            if (row.xEntry >= 0) {
                dc.FillSolid(RECT{r.left, r.top + 3, row.xEntry, r.bottom - 2}, kEntryColour);
                m_markers.Draw(&dc, 0, CPoint(row.xEntry - 4, nMiddle - 8), ILD_TRANSPARENT);
            }
            dc.DrawGroove(r.right, r.top, rcClient.right, r.bottom);
            if (row.xExit >= 0) {
                dc.FillSolid(RECT{row.xExit, r.top + 3, r.right, r.bottom - 2}, kExitColour);
                m_markers.Draw(&dc, 0, CPoint(row.xExit - 5, nMiddle - 8), ILD_TRANSPARENT);
            }
        }
        if (GetRuler()) {
            CPen red(PS_SOLID, 0, RGB(255, 0, 0));
            DcSelect pen(dc.m_hDC, red.m_hObject);
            dc.MoveTo(line[0].x, rcClient.top);
            dc.LineTo(line[0].x, rcClient.bottom);
        }
    }
    if (m_pStatusBar && m_pStatusBar->GetSafeHwnd()) {
        const bool bShow = nSelected == 1;
        for (int i = 0; i < 4; ++i)
            m_pStatusBar->SetPaneText(CTLineFrameWnd::PaneStart + i, bShow ? static_cast<LPCSTR>(texts[i]) : "");
        RefreshStatusBar();
    }
}

void CTLineView::placeRuler(int cx)
{
    CTLRuler* pRuler = GetRuler();
    if (!pRuler || !m_pHeaderBar)
        return;
    POINT origin{0, 0};
    ClientToScreen(&origin);
    m_pHeaderBar->ScreenToClient(&origin);
    RECT rcItem{};
    m_pHeaderBar->GetItemRect(0, &rcItem);
    pRuler->MoveWindow(origin.x, 2, cx + ::GetSystemMetrics(SM_CXVSCROLL), rcItem.bottom - 2, TRUE);
}

void CTLineView::OnSize(UINT nType, int cx, int cy)
{
    ComputeExtent();
    UpdateScrollSizes();
    placeRuler(cx);
    CTLRightPaneView::OnSize(nType, cx, cy);
}

void CTLineView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CTLRightPaneView::OnHScroll(nSBCode, nPos, pScrollBar);
    if (CTLRuler* pRuler = GetRuler())
        pRuler->Invalidate(TRUE);
}

void CTLineView::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    SetFocus();
    const int nRow = RowAtPoint(point);
    if (nRow < 0)
        return;
    ClickSelect(nRow);
    m_nPressedRow = nRow;
    RECT rcZone{};
    const int nCode = HitTest(point, nRow, &rcZone);
    if (nCode == CTLDragTracker::HitNone)
        return;
    m_nDragCode = nCode;
    GetItemRect(nRow, &m_rcStart);
    m_rcPreview = m_rcStart;
    m_bDragging = TRUE;

    auto* pLimits = new RECT{0, 0, 0, 0};
    const LONG a = m_rcStart.left;
    const LONG b = m_rcStart.right;
    LONG E = 0;
    LONG X = 0;
    if (GetLevel() > 0) {
        GetEntryFrames(nRow, &E);
        GetExitFrames(nRow, &X);
        CGroupFrame* pSlide = m_pAdapter->GetCurrentGroup();
        const LONG s0 = pSlide->GetStartTime() ? pSlide->GetStartTime()->GetTotalFrames() : 0;
        const LONG s1 = pSlide->GetEndTime() ? pSlide->GetEndTime()->GetTotalFrames() : 0;
        switch (nCode) {
        case CTLDragTracker::HitStart:
        case CTLDragTracker::HitStartBesideEntry:
            *pLimits = RECT{s0, 0, b - E - X, 0};
            break;
        case CTLDragTracker::HitEnd:
        case CTLDragTracker::HitEndBesideExit:
            *pLimits = RECT{a + X + E, 0, s1 + s0, 0};
            break;
        case CTLDragTracker::HitEntryMarker:
            *pLimits = RECT{a, 0, b - X, 0};
            m_nStartTransition = m_nPreviewTransition = E;
            break;
        case CTLDragTracker::HitExitMarker:
            *pLimits = RECT{a + E, 0, b, 0};
            m_nStartTransition = m_nPreviewTransition = X;
            break;
        default:
            *pLimits = RECT{s0, 0, s1 + s0, 0};
            break;
        }
        LogicalToDevice(pLimits);
    } else {
        *pLimits = RECT{a, 0, b, 0};
        LogicalToDevice(pLimits);
        CFrame* pFrame = m_pAdapter->GetItem(nRow);
        if (pFrame && pFrame->IsKind(KindSoundObjectFrame)) {
            if (nCode == CTLDragTracker::HitStart || nCode == CTLDragTracker::HitStartBesideEntry ||
                nCode == CTLDragTracker::HitBar)
                pLimits->left = 7;
            if (nCode == CTLDragTracker::HitBar || nCode == CTLDragTracker::HitEnd ||
                nCode == CTLDragTracker::HitEndBesideExit)
                pLimits->right = 0;
        } else {
            pLimits->right = 0;
        }
    }
    delete m_pTracker;
    m_pTracker = new CTLDragTracker(this, m_pAdapter->GetItem(nRow), nRow, nCode, rcZone, pLimits);
    m_pTracker->Begin(point);
}

void CTLineView::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    if (m_pTracker && m_pTracker->IsActive())
        m_pTracker->Track(point);
}

BOOL CTLineView::OnSetCursor(CWnd* /*pWnd*/, UINT nHitTest, UINT /*message*/)
{
    if (nHitTest != HTCLIENT)
        return static_cast<BOOL>(Default());
    int nCode = m_pTracker ? m_pTracker->GetCode() : CTLDragTracker::HitNone;
    if (!m_pTracker) {
        POINT pt{};
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        const int nRow = RowAtPoint(pt);
        nCode = nRow >= 0 ? HitTest(pt, nRow, nullptr) : CTLDragTracker::HitNone;
    }
    HCURSOR hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    if (nCode == CTLDragTracker::HitBar)
        hCursor = ::LoadCursor(nullptr, IDC_SIZEWE);
    else if (nCode == CTLDragTracker::HitEntryMarker || nCode == CTLDragTracker::HitExitMarker)
        hCursor = m_hMarkerCursor ? m_hMarkerCursor : hCursor;
    else if (nCode != CTLDragTracker::HitNone)
        hCursor = m_hEdgeCursor ? m_hEdgeCursor : hCursor;
    ::SetCursor(hCursor);
    return TRUE;
}

void CTLineView::clearDrag()
{
    delete m_pTracker;
    m_pTracker = nullptr;
    m_bDragging = FALSE;
    m_nStartTransition = m_nPreviewTransition = 0;
    m_rcStart = m_rcPreview = RECT{0, 0, 0, 0};
}

void CTLineView::abandonDrag()
{
    clearDrag();
    Invalidate(TRUE);
}

void CTLineView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/)
{
    if (!m_pTracker || !m_pTracker->IsActive())
        return;
    m_pTracker->Deactivate();
    // A press that did not move the zone changes nothing: the edges take the far side of
    // their zone, which would move an edge by its zone's width.
    const bool bMoved = !::EqualRect(&m_rcStart, &m_rcPreview) || m_nPreviewTransition != m_nStartTransition;
    CTLDragTracker* pTracker = m_pTracker;
    m_pTracker = nullptr;
    if (bMoved)
        pTracker->Apply(1);
    delete pTracker;
    if (!::IsWindow(m_hWnd))
        return;
    clearDrag();
    ComputeExtent();
    UpdateScrollSizes();
    Invalidate(TRUE);
}

void CTLineView::OnRButtonDown(UINT /*nFlags*/, CPoint /*point*/)
{
    if (m_pTracker)
        abandonDrag();
}

void CTLineView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pTracker && nChar == VK_ESCAPE)
        abandonDrag();
    CTimelineView::OnChar(nChar, nRepCnt, nFlags);
}
