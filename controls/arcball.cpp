// The arcball control: drag tracking, constraint axes, drawing and the shared resources.
#include "controls/arcball.h"

#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(CArcball, CWnd)

BEGIN_MESSAGE_MAP(CArcball, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ENABLE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace {

constexpr double kArcDiagonal = 0.7071067811865;
constexpr int kArcSnapSteps = 24;
constexpr UINT kArcControlFlag = MK_CONTROL;
constexpr UINT kArcKeyRepeat = 0x4000;
constexpr UINT kArcBitmapId = 20624;
constexpr UINT kArcDragCursor = 20529;
constexpr UINT kArcIdleCursor = 20530;

const WVector3 kArcAxes[CArcball::kAxes] = {
    {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {kArcDiagonal, kArcDiagonal, 0}, {-kArcDiagonal, kArcDiagonal, 0}};

struct ArcHandle {
    WVector3 point;
    int axes[5];
};

const ArcHandle kArcHandles[CArcball::kHandles] = {
    {{0, 0, 1}, {1, 2, 3, 4, -1}},
    {{1, 0, 0}, {0, 1, -1, -1, -1}},
    {{-1, 0, 0}, {0, 1, -1, -1, -1}},
    {{0, 1, 0}, {0, 2, -1, -1, -1}},
    {{0, -1, 0}, {0, 2, -1, -1, -1}},
    {{-kArcDiagonal, kArcDiagonal, 0}, {0, 3, -1, -1, -1}},
    {{kArcDiagonal, -kArcDiagonal, 0}, {0, 3, -1, -1, -1}},
    {{kArcDiagonal, kArcDiagonal, 0}, {0, 4, -1, -1, -1}},
    {{-kArcDiagonal, -kArcDiagonal, 0}, {0, 4, -1, -1, -1}},
};

// What every arcball shares: its drawing resources and the count of their users.
struct ArcballModule {
    int arcUsers = 0;
    ArcballResources arcResources{};
};

ArcballModule& arcballModule()
{
    static ArcballModule state;
    return state;
}

void arcMakeBrushes(ArcballResources& r)
{
    r.face = ::GetSysColor(COLOR_BTNFACE);
    r.shadow = ::GetSysColor(COLOR_BTNSHADOW);
    r.highlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    r.faceBrush = ::CreateSolidBrush(r.face);
    r.shadowBrush = ::CreateSolidBrush(r.shadow);
    r.highlightBrush = ::CreateSolidBrush(r.highlight);
}

void arcDeleteBrushes(ArcballResources& r)
{
    for (HBRUSH* brush : {&r.faceBrush, &r.shadowBrush, &r.highlightBrush}) {
        if (*brush != nullptr)
            ::DeleteObject(*brush);
        *brush = nullptr;
    }
}

// p moved onto the great circle perpendicular to axis, on the visible side; fallback when p
// lies on the axis.
WVector3 arcProjectOntoCircle(const WVector3& p, const WVector3& axis, const WVector3& fallback)
{
    WVector3 q = WVector3::Add(p, WVector3::Scale(axis, -WVector3::Dot(axis, p)));
    if (!(q.Length() > 0))
        return fallback;
    q.Normalize();
    if (q.z < 0)
        q = WVector3::Scale(q, -1);
    return q;
}

// Of the circles of the listed axes (up to five, ended early by −1), the one nearest p becomes
// the current axis (the lower index keeps a tie; with none in front of p the axis stays); p
// projected onto the current axis's circle.
WVector3 arcNearestCircle(const WVector3& p, const int (&axes)[5], const WVector3& fallback, int* current)
{
    double best = 0;
    for (int axis : axes) {
        if (axis < 0)
            break;
        double d = WVector3::Dot(arcProjectOntoCircle(p, kArcAxes[axis], fallback), p);
        if (d > best) {
            best = d;
            *current = axis;
        }
    }
    return arcProjectOntoCircle(p, kArcAxes[*current], fallback);
}

// The ball's radius in pixels for a client area of this size.
int arcBallRadius(int width, int height)
{
    int r = (width < height ? width : height) / 2 - 8;
    return r < 1 ? 1 : r;
}

// The class's windows draw with their parent's clipping, which does not spare their own
// children; a paint repaints the children after the ball, but drag frames would cover them
// until the next paint, so the drag's context leaves them out.
void arcExcludeChildren(HWND hwnd, HDC dc)
{
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
}

void arcSetCursor(UINT id)
{
    ::SetCursor(::LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(id)));
}

} // namespace

void ArcballResources::Refresh()
{
    arcDeleteBrushes(*this);
    arcMakeBrushes(*this);
}

ArcballResources& ArcballGetResources()
{
    return arcballModule().arcResources;
}

CArcball::CArcball()
{
    if (arcballModule().arcUsers++ == 0) {
        arcMakeBrushes(arcballModule().arcResources);
        arcballModule().arcResources.cache = BtnCacheCreate(ResGetResourceInstance());
        if (arcballModule().arcResources.cache)
            BtnCacheLoadBitmap(arcballModule().arcResources.cache, kArcBitmapId);
    }
}

CArcball::~CArcball()
{
    // A window destroyed in the middle of a drag still holds the drag's client context.
    if (m_frame.IsOpen())
        delete m_frame.End();
    if (--arcballModule().arcUsers == 0) {
        arcDeleteBrushes(arcballModule().arcResources);
        if (arcballModule().arcResources.cache) {
            BtnCacheFreeBitmap(arcballModule().arcResources.cache, kArcBitmapId);
            BtnCacheDestroy(arcballModule().arcResources.cache);
        }
        arcballModule().arcResources.cache = 0;
    }
}

void CArcball::PostNcDestroy()
{
    delete this;
}

COLORREF CArcball::GetArcColour()
{
    return RGB(255, 255, 0);
}

void CArcball::OnDragBegin(const WVector3&) {}
void CArcball::OnDragUpdate(const WQuaternion&) {}
void CArcball::OnDragEnd(const WVector3&, const WQuaternion&) {}
void CArcball::DrawContent(CDC*, const WBallMapping&) {}

WVector3 CArcball::MouseToSphere(POINT point) const
{
    WVector3 v = m_mapping.ClientToBall(point);
    double r2 = v.x * v.x + v.y * v.y;
    if (r2 > 1.0) {
        double r = std::sqrt(r2);
        v.x /= r;
        v.y /= r;
        v.z = 0;
    } else {
        v.z = std::sqrt(1.0 - r2);
    }
    return v;
}

WVector3 CArcball::SnapToGrid(const WVector3& v)
{
    double phi = ArcSnapAngle(v.Azimuth(), kArcSnapSteps);
    double theta = ArcSnapAngle(v.Polar(), kArcSnapSteps);
    return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
}

void CArcball::BeginDrag(UINT flags, POINT point)
{
    m_constrained = FALSE;
    m_from = MouseToSphere(point);
    if (!(flags & kArcControlFlag)) {
        m_axis = 0;
        return;
    }
    m_handle = 0;
    m_constrained = TRUE;
    double best = 0;
    for (int h = 0; h < kHandles; ++h) {
        double d = WVector3::Dot(kArcHandles[h].point, m_from);
        if (d > best) {
            best = d;
            m_handle = h;
        }
    }
    m_from = kArcHandles[m_handle].point;
    m_axis = kArcHandles[m_handle].axes[0];
}

void CArcball::TrackPoint(UINT flags, POINT point)
{
    m_to = MouseToSphere(point);
    if (flags & kArcControlFlag) {
        if (!m_constrained) {
            static const int kAllAxes[kAxes] = {0, 1, 2, 3, 4};
            m_from = arcNearestCircle(m_from, kAllAxes, m_from, &m_axis);
        }
        m_from = SnapToGrid(m_from);
        if (m_constrained)
            m_to = arcNearestCircle(m_to, kArcHandles[m_handle].axes, m_from, &m_axis);
        m_to = SnapToGrid(m_to);
    }
    m_dragRotation = WQuaternion::FromBallPoints(m_from, m_to);
    m_dragRotation.Clean();
}

void CArcball::DrawBall(CDC* dc)
{
    DcSelect nullPen(dc->GetSafeHdc(), ::GetStockObject(NULL_PEN));
    DcSelect nullBrush(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    CRect client;
    GetClientRect(&client);
    ::FillRect(*dc, &client, arcballModule().arcResources.faceBrush);
    int w = client.Width();
    int h = client.Height();
    int r = arcBallRadius(w, h);
    int b = 2 * r + 2;
    int x0 = w / 2 - r - 2;
    int y0 = h / 2 - r - 2;
    // Raised, lit from the upper left: highlight, shadow moved down right, face between.
    const ArcballResources& resources = arcballModule().arcResources;
    const struct {
        HBRUSH brush;
        int offset;
    } rims[3] = {{resources.highlightBrush, 0}, {resources.shadowBrush, 4}, {resources.faceBrush, 2}};
    for (const auto& rim : rims) {
        dc->SelectObject(rim.brush);
        dc->Ellipse(x0 + rim.offset, y0 + rim.offset, x0 + rim.offset + b, y0 + rim.offset + b);
    }
    DrawContent(dc, m_mapping);
}

void CArcball::drawConstraintCircle(CDC* dc, const WVector3& a)
{
    double s = std::sqrt(1.0 - a.z * a.z);
    if (s > 0) {
        WVector3 p{-a.x * a.z / s, -a.y * a.z / s, s};
        BallDrawArc(dc, m_mapping, p, a, M_PI / 2);
        BallDrawArc(dc, m_mapping, p, a, -M_PI / 2);
    } else {
        BallDrawArc(dc, m_mapping, {1, 0, 0}, a, 2 * M_PI);
    }
}

void CArcball::DrawDragFrame()
{
    CDC* dc = &m_frame;
    COLORREF colour = GetArcColour();
    HPEN thick = ::CreatePen(PS_SOLID, 2, colour);
    HPEN thin = ::CreatePen(PS_SOLID, 0, RGB(GetRValue(colour) >> 1, GetGValue(colour) >> 1, GetBValue(colour) >> 1));
    {
        // The pens selected below are put back by these guards too.
        DcSelect nullPen(dc->GetSafeHdc(), ::GetStockObject(NULL_PEN));
        DcSelect nullBrush(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
        DrawBall(dc);
        if (m_constrained) {
            dc->SelectObject(thin);
            drawConstraintCircle(dc, kArcAxes[m_axis]);
        }
        dc->SelectObject(thick);
        WVector3 axis{m_dragRotation.x, m_dragRotation.y, m_dragRotation.z};
        double half = m_dragRotation.Angle() * 0.5;
        if (axis.Normalize())
            BallDrawArc(dc, m_mapping, m_from, axis, half);
        else
            BallDrawArc(dc, m_mapping, m_from, kArcAxes[m_axis], half);
    }
    m_frame.Blit();
    ::DeleteObject(thick);
    ::DeleteObject(thin);
}

void CArcball::notify(WORD code)
{
    ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void CArcball::OnLButtonDown(UINT nFlags, CPoint point)
{
    auto dc = std::make_unique<CClientDC>(this);
    arcExcludeChildren(m_hWnd, *dc);
    arcballModule().arcResources.Refresh();
    CRect client;
    GetClientRect(&client);
    if (!m_frame.Begin(dc.get(), client))
        return;
    dc.release();
    SetCapture();
    arcSetCursor(kArcDragCursor);
    m_dragging = TRUE;
    BeginDrag(nFlags, point);
    TrackPoint(nFlags, point);
    OnDragBegin(m_from);
    DrawDragFrame();
    notify(ARCN_DRAGBEGIN);
    if (::IsWindow(m_hWnd))
        Default();
}

void CArcball::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_dragging) {
        TrackPoint(nFlags, point);
        OnDragUpdate(m_dragRotation);
        DrawDragFrame();
        notify(ARCN_DRAGMOVE);
        if (!::IsWindow(m_hWnd))
            return;
    }
    Default();
}

void CArcball::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_dragging) {
        TrackPoint(nFlags, point);
        m_dragging = FALSE;
        HWND self = m_hWnd;
        OnDragEnd(m_to, m_dragRotation);
        if (!::IsWindow(self))
            return;
        DrawBall(&m_frame);
        m_frame.Blit();
        delete m_frame.End();
        arcSetCursor(kArcIdleCursor);
        ::ReleaseCapture();
        notify(ARCN_DRAGEND);
        if (!::IsWindow(m_hWnd))
            return;
    }
    Default();
}

void CArcball::controlKeyChanged(UINT nChar, UINT flags)
{
    if (!m_dragging || nChar != VK_CONTROL)
        return;
    POINT position;
    ::GetCursorPos(&position);
    ::ScreenToClient(m_hWnd, &position);
    TrackPoint(flags, position);
    OnDragUpdate(m_dragRotation);
    DrawDragFrame();
    notify(ARCN_DRAGMOVE);
}

void CArcball::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    HWND self = m_hWnd;
    if (!(nFlags & kArcKeyRepeat))
        controlKeyChanged(nChar, kArcControlFlag);
    if (::IsWindow(self))
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CArcball::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    HWND self = m_hWnd;
    controlKeyChanged(nChar, 0);
    if (::IsWindow(self))
        CWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CArcball::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    int r = arcBallRadius(cx, cy);
    m_mapping = {static_cast<double>(r), static_cast<double>(-r), cx / 2, cy / 2};
}

void CArcball::OnPaint()
{
    CPaintDC dc(this);
    arcballModule().arcResources.Refresh();
    CRect client;
    GetClientRect(&client);
    // A paint in the middle of a drag draws through a frame of its own.
    WArcballMemDC frame;
    if (frame.Begin(&dc, client)) {
        DrawBall(&frame);
        frame.Blit();
        frame.End();
    }
}

BOOL CArcball::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CArcball::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    m_enabled = bEnable;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CArcball::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (pWnd != nullptr && pWnd->m_hWnd == m_hWnd) {
        arcSetCursor(kArcIdleCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
