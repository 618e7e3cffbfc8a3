#include "bars/toolbar/dragoutline.h"

#include "platform/framework/devicecontext.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace {

// Bound on the paint messages dispatched before a drag: a window that never validates itself
// must not hold the drag up.
constexpr int kMaxPendingPaints = 1000;

} // namespace

void BarDispatchPendingPaints()
{
    MSG msg;
    for (int i = 0; i < kMaxPendingPaints && ::PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE); ++i)
        ::DispatchMessage(&msg);
}

void BarDesktopDC::Begin()
{
    End();
    HWND hDesktop = ::GetDesktopWindow();
    m_locked = ::LockWindowUpdate(hDesktop);
    m_hdc = ::GetDCEx(hDesktop, nullptr, DCX_WINDOW | DCX_CACHE | (m_locked ? DCX_LOCKWINDOWUPDATE : 0));
    ResetOutline();
}

void BarDesktopDC::End()
{
    if (m_hdc != nullptr) {
        ::ReleaseDC(::GetDesktopWindow(), m_hdc);
        m_hdc = nullptr;
    }
    if (m_locked) {
        ::LockWindowUpdate(nullptr);
        m_locked = FALSE;
    }
}

void BarDesktopDC::ResetOutline()
{
    m_lastRect.SetRectEmpty();
    m_lastFrame = CSize(0, 0);
    m_lastHalftone = FALSE;
}

void BarDesktopDC::DrawOutline(const CRect& rect, CSize frame, BOOL halftone)
{
    if (m_hdc == nullptr)
        return;
    CBrush* white = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    CBrush* brush = halftone ? CDC::GetHalftoneBrush() : white;
    CBrush* lastBrush = m_lastHalftone ? CDC::GetHalftoneBrush() : white;
    CDC::FromHandle(m_hdc)->DrawDragRect(&rect, frame, &m_lastRect, m_lastFrame, brush, lastBrush);
    m_lastRect = rect;
    m_lastFrame = frame;
    m_lastHalftone = halftone;
}

void BarClipCursorToWorkArea(RECT* savedClip)
{
    ::GetClipCursor(savedClip);
    RECT work{};
    if (::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0))
        ::ClipCursor(&work);
}

CSize BarFrameOutlineSize()
{
    return CSize(::GetSystemMetrics(SM_CXFRAME) - 1, ::GetSystemMetrics(SM_CYFRAME) - 1);
}

CPoint BarMessageScreenPoint(const MSG& msg)
{
    POINT point{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    ::ClientToScreen(msg.hwnd, &point);
    return CPoint(point);
}

BOOL BarRunDragLoop(HWND hWnd, const BarDragLoopHandlers& handlers)
{
    if (::GetCapture() != nullptr) {
        handlers.cancel();
        return FALSE;
    }
    ::SetCapture(hWnd);
    RECT savedClip{};
    BarClipCursorToWorkArea(&savedClip);
    enum class End { none, dropped, cancelled } end = End::none;
    MSG msg;
    while (end == End::none && ::GetCapture() == hWnd) {
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
                end = End::cancelled;
            else if (handlers.key)
                handlers.key(msg.message, msg.wParam);
            continue;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE:
            handlers.move(BarMessageScreenPoint(msg));
            break;
        case WM_LBUTTONUP:
            ::ClipCursor(&savedClip);
            handlers.finish(BarMessageScreenPoint(msg));
            return TRUE;
        case WM_RBUTTONDOWN:
            end = End::cancelled;
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
            break;
        }
    }
    ::ClipCursor(&savedClip);
    // Cancelled, or the capture was taken away, or the application is quitting.
    if (::IsWindow(hWnd))
        handlers.cancel();
    return FALSE;
}
