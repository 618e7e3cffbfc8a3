// The display pipeline the drawing benchmarks draw into: a 1920 x 1080 memory device context of
// 32-bit pixels, kBenchWorldUnit world units a pixel, y up.
#pragma once

#include "bench/benchshapes.h"
#include "gdiutils/gdiutils.h"
#include "udx/udx.h"

constexpr LONG kBenchWorldUnit = 2540;

class BenchPipelineCanvas {
public:
    BenchPipelineCanvas()
    {
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateBitmap(kBenchPageWidth, kBenchPageHeight, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        m_sdc = SdcAttachDC(m_dc);
        SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
        SdcSetWindowOrg(m_sdc, 0, 0, nullptr);
        SdcSetWindowExt(m_sdc, kBenchPageWidth * kBenchWorldUnit, kBenchPageHeight * kBenchWorldUnit, nullptr);
        SdcSetViewportOrg(m_sdc, 0, kBenchPageHeight, nullptr);
        SdcSetViewportExt(m_sdc, kBenchPageWidth, -kBenchPageHeight, nullptr);
        GduInitDrawContext(&m_context, m_sdc, nullptr);
        m_head = UdxOpen(UdxDeviceDisplay, &m_context);
    }
    ~BenchPipelineCanvas()
    {
        UdxClose(m_head);
        SdcDetachDC(m_sdc);
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    BenchPipelineCanvas(const BenchPipelineCanvas&) = delete;
    BenchPipelineCanvas& operator=(const BenchPipelineCanvas&) = delete;

    void clear() { PatBlt(m_dc, 0, 0, kBenchPageWidth, kBenchPageHeight, WHITENESS); }
    WUdxHead* head() const { return m_head; }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    ScaledDC* m_sdc;
    GduDrawContext m_context = {};
    WUdxHead* m_head;
};
