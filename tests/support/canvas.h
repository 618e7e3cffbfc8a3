// A memory DC over a fresh bitmap for the GDI tests, with pixel snapshots and a PNG dump of
// failing cases.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class Canvas {
public:
    // A colour (32-bit) or monochrome (1-bit) canvas filled with white.
    Canvas(int width, int height, int bitCount = 32)
        : m_width(width), m_height(height)
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(width, height, 1, static_cast<UINT>(bitCount), nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        PatBlt(m_dc, 0, 0, width, height, WHITENESS);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The raw device bits, as GetBitmapBits reports them.
    std::vector<uint8_t> bits() const
    {
        std::vector<uint8_t> out(static_cast<size_t>(GetBitmapBits(m_bitmap, 0, nullptr)));
        GetBitmapBits(m_bitmap, static_cast<LONG>(out.size()), out.data());
        return out;
    }
    // The pixels of a colour canvas as RGB rows.
    testing_support::RenderedPage rgb() const
    {
        testing_support::RenderedPage page;
        page.width = m_width;
        page.height = m_height;
        const std::vector<uint8_t> raw = bits();
        for (size_t i = 0; i + 3 < raw.size(); i += 4)
            page.rgb.insert(page.rgb.end(), {raw[i + 2], raw[i + 1], raw[i]});
        return page;
    }
    // The pixel at device (x, y), whatever the DC's mapping and clip. Only its row is read:
    // tests read thousands of pixels one by one, and a copy of the whole bitmap for each made
    // them quadratic in the canvas's size (minutes under the address sanitizer, whose fresh
    // large blocks are slow to come by).
    COLORREF pixel(int x, int y) const
    {
        const std::vector<uint8_t> row = rgbRows(y, 1);
        return RGB(row[4 * size_t(x) + 2], row[4 * size_t(x) + 1], row[4 * size_t(x)]);
    }

    // Fills the canvas with one colour.
    void fill(COLORREF colour)
    {
        RECT all{0, 0, m_width, m_height};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }

    // Fills the canvas with a deterministic noise pattern so XOR tests see varied pixels.
    void noise(unsigned seed)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                seed = seed * 214013u + 2531011u;
                SetPixelV(m_dc, x, y, (seed >> 8) & 0xFFFFFF);
            }
    }

    // Counts pixels that are not white.
    int inkCount() const
    {
        const std::vector<uint8_t> all = rgbRows(0, m_height);
        int n = 0;
        for (size_t i = 0; i + 3 < all.size(); i += 4)
            n += all[i] != 0xFF || all[i + 1] != 0xFF || all[i + 2] != 0xFF;
        return n;
    }

    // Saves the canvas under the test output folder, for looking at a failure.
    void dump(const std::string& name) const
    {
        const char* dir = std::getenv("VISTELLE_TEST_TMP");
        std::string base = dir ? dir : "/tmp";
        std::error_code error;
        std::filesystem::create_directories(base, error);
        GdiSavePng(m_dc, (base + "/" + name + ".png").c_str());
    }

private:
    // Rows [first, first + count) as top-down 32-bit blue, green, red, unused; a monochrome
    // canvas's 0 bits come out black and its 1 bits white.
    std::vector<uint8_t> rgbRows(int first, int count) const
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_width;
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<uint8_t> out(size_t(m_width) * 4 * size_t(count));
        GetDIBits(m_dc, m_bitmap, static_cast<UINT>(first), static_cast<UINT>(count), out.data(), &info,
                  DIB_RGB_COLORS);
        return out;
    }

    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};
