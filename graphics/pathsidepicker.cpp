// The side picker of the fit-text dialog.
#include "graphics/pathsidepicker.h"

#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

namespace {

// The pictures of the sides 0 (none) to 4.
constexpr UINT kSideBitmaps[5] = {25365, 25361, 25364, 25363, 25362};

} // namespace

IMPLEMENT_DYNAMIC(WPathSidePicker, CWnd)

BEGIN_MESSAGE_MAP(WPathSidePicker, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

WPathSidePicker::WPathSidePicker()
{
    for (int i = 0; i < 5; ++i)
        if (HBITMAP hBitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(kSideBitmaps[i])))
            m_bitmaps[i].Attach(hBitmap);
}

void WPathSidePicker::SetSide(LONG nSide)
{
    m_nSide = nSide >= SideNone && nSide <= SideRight ? nSide : SideNone;
    if (m_hWnd) {
        Invalidate(FALSE);
        UpdateWindow();
    }
}

LONG WPathSidePicker::SideAt(int dx, int dy)
{
    if (dx + dy < 0)
        return dy > dx ? SideLeft : SideTop;
    return dy > dx ? SideBottom : SideRight;
}

void WPathSidePicker::ClickAt(POINT point)
{
    CRect client;
    GetClientRect(&client);
    SetSide(SideAt(point.x - client.Width() / 2, point.y - client.Height() / 2));
}

void WPathSidePicker::OnPaint()
{
    CPaintDC dc(this);
    const CBitmap& bitmap = m_bitmaps[m_nSide];
    BITMAP info{};
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info))
        return;
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ hOld = ::SelectObject(hMem, bitmap.GetSafeHandle());
    ::BitBlt(dc.GetSafeHdc(), 0, 0, info.bmWidth, info.bmHeight, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}
