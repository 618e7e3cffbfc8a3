#include "dialogs/wizardbitmap.h"

#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/wnd.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/resload.h"

void WizardPaintBitmap(CWnd* pPage, UINT nBitmap)
{
    CPaintDC dc(pPage);
    HDC hMem = ::CreateCompatibleDC(dc.m_hDC);
    HBITMAP hBitmap = ::LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(nBitmap));
    if (hMem && hBitmap) {
        DcSelect select(hMem, hBitmap);
        RECT rc = {0, 0, 0, 0};
        UiGetDlgItemRect(pPage->m_hWnd, kWizardBitmapPlaceholder, &rc);
        ::BitBlt(dc.m_hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hMem, 0, 0, SRCCOPY);
    }
    if (hBitmap)
        ::DeleteObject(hBitmap);
    if (hMem)
        ::DeleteDC(hMem);
}
