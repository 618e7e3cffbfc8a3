// A memory device context over a white 32-bit bitmap, for pixel tests of drawing code.
#pragma once

#include "platform/gdi/gdi.h"

class TestCanvas {
public:
    TestCanvas(int width, int height)
        : m_hdc(CreateCompatibleDC(nullptr)), m_bitmap(CreateBitmap(width, height, 1, 32, nullptr)),
          m_old(SelectObject(m_hdc, m_bitmap))
    {
        PatBlt(m_hdc, 0, 0, width, height, WHITENESS);
    }
    ~TestCanvas()
    {
        SelectObject(m_hdc, m_old);
        DeleteDC(m_hdc);
        DeleteObject(m_bitmap);
    }
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    HDC hdc() const { return m_hdc; }
    // The pixel at bitmap coordinates, whatever the DC's own viewport origin.
    COLORREF pixel(int x, int y) const
    {
        POINT org;
        GetViewportOrgEx(m_hdc, &org);
        return GetPixel(m_hdc, x - org.x, y - org.y);
    }

private:
    HDC m_hdc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};
