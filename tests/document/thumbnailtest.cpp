#include "tests/document/thumbnailtest.h"

#include "document/pageformat.h"
#include "objects/bitmapobject.h"
#include "platform/framework/gdiobjects.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

CPageFrame* NewPageWithFormat(SIZE size)
{
    CPageFrame* pPage = new CPageFrame;
    CPageFormat* pFormat = new CPageFormat(0, 0, 0, size.cx, size.cy);
    pPage->SetPageFormat(pFormat);
    pFormat->Release();
    return pPage;
}

void GiveSolidThumbnail(CFrame* pFrame, COLORREF colour)
{
    WBitmapObject* pBitmap = new WBitmapObject;
    HDC hScreen = GetDC(nullptr);
    ASSERT_TRUE(pBitmap->CreateBitmap(10, 10, static_cast<UINT>(GetDeviceCaps(hScreen, PLANES)),
                                      static_cast<UINT>(GetDeviceCaps(hScreen, BITSPIXEL))));
    HDC hdc = CreateCompatibleDC(hScreen);
    ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = SelectObject(hdc, pBitmap->GetBitmap()->GetSafeHandle());
    HBRUSH hBrush = CreateSolidBrush(colour);
    RECT all = {0, 0, 10, 10};
    FillRect(hdc, &all, hBrush);
    DeleteObject(hBrush);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    pFrame->SetThumbnail(pBitmap);
}

COLORREF ThumbnailPixel(const CFrame* pFrame, int x, int y)
{
    WBitmapObject* pBitmap = pFrame->GetThumbnail();
    if (!pBitmap || !pBitmap->GetBitmap())
        return CLR_INVALID;
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, pBitmap->GetBitmap()->GetSafeHandle());
    COLORREF colour = GetPixel(hdc, x, y);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return colour;
}
