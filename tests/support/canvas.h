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
        : m_width(width), m_height(height), m_bitCount(bitCount)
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
    // The pixel at device (x, y), whatever the DC's mapping and clip.
    COLORREF pixel(int x, int y) const
    {
        std::vector<uint8_t> raw = bits();
        size_t stride = raw.size() / size_t(m_height);
        const uint8_t* p = raw.data() + stride * size_t(y);
        if (m_bitCount == 1)
            return (p[x / 8] & (0x80 >> (x % 8))) ? RGB(255, 255, 255) : RGB(0, 0, 0);
        return RGB(p[4 * x + 2], p[4 * x + 1], p[4 * x]);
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
        int n = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                n += pixel(x, y) != RGB(255, 255, 255);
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
    int m_width;
    int m_height;
    int m_bitCount;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};
