#include "objects/bitmapobject.h"

IMPLEMENT_DYNAMIC(WBitmapObject, CDrawObject)

WBitmapObject::~WBitmapObject()
{
    AttachMask(nullptr);
    DeleteBitmap();
}

void WBitmapObject::DeleteBitmap()
{
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_size = SIZE{0, 0};
}

int WBitmapObject::CreateCompatible(HDC hdc, int cx, int cy)
{
    DeleteBitmap();
    if (!hdc || cx <= 0 || cy <= 0)
        return 0;
    HBITMAP hBitmap = CreateCompatibleBitmap(hdc, cx, cy);
    if (!hBitmap)
        return 0;
    HDC hMem = CreateCompatibleDC(hdc);
    if (!hMem) {
        DeleteObject(hBitmap);
        return 0;
    }
    HGDIOBJ hOld = SelectObject(hMem, hBitmap);
    PatBlt(hMem, 0, 0, cx, cy, WHITENESS);
    SelectObject(hMem, hOld);
    DeleteDC(hMem);
    m_hBitmap = hBitmap;
    m_size = SIZE{cx, cy};
    return 1;
}

void WBitmapObject::AttachMask(WBitmapObject* pMask)
{
    if (m_pMask && m_pMask != pMask)
        m_pMask->Release();
    m_pMask = pMask;
}
