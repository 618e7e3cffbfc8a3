#include "animation/timeruler.h"

#include "animation/timelineview.h"
#include "animation/tlids.h"
#include "controls/timepicedit.h"
#include "foundation/res.h"
#include "foundation/wtime.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

#include <cmath>

namespace {

// Pixels of a marker image, and of its half width.
constexpr int kMarkerWidth = 9;
constexpr int kMarkerHalf = 4;

// The resource format with that many integer conversions, else an empty text (a damaged
// library must not make the formatting read arguments it was not given).
CString checkedFormat(UINT nId, int nCount)
{
    const CString strFormat = ResLoadString(nId);
    return CTimePicEdit::IsIntegerFormat(strFormat, nCount) ? strFormat : CString();
}

template <typename... Args>
void appendFormatted(CString& rText, UINT nId, Args... args)
{
    const CString strFormat = checkedFormat(nId, sizeof...(Args));
    if (strFormat.IsEmpty())
        return;
    CString strPart;
    strPart.Format(strFormat, args...);
    rText += strPart;
}

} // namespace

CFont* TLCreateSmallFont()
{
    LOGFONT lf{};
    lf.lfHeight = 6;
    lf.lfWidth = 6;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    const CString strFace = ResLoadString(tl::IDS_FONT_FACE);
    lstrcpyn(lf.lfFaceName, strFace, LF_FACESIZE);
    auto* pFont = new CFont;
    if (!pFont->CreateFontIndirect(&lf)) {
        delete pFont;
        return nullptr;
    }
    return pFont;
}

void TLAppendTimeText(CString& rText, const WTime& time, int nFormat)
{
    const int nSeconds = static_cast<int>(time.GetTotalSeconds());
    const int nFrame = static_cast<int>(time.GetFrameNumber());
    const int nMinutes = static_cast<int>(time.GetMinutes());
    switch (nFormat) {
    case 0:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_0, nMinutes, static_cast<int>(time.GetSeconds()));
        break;
    case 1:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_0 + 1, nSeconds, nFrame);
        break;
    case 2:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_0 + 2, nSeconds,
                        static_cast<int>(static_cast<double>(nFrame) / WTime::GetFrameRate() * 100.0));
        break;
    case 3:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_0 + 3, static_cast<int>(time.GetTotalFrames()));
        break;
    default:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_LIST, nMinutes, static_cast<int>(time.GetSeconds()), nFrame);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// CTimeRuler

IMPLEMENT_DYNCREATE(CTimeRuler, CWnd)

BEGIN_MESSAGE_MAP(CTimeRuler, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CTimeRuler::CTimeRuler(int nRate, int nLabelParam) : m_nRate(nRate), m_nLabelParam(nLabelParam)
{
    if (m_nRate == 0 && m_nLabelParam != 0)
        m_nRate = static_cast<int>(std::pow(10.0, m_nLabelParam)) - 1;
    if (m_nRate <= 0)
        m_nRate = 1;
    m_pSmallFont = TLCreateSmallFont();
}

CTimeRuler::~CTimeRuler()
{
    delete m_pSmallFont;
}

int CTimeRuler::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_markers.Create(tl::IDB_RULER_MARKERS, kMarkerWidth, 0, RGB(255, 0, 0));
    return 0;
}

void CTimeRuler::SetScale(double dFramesPerPixel)
{
    if (dFramesPerPixel == m_dFramesPerPixel)
        return;
    m_dFramesPerPixel = dFramesPerPixel;
    ComputeTicks();
    if (m_hWnd)
        Invalidate(TRUE);
}

int CTimeRuler::SetPosition(int nFrame)
{
    if (nFrame != m_nPosition) {
        const int nOld = m_nPosition;
        m_nPosition = nFrame;
        InvalidateSpan(nOld, nFrame);
    }
    return 1;
}

void CTimeRuler::SetPositionFromTime(const WTime& time)
{
    SetPosition(static_cast<int>(time.GetTotalFrames()));
}

void CTimeRuler::SetLimits(int nEnd, int nStart)
{
    m_nEndLimit = nEnd;
    m_nStartLimit = nStart;
    if (m_hWnd)
        Invalidate(TRUE);
}

CPoint CTimeRuler::GetScrollPosition()
{
    if (m_pView)
        m_scroll = m_pView->GetScrollPosition();
    return m_scroll;
}

void CTimeRuler::PrepareMapping(CDC* pDC)
{
    const CPoint scroll = GetScrollPosition();
    RECT rc{};
    GetClientRect(&rc);
    const int nWidth = rc.right - ::GetSystemMetrics(SM_CYHSCROLL);
    const double f = m_dFramesPerPixel;
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowOrg(static_cast<int>(scroll.x * f + 0.5), scroll.y);
    pDC->SetWindowExt(std::max(1, static_cast<int>(nWidth * f + 0.5)), std::max(1, static_cast<int>(rc.bottom)));
    pDC->SetViewportOrg(7, 0);
    pDC->SetViewportExt(std::max(1, nWidth), std::max(1, static_cast<int>(rc.bottom)));
}

int CTimeRuler::DeviceToLogical(int x)
{
    CClientDC dc(this);
    PrepareMapping(&dc);
    POINT pt{x, 0};
    dc.DPtoLP(&pt);
    return pt.x;
}

int CTimeRuler::LogicalToDevice(int nFrame)
{
    CClientDC dc(this);
    PrepareMapping(&dc);
    POINT pt{nFrame, 0};
    dc.LPtoDP(&pt);
    return pt.x;
}

void CTimeRuler::InvalidateSpan(int nFrameA, int nFrameB)
{
    if (!m_hWnd)
        return;
    int xA = LogicalToDevice(nFrameA);
    int xB = LogicalToDevice(nFrameB);
    if (xA > xB)
        std::swap(xA, xB);
    RECT rc{};
    GetClientRect(&rc);
    const RECT strip{xA - 6, 0, xB + 6, rc.bottom};
    InvalidateRect(&strip, TRUE);
}

void CTimeRuler::DrawTrackLines(int x, int /*y*/, int xPrevious, int /*yPrevious*/)
{
    if (!m_pView || !m_pView->GetSafeHwnd())
        return;
    RECT rc{};
    m_pView->GetClientRect(&rc);
    CClientDC dc(m_pView);
    CPen pen(PS_SOLID, 0, RGB(255, 0, 0));
    DcSelect select(dc.m_hDC, pen.m_hObject);
    DcRop2 rop(dc.m_hDC, R2_NOT);
    for (int xLine : {xPrevious, x}) {
        if (xLine < 0)
            continue;
        dc.MoveTo(xLine, 0);
        dc.LineTo(xLine, rc.bottom);
    }
}

void CTimeRuler::ComputeTicks()
{
    if (!m_hWnd)
        return;
    RECT rc{};
    GetClientRect(&rc);
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    int nTextWidth = 0;
    {
        CClientDC dc(this);
        DcSelect select(dc.m_hDC, m_pSmallFont ? m_pSmallFont->m_hObject : nullptr);
        const CString strSample = ResLoadString(tl::IDS_TICK_SAMPLE);
        nTextWidth = dc.GetTextExtent(strSample, strSample.GetLength()).cx;
    }
    m_nLabelCount = std::max(1, static_cast<int>(rc.right / (nTextWidth + 10)));
    int nStep = std::max(1, (DeviceToLogical(rc.right) - DeviceToLogical(0)) / m_nLabelCount);
    if (nStep / m_nRate > 1)
        nStep = m_nRate * (nStep / m_nRate);
    m_nTickStep = nStep;
}

void CTimeRuler::FormatLabel(CString& rText, int nFrames)
{
    rText.Empty();
    int nSeconds = nFrames / m_nRate;
    int nFrame = nFrames;
    int nMinutes = 0;
    if (nSeconds >= 1) {
        nFrame = nFrames % m_nRate;
        nMinutes = nSeconds / 60 % 60;
        nSeconds %= 60;
    }
    switch (m_nLabelFormat) {
    case 0:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_0, nMinutes, nSeconds);
        break;
    case 1:
    case 2:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_0 + static_cast<UINT>(m_nLabelFormat), nSeconds, nFrame);
        break;
    case 3:
        appendFormatted(rText, tl::IDS_TIME_FORMAT_0 + 3, nFrames);
        break;
    default:
        break;
    }
}

BOOL CTimeRuler::HitMarker(CPoint point)
{
    RECT rc{};
    GetClientRect(&rc);
    const int x = LogicalToDevice(m_nPosition);
    return point.x >= x - kMarkerHalf && point.x <= x + kMarkerHalf && point.y >= rc.bottom - 12 &&
           point.y <= rc.bottom;
}

void CTimeRuler::DrawFrameAndLimits(CDC& dc, const RECT& rcClient)
{
    dc.Rectangle(&rcClient);
    const RECT inner{rcClient.left, rcClient.top + 2, rcClient.right - 2, rcClient.bottom - 2};
    CBrush face(::GetSysColor(COLOR_BTNFACE));
    DcSelect brush(dc.m_hDC, face.m_hObject);
    if (m_nEndLimit >= 0) {
        const int x = LogicalToDevice(m_nEndLimit);
        if (x < inner.right)
            dc.Rectangle(x, inner.top, inner.right, inner.bottom);
    }
    if (m_nStartLimit >= 0) {
        const int x = LogicalToDevice(m_nStartLimit);
        if (x > 2)
            dc.Rectangle(2, inner.top, x, inner.bottom);
    }
}

void CTimeRuler::DrawMarkers(CDC& dc, const RECT& rcClient)
{
    if (!m_markers.GetSafeHandle())
        return;
    const int b = rcClient.bottom;
    m_markers.Draw(&dc, ImageCurrent, CPoint(LogicalToDevice(m_nPosition) - kMarkerHalf, b - 16), ILD_TRANSPARENT);
    if (m_nStartLimit >= 0)
        m_markers.Draw(&dc, ImageStartLimit, CPoint(LogicalToDevice(m_nStartLimit) - kMarkerHalf, 0), ILD_TRANSPARENT);
    if (m_nEndLimit >= 0)
        m_markers.Draw(&dc, ImageEndLimit, CPoint(LogicalToDevice(m_nEndLimit) - kMarkerHalf, 0), ILD_TRANSPARENT);
}

// The base drawing: a tick and a label every tick step from frame 0.
void CTimeRuler::OnPaint()
{
    CPaintDC dc(this);
    RECT rc{};
    GetClientRect(&rc);
    DrawFrameAndLimits(dc, rc);
    DcSelect font(dc.m_hDC, m_pSmallFont ? m_pSmallFont->m_hObject : nullptr);
    dc.SetBkMode(TRANSPARENT);
    const int nLast = DeviceToLogical(rc.right);
    for (int t = 0; t <= nLast; t += m_nTickStep) {
        const int x = LogicalToDevice(t);
        if (x > rc.right)
            break;
        dc.MoveTo(x, rc.bottom - 10);
        dc.LineTo(x, rc.bottom);
        CString strLabel;
        FormatLabel(strLabel, t);
        dc.TextOut(x, 2, strLabel, strLabel.GetLength());
    }
    DrawMarkers(dc, rc);
}

void CTimeRuler::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    ComputeTicks();
}

void CTimeRuler::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    if (!HitMarker(point))
        return;
    RECT rc{};
    GetClientRect(&rc);
    const int xMarker = LogicalToDevice(m_nPosition) - kMarkerHalf;
    m_bCaptured = TRUE;
    m_bDragging = TRUE;
    SetCapture();
    m_nGrabOffset = point.x - xMarker;
    m_nDragY = rc.bottom - 16;
    m_previousLine = CPoint(-1, -1);
    if (m_markers.GetSafeHandle()) {
        CClientDC dc(this);
        m_markers.Draw(&dc, ImageUnderCurrent, CPoint(xMarker, m_nDragY), ILD_NORMAL);
        m_markers.BeginDrag(ImageCurrent, CPoint(m_nGrabOffset, 0));
        CImageList::DragEnter(this, CPoint(point.x, m_nDragY));
    }
}

void CTimeRuler::OnMouseMove(UINT /*nFlags*/, CPoint point)
{
    if (!m_bDragging || point.x <= 3)
        return;
    CImageList::DragMove(CPoint(point.x, m_nDragY));
    const int x = point.x + kMarkerHalf - m_nGrabOffset;
    DrawTrackLines(x, point.y, m_previousLine.x, m_previousLine.y);
    m_previousLine = CPoint(x, point.y);
    if (m_pTarget && m_pTarget->GetSafeHwnd())
        m_pTarget->SendMessage(tl::WM_RULER_DRAGGING);
}

void CTimeRuler::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (!m_bCaptured)
        return;
    m_bCaptured = FALSE;
    ReleaseCapture();
    if (!m_bDragging)
        return;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    m_bDragging = FALSE;
    // The last tracking line is inverted once more, so the view keeps no trace of it.
    if (m_previousLine.x >= 0)
        DrawTrackLines(-1, -1, m_previousLine.x, m_previousLine.y);
    m_previousLine = CPoint(-1, -1);
    const int nFrame = std::max(0, DeviceToLogical(point.x - m_nGrabOffset + kMarkerHalf));
    SetPosition(nFrame);
    Invalidate(TRUE);
    if (m_pTarget && m_pTarget->GetSafeHwnd())
        m_pTarget->SendMessage(tl::WM_RULER_SET_FRAME, 0, nFrame);
}

// ---------------------------------------------------------------------------------------------
// CTLRuler

IMPLEMENT_DYNCREATE(CTLRuler, CTimeRuler)

BEGIN_MESSAGE_MAP(CTLRuler, CTimeRuler)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTLRuler::CTLRuler(int nRate, int nLabelParam) : CTimeRuler(nRate, nLabelParam)
{
    m_dFramesPerPixel = m_nRate * 0.25 / 12;
}

void CTLRuler::SetZoom(double dFramesPerPixel, int nStepWidth, int nZoom)
{
    m_nStepWidth = nStepWidth;
    m_nZoom = nZoom;
    m_dPixelsPerStep = 1.0 / nZoom;
    SetScale(dFramesPerPixel);
}

void CTLRuler::FormatLabel(CString& rText, int nFrames)
{
    rText.Empty();
    if (m_nLabelFormat < 0 || m_nLabelFormat > 3)
        return;
    WTime time;
    time.SetFrames(nFrames);
    TLAppendTimeText(rText, time, m_nLabelFormat);
}

void CTLRuler::OnPaint()
{
    CPaintDC dc(this);
    RECT rc{};
    GetClientRect(&rc);
    const int b = rc.bottom;
    const int nLast = DeviceToLogical(rc.right);
    DrawFrameAndLimits(dc, rc);
    DcSelect font(dc.m_hDC, m_pSmallFont ? m_pSmallFont->m_hObject : nullptr);
    dc.SetBkMode(TRANSPARENT);
    int i = 0;
    for (int t = 0; t <= nLast; t += m_nRate) {
        const int x = LogicalToDevice(t);
        if (x > rc.right)
            break;
        for (int k = 0; k < 4; ++k) {
            dc.MoveTo(x - 3 + k, b - 2 - k);
            dc.LineTo(x + 3 - k, b - 2 - k);
        }
        if (i % 4 == 0 && i != 0) {
            CString strLabel;
            FormatLabel(strLabel, t);
            const int nWidth = dc.GetTextExtent(strLabel, strLabel.GetLength()).cx;
            dc.TextOut(x - nWidth / 2, 2, strLabel, strLabel.GetLength());
        }
        for (int k = 1; k < m_nZoom; ++k) {
            const int xMinor = x + k * m_nStepWidth;
            dc.MoveTo(xMinor, b - 2);
            dc.LineTo(xMinor, b - 4);
            ++i;
        }
        ++i;
    }
    DrawMarkers(dc, rc);
}
