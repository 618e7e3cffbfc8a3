#include "bars/statusbar/outlinetracker.h"

#include "platform/framework/devicecontext.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace {

constexpr int kThickFrame = 3;

} // namespace

WOutlineTracker::~WOutlineTracker()
{
    if (m_screenDC != nullptr)
        ::ReleaseDC(nullptr, m_screenDC);
}

void WOutlineTracker::DrawOutline(int style)
{
    if (!m_active || m_screenDC == nullptr || style == kNone)
        return;
    if (style == kThick) {
        // The halftone frame combined by exclusive-or: drawing it twice restores the screen.
        CDC::FromHandle(m_screenDC)->DrawDragRect(&m_currentRect, CSize(kThickFrame, kThickFrame), nullptr,
                                                  CSize(0, 0), CDC::GetHalftoneBrush(), nullptr);
        return;
    }
    ::Rectangle(m_screenDC, m_currentRect.left, m_currentRect.top, m_currentRect.right, m_currentRect.bottom);
}

void WOutlineTracker::SetBaseRect(int left, int top, int right, int bottom)
{
    DrawOutline(m_drawnStyle);
    m_baseRect.SetRect(left, top, right, bottom);
    DrawOutline(m_drawnStyle);
}

void WOutlineTracker::Place(int x, int y, int style)
{
    if (style == kDefault)
        style = m_defaultStyle;
    DrawOutline(m_drawnStyle);
    m_currentRect = m_baseRect;
    m_currentRect.OffsetRect(x - m_anchor.x, y - m_anchor.y);
    DrawOutline(style);
    m_drawnStyle = style;
}

void WOutlineTracker::Begin(int x, int y, int style)
{
    if (m_active)
        return;
    m_active = 1;
    m_screenDC = ::GetDC(nullptr);
    ::SetROP2(m_screenDC, R2_NOT);
    ::SelectObject(m_screenDC, ::GetStockObject(NULL_BRUSH));
    Place(x, y, style);
}

void WOutlineTracker::Move(int x, int y, int style)
{
    if (m_active)
        Place(x, y, style);
}

void WOutlineTracker::End(int, int)
{
    if (!m_active)
        return;
    DrawOutline(m_drawnStyle);
    m_drawnStyle = kNone;
    ::ReleaseDC(nullptr, m_screenDC);
    m_screenDC = nullptr;
    m_active = 0;
}
