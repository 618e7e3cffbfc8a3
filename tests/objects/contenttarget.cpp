#include "tests/objects/contenttarget.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "objects/bitmapobject.h"
#include "platform/framework/gdiobjects.h"
#include "platform/window/window.h"

ColorValue Colour(BYTE red, BYTE green, BYTE blue)
{
    // Components in the order blue, green, red.
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {blue, green, red, 0}};
}

CMiniDrawObject* NewFlatShape(int nShape, const WorldRect& rect, const ColorValue& colour)
{
    CMiniDrawObject* pObject = new CMiniDrawObject(nShape, rect);
    pObject->SetFill(WFillHandle::WFillHandleFromColor(&colour));
    pObject->SetOutline(new WOutlineHandle(FALSE));
    return pObject;
}

COLORREF PixelOf(WBitmapObject& bitmap, int x, int y)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hdc, bitmap.GetBitmap()->GetSafeHandle());
    COLORREF c = GetPixel(hdc, x, y);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return c;
}

void ShapeTarget::SetUp()
{
    // Shapes draw through the output pipeline.
    ASSERT_TRUE(m_output.IsStarted());
    ASSERT_TRUE(m_context.CreateCompatible(nullptr));
    HDC hScreen = GetDC(nullptr);
    m_hTarget = CreateCompatibleBitmap(hScreen, 300, 300);
    ReleaseDC(nullptr, hScreen);
    m_hOld = SelectObject(m_context.GetDC(), m_hTarget);
    Clear();
    m_context.SetMapMode(MM_ANISOTROPIC);
    m_context.SetWindowExt(300, 300);
    m_context.SetViewportExt(300, -300);
    m_context.SetViewportOrg(0, 300);
    m_pEnv = new CDrawEnv(&m_context);
    m_pEnv->m_pRect = &m_rect;
}

void ShapeTarget::TearDown()
{
    delete m_pEnv;
    SelectObject(m_context.GetDC(), m_hOld);
    DeleteObject(m_hTarget);
}

void ShapeTarget::Clear()
{
    RECT all = {0, 0, 300, 300};
    HBRUSH hGreen = CreateSolidBrush(kGreen);
    FillRect(m_context.GetDC(), &all, hGreen);
    DeleteObject(hGreen);
}
