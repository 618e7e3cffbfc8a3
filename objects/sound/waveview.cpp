#include "objects/sound/waveview.h"

#include "objects/sound/sounddoc.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/resload.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

IMPLEMENT_DYNCREATE(WSndView, CScrollView)
IMPLEMENT_DYNCREATE(WWaveView, WSndView)

namespace {

// The height of the scrolled area and of the 8-bit drawing; 16-bit sound is drawn around a
// zero line at half of it.
constexpr int kViewHeight = 155;
// The widest scroll area a zoom may make.
constexpr int kMaxScrollWidth = 32767;

} // namespace

void WSndView::OnSoundNotify(int code)
{
    if (code == SND_NOTIFY_ZOOM_IN) {
        ++m_nZoom;
        Redraw();
    } else if (code == SND_NOTIFY_ZOOM_OUT) {
        m_nZoom = std::max(1, m_nZoom - 1);
        Redraw();
    } else if (code == SND_NOTIFY_REDRAW) {
        Redraw();
    }
}

void WSndView::RecalcScroll()
{
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    m_bSmallestZoom = m_nZoom == 1;
    if (m_bSmallestZoom)
        width += 2;
    m_bLargestZoom = static_cast<long long>(m_nZoom + 1) * width > kMaxScrollWidth;
    const int previous = std::max(1, static_cast<int>(GetTotalSize().cx));
    const int total = m_nZoom * width;
    SetScrollSizes(MM_TEXT, CSize(total, kViewHeight));
    m_rectSelection.left = static_cast<int>(static_cast<long long>(m_rectSelection.left) * total / previous);
    m_rectSelection.right = static_cast<int>(static_cast<long long>(m_rectSelection.right) * total / previous);
    UpdateWindow();
}

BEGIN_MESSAGE_MAP(WWaveView, WSndView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

WWaveDoc* WWaveView::GetWaveDoc() const
{
    return static_cast<WWaveDoc*>(GetDocument());
}

DWORD WWaveView::PointCount()
{
    WWaveDoc* doc = GetWaveDoc();
    return doc ? static_cast<DWORD>(doc->GetDisplayExtent().cx) : 0;
}

void WWaveView::RecalcScroll()
{
    WSndView::RecalcScroll();
}

void WWaveView::Redraw()
{
    RecalcScroll();
    CClientDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void WWaveView::OnPrepareDC(CDC* pDC)
{
    WWaveDoc* doc = GetWaveDoc();
    if (!doc)
        return;
    const SIZE extent = doc->GetDisplayExtent();
    if (extent.cx <= 0)
        return;
    CScrollView::OnPrepareDC(pDC);
    const LONG total = GetTotalSize().cx;
    const LONG xExtent = std::max(extent.cx, total);
    const CPoint scroll = GetDeviceScrollPosition();
    pDC->SetMapMode(MM_ANISOTROPIC);
    if (extent.cy <= 256) {
        pDC->SetWindowExt(xExtent, extent.cy);
        pDC->SetViewportExt(total, -kViewHeight);
        pDC->SetViewportOrg(-scroll.x, kViewHeight - scroll.y);
    } else {
        pDC->SetWindowExt(xExtent, extent.cy / 2 - 1);
        pDC->SetViewportExt(total, kViewHeight / -2);
        pDC->SetViewportOrg(-scroll.x, kViewHeight / 2 - scroll.y);
    }
}

void WWaveView::OnDraw(CDC* pDC)
{
    WWaveDoc* doc = GetWaveDoc();
    if (!doc)
        return;
    const SIZE extent = doc->GetDisplayExtent();
    if (extent.cx <= 0)
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    m_nFirstVisible = static_cast<DWORD>(std::clamp<LONG>(std::min(clip.left, clip.right), 0, extent.cx));
    m_nLastVisible = static_cast<DWORD>(std::clamp<LONG>(std::max(clip.left, clip.right) + 1, 0, extent.cx));

    CRect client;
    GetClientRect(&client);
    pDC->DPtoLP(&client);
    CBrush grey(RGB(192, 192, 192));
    CPen greyPen(PS_SOLID, 1, RGB(192, 192, 192));
    {
        DcSelect brush(pDC->GetSafeHdc(), grey.GetSafeHandle());
        DcSelect pen(pDC->GetSafeHdc(), greyPen.GetSafeHandle());
        pDC->Rectangle(&client);
    }
    const bool wide = extent.cy > 256;
    if (extent.cy != 256 && extent.cy != 65536)
        return;
    const DWORD count = m_nLastVisible > m_nFirstVisible ? m_nLastVisible - m_nFirstVisible : 0;
    std::vector<BYTE> samples;
    if (count) {
        samples.assign(static_cast<size_t>(count) * (wide ? 2 : 1), 0);
        const DWORD read = doc->ReadDisplayPoints(samples.data(), m_nFirstVisible, m_nLastVisible);
        std::vector<POINT> line;
        line.reserve(read);
        for (DWORD i = 0; i < read; ++i) {
            const int value = wide ? static_cast<SHORT>(samples[2 * i] | (samples[2 * i + 1] << 8)) : samples[i];
            line.push_back(POINT{static_cast<LONG>(m_nFirstVisible + i), value});
        }
        CPen green(PS_SOLID, 1, RGB(0, 255, 0));
        DcSelect pen(pDC->GetSafeHdc(), green.GetSafeHandle());
        if (line.size() > 1)
            pDC->Polyline(line.data(), static_cast<int>(line.size()));
    }
    {
        CPen black(PS_SOLID, 1, RGB(0, 0, 0));
        DcSelect pen(pDC->GetSafeHdc(), black.GetSafeHandle());
        const int zero = wide ? 0 : 128;
        pDC->MoveTo(0, zero);
        pDC->LineTo(extent.cx, zero);
    }
    CRect selection = m_rectSelection;
    selection.OffsetRect(-GetDeviceScrollPosition().x, 0);
    selection.NormalizeRect();
    if (selection.Width() > 0) {
        pDC->DPtoLP(&selection);
        pDC->InvertRect(&selection);
    }
}

void WWaveView::OnSoundNotify(int code)
{
    WSndView::OnSoundNotify(code);
    if (code == SND_NOTIFY_CHANGED)
        TakeSelectionFromSound();
}

void WWaveView::TakeSelectionFromSound()
{
    WWaveDoc* doc = GetWaveDoc();
    if (!doc || !GetSafeHwnd())
        return;
    const SIZE extent = doc->GetDisplayExtent();
    DWORD first = 0, last = 0;
    doc->GetDisplaySelection(first, last);
    doc->SetDisplaySelection(first, last);
    const LONG total = GetTotalSize().cx;
    const LONG xExtent = std::max<LONG>(1, std::max(extent.cx, total));
    CRect client;
    GetClientRect(&client);
    m_rectSelection = CRect(static_cast<LONG>(static_cast<long long>(first) * total / xExtent), client.top,
        static_cast<LONG>(static_cast<long long>(last) * total / xExtent), client.bottom);
    Invalidate(TRUE);
}

void WWaveView::InvalidateStrip(int left, int right)
{
    CRect client;
    GetClientRect(&client);
    CRect strip(std::min(left, right) - 3, client.top, std::max(left, right) + 3, client.bottom);
    InvalidateRect(&strip, TRUE);
}

void WWaveView::SelectionToDocument()
{
    WWaveDoc* doc = GetWaveDoc();
    const SIZE extent = doc->GetDisplayExtent();
    const LONG total = std::max<LONG>(1, GetTotalSize().cx);
    const LONG xExtent = std::max(extent.cx, total);
    CRect sel = m_rectSelection;
    sel.NormalizeRect();
    const auto toPoint = [&](LONG x) {
        return static_cast<DWORD>(std::clamp<long long>(static_cast<long long>(x) * xExtent / total, 0, extent.cx));
    };
    doc->SetDisplaySelection(toPoint(sel.left), toPoint(sel.right));
}

void WWaveView::OnLButtonDown(UINT, CPoint point)
{
    const DWORD points = PointCount();
    const int x = point.x + GetDeviceScrollPosition().x;
    if (points == 0 || x < 0 || static_cast<DWORD>(x) > points)
        return;
    m_bTracking = TRUE;
    CRect old = m_rectSelection;
    old.OffsetRect(-GetDeviceScrollPosition().x, 0);
    InvalidateStrip(old.left, old.right);
    CRect client;
    GetClientRect(&client);
    m_rectSelection = CRect(x, client.top, x, client.bottom);
    m_nLastDragX = point.x;
    GetWaveDoc()->SetDisplaySelection(0, points);
    SetCapture();
}

void WWaveView::OnMouseMove(UINT, CPoint point)
{
    if (!m_bTracking)
        return;
    const DWORD points = PointCount();
    if (points == 0)
        return;
    const int scroll = GetDeviceScrollPosition().x;
    const int x = point.x + scroll;
    CRect client;
    GetClientRect(&client);
    if (x < 0 || static_cast<DWORD>(x) > points) {
        m_rectSelection.right = static_cast<LONG>(points);
        Invalidate(TRUE);
    } else {
        m_rectSelection.right = x;
        if (point.x >= client.right) {
            m_nLastDragX = client.right;
            InvalidateStrip(client.right - 1, client.right);
            m_rectSelection.right = client.right + scroll;
            PostMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        } else if (point.x <= client.left) {
            m_nLastDragX = client.left;
            InvalidateStrip(client.left, client.left + 1);
            m_rectSelection.right = client.left + scroll;
            PostMessage(WM_HSCROLL, SB_LINELEFT, 0);
        } else {
            InvalidateStrip(m_nLastDragX, point.x);
            m_nLastDragX = point.x;
        }
    }
    SelectionToDocument();
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
}

void WWaveView::OnLButtonUp(UINT, CPoint)
{
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;
    m_rectSelection.NormalizeRect();
    ReleaseCapture();
}
