// A display pipeline over a white memory canvas for the player tests, and the box of the
// pixels of one colour on a canvas.
#pragma once

#include "gdiutils/gdiutils.h"
#include "tests/support/canvas.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace player_canvas {

constexpr int kSize = 120;     // pixels a side
constexpr LONG kUnit = 2540;   // world units a pixel

// The pixels of one colour on a canvas: their bounding box and their number.
struct Ink {
    RECT box{kSize, kSize, -1, -1};
    int count = 0;
    bool empty() const { return count == 0; }
};

inline Ink inkOf(const Canvas& canvas, COLORREF colour)
{
    Ink ink;
    std::vector<uint8_t> raw = canvas.bits();
    size_t stride = raw.size() / size_t(kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* p = raw.data() + stride * size_t(y) + 4 * size_t(x);
            if (RGB(p[2], p[1], p[0]) != colour)
                continue;
            ++ink.count;
            ink.box.left = std::min<LONG>(ink.box.left, x);
            ink.box.top = std::min<LONG>(ink.box.top, y);
            ink.box.right = std::max<LONG>(ink.box.right, x);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y);
        }
    return ink;
}

inline std::string boxText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A display pipeline over a white canvas of kSize pixels, kUnit world units a pixel.
class PlayerCanvasFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_sdc = SdcAttachDC(m_canvas.dc());
        ASSERT_NE(m_sdc, nullptr);
        SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
        SdcSetWindowOrg(m_sdc, 0, 0, nullptr);
        SdcSetWindowExt(m_sdc, kSize * kUnit, kSize * kUnit, nullptr);
        SdcSetViewportOrg(m_sdc, 0, kSize, nullptr);
        SdcSetViewportExt(m_sdc, kSize, -kSize, nullptr);
        ASSERT_EQ(GduInitDrawContext(&m_context, m_sdc, nullptr), 1);
        m_head = UdxOpen(UdxDeviceDisplay, &m_context);
        ASSERT_NE(m_head, nullptr);
    }
    void TearDown() override
    {
        UdxClose(m_head);
        SdcDetachDC(m_sdc);
    }

    static WorldRect destination() { return WorldRect{0, kSize * kUnit, kSize * kUnit, 0}; }

    UdxTestLibrary m_library;
    Canvas m_canvas{kSize, kSize};
    ScaledDC* m_sdc = nullptr;
    GduDrawContext m_context = {};
    WUdxHead* m_head = nullptr;
};

} // namespace player_canvas
