// Value types and GDI objects of the framework: rectangle arithmetic, GDI objects owned by their
// objects, drawing through CDC into a memory bitmap, and the wait cursor.
#include "apptest.h"

#include "platform/framework/devicecontext.h"
#include "platform/framework/geometry.h"

TEST(GeometryTest, RectangleArithmetic)
{
    struct Case {
        CRect a, b, intersection, unionRect;
        BOOL intersects;
    };
    const Case cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 20, 20), CRect(5, 5, 10, 10), CRect(0, 0, 20, 20), TRUE},
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), CRect(0, 0, 0, 0), CRect(0, 0, 20, 10), FALSE},
        {CRect(0, 0, 0, 0), CRect(2, 3, 4, 5), CRect(0, 0, 0, 0), CRect(2, 3, 4, 5), FALSE},
        {CRect(-5, -5, 5, 5), CRect(-1, -2, 1, 2), CRect(-1, -2, 1, 2), CRect(-5, -5, 5, 5), TRUE},
    };
    for (const Case& c : cases) {
        CRect i, u;
        EXPECT_EQ(i.IntersectRect(&c.a, &c.b), c.intersects);
        EXPECT_EQ(i, c.intersection);
        u.UnionRect(&c.a, &c.b);
        EXPECT_EQ(u, c.unionRect);
        EXPECT_EQ(c.a & c.b, c.intersection);
    }
    CRect r(10, 20, 0, 5);
    EXPECT_TRUE(r.IsRectEmpty());
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    EXPECT_TRUE(r.PtInRect(CPoint(0, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    r.InflateRect(1, 2);
    EXPECT_EQ(r.Size(), CSize(12, 19));
    EXPECT_EQ(r.CenterPoint(), CPoint(5, 12));
    EXPECT_EQ(CPoint(7, 9) - CPoint(2, 4), CSize(5, 5));
}

TEST(DeviceContextTest, DrawingIntoAMemoryBitmap)
{
    CDC screen;
    ASSERT_TRUE(screen.Attach(::GetDC(nullptr)));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
    ::ReleaseDC(nullptr, screen.Detach());
    CBitmap* pOldBitmap = dc.SelectObject(&bitmap);

    dc.FillSolidRect(0, 0, 20, 10, RGB(255, 255, 255));
    dc.Draw3dRect(CRect(2, 2, 8, 8), RGB(0, 0, 255), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(7, 7), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 4), RGB(255, 255, 255));
    // The background colour is left as it was.
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));

    CPen pen(PS_SOLID, 1, RGB(0, 128, 0));
    CBrush brush(RGB(128, 0, 128));
    CPen* pOldPen = dc.SelectObject(&pen);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    dc.Rectangle(10, 0, 20, 10);
    EXPECT_EQ(dc.GetPixel(10, 0), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(15, 5), RGB(128, 0, 128));
    // The previous objects come back as temporary objects of the stock handles.
    EXPECT_EQ(dc.SelectObject(pOldPen), &pen);
    EXPECT_EQ(dc.SelectObject(pOldBrush), &brush);
    dc.SelectObject(pOldBitmap);
    CWnd::DeleteTempMap();

    BITMAP bm{};
    ASSERT_TRUE(bitmap.GetBitmap(&bm));
    EXPECT_EQ(bm.bmWidth, 20);
    HGDIOBJ hBitmap = bitmap.GetSafeHandle();
    EXPECT_TRUE(bitmap.DeleteObject());
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    EXPECT_EQ(::GetObjectType(hBitmap), 0u);
}

TEST_F(AppTest, WaitCursorNestsAndRestores)
{
    HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    HCURSOR hWait = ::LoadCursor(nullptr, IDC_WAIT);
    ::SetCursor(hArrow);
    {
        CWaitCursor outer;
        EXPECT_EQ(::GetCursor(), hWait);
        {
            CWaitCursor inner;
            ::SetCursor(hArrow);
            inner.Restore();
            EXPECT_EQ(::GetCursor(), hWait);
        }
        EXPECT_EQ(::GetCursor(), hWait);
    }
    EXPECT_EQ(::GetCursor(), hArrow);
}
