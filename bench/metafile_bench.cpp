// Recording a slide of 200 objects (the shared grid of shapes, 20 of them replaced by texts,
// and one bitmap) into Windows and enhanced metafile DCs, and playing the recordings into a
// 1920 x 1080 memory device context. Goal: each under 10 ms in a release build.
#include "bench/benchshapes.h"
#include "platform/gdi/font.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/text.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = kBenchPageWidth, kHeight = kBenchPageHeight;

// The slide drawn with the calls the display sink makes: a brush and a pen per shape, a font
// for the texts, a DIB stretched onto the page.
class Slide {
public:
    Slide() : m_shapes(BenchMakeShapes(kBenchShapes))
    {
        LOGFONT lf{};
        lf.lfHeight = -24;
        std::strcpy(lf.lfFaceName, "Arial");
        m_font = CreateFontIndirect(&lf);
        m_pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
        m_info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 200, 150, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        m_pixels.resize(200 * 150);
        for (size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = uint32_t((i % 200) | (i / 200) << 8 | 128 << 16);
    }
    ~Slide()
    {
        DeleteObject(m_font);
        DeleteObject(m_pen);
    }

    void draw(HDC dc) const
    {
        HGDIOBJ oldPen = SelectObject(dc, m_pen);
        HGDIOBJ oldFont = SelectObject(dc, m_font);
        HGDIOBJ oldBrush = GetCurrentObject(dc, OBJ_BRUSH);
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < kBenchShapes - 1; ++i) {
            const BenchShape& s = m_shapes[size_t(i)];
            if (i % 10 == 5 && i / 10 < 20) {
                std::string text = "Text " + std::to_string(i / 10);
                TextOut(dc, s.points[0].x, s.points[0].y, text.c_str(), int(text.size()));
                continue;
            }
            HBRUSH brush = CreateSolidBrush(RGB(s.r, s.g, s.b));
            SelectObject(dc, brush);
            Polygon(dc, s.points.data(), int(s.points.size()));
            SelectObject(dc, oldBrush);
            DeleteObject(brush);
        }
        StretchDIBits(dc, 860, 470, 200, 150, 0, 0, 200, 150, m_pixels.data(), &m_info, DIB_RGB_COLORS, SRCCOPY);
        SelectObject(dc, oldFont);
        SelectObject(dc, oldPen);
    }

private:
    std::vector<BenchShape> m_shapes;
    HFONT m_font;
    HPEN m_pen;
    BITMAPINFO m_info{};
    std::vector<uint32_t> m_pixels;
};

struct Page {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~Page()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

RECT pageFrame()
{
    HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    RECT frame{0, 0, MulDiv(kWidth - 1, GetDeviceCaps(screen, HORZSIZE) * 100, GetDeviceCaps(screen, HORZRES)),
               MulDiv(kHeight - 1, GetDeviceCaps(screen, VERTSIZE) * 100, GetDeviceCaps(screen, VERTRES))};
    DeleteDC(screen);
    return frame;
}

HMETAFILE recordWmf(const Slide& slide)
{
    HDC dc = CreateMetaFile(nullptr);
    slide.draw(dc);
    return CloseMetaFile(dc);
}

HENHMETAFILE recordEmf(const Slide& slide)
{
    RECT frame = pageFrame();
    HDC dc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    slide.draw(dc);
    return CloseEnhMetaFile(dc);
}

void BM_RecordSlideWmf(benchmark::State& state)
{
    Slide slide;
    for (auto _ : state)
        DeleteMetaFile(recordWmf(slide));
}
BENCHMARK(BM_RecordSlideWmf)->Unit(benchmark::kMillisecond);

void BM_RecordSlideEmf(benchmark::State& state)
{
    Slide slide;
    for (auto _ : state)
        DeleteEnhMetaFile(recordEmf(slide));
}
BENCHMARK(BM_RecordSlideEmf)->Unit(benchmark::kMillisecond);

void BM_PlaySlideWmf(benchmark::State& state)
{
    Slide slide;
    Page page;
    HMETAFILE mf = recordWmf(slide);
    for (auto _ : state) {
        PatBlt(page.dc, 0, 0, kWidth, kHeight, WHITENESS);
        PlayMetaFile(page.dc, mf);
    }
    DeleteMetaFile(mf);
}
BENCHMARK(BM_PlaySlideWmf)->Unit(benchmark::kMillisecond);

void BM_PlaySlideEmf(benchmark::State& state)
{
    Slide slide;
    Page page;
    HENHMETAFILE emf = recordEmf(slide);
    RECT rect{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        PatBlt(page.dc, 0, 0, kWidth, kHeight, WHITENESS);
        PlayEnhMetaFile(page.dc, emf, &rect);
    }
    DeleteEnhMetaFile(emf);
}
BENCHMARK(BM_PlaySlideEmf)->Unit(benchmark::kMillisecond);

// The same slide drawn straight onto the page, for comparison with playing it.
void BM_DrawSlideDirectly(benchmark::State& state)
{
    Slide slide;
    Page page;
    for (auto _ : state) {
        PatBlt(page.dc, 0, 0, kWidth, kHeight, WHITENESS);
        slide.draw(page.dc);
    }
}
BENCHMARK(BM_DrawSlideDirectly)->Unit(benchmark::kMillisecond);

} // namespace
