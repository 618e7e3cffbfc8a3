// The slide of plain shapes that the drawing benchmarks share: 200 closed outlines in a grid of
// 20 x 10 cells on a 1920 x 1080 page (rectangles, 24-corner ellipses, 10-point stars and
// 16-corner polygons in turn), each with its own fill colour. Points are device pixels, the
// last one repeating the first. Beside them, the peer's drawing of the page with cairo.
#pragma once

#include "platform/gdi/gdi.h"

#include <cairo.h>

#include <cmath>
#include <vector>

struct BenchShape {
    std::vector<POINT> points;
    BYTE r, g, b;
};

constexpr int kBenchPageWidth = 1920, kBenchPageHeight = 1080;
constexpr int kBenchShapes = 200, kBenchShapeColumns = 20, kBenchShapeRows = 10;

// The shape of cell `index`, within the box (x0, y0, w, h).
inline BenchShape BenchMakeShape(int index, int x0, int y0, int w, int h)
{
    BenchShape s;
    const int kind = index % 4;
    s.r = BYTE(40 + index * 7 % 200);
    s.g = BYTE(60 + index * 13 % 180);
    s.b = BYTE(80 + index * 29 % 170);
    const double cx = x0 + w / 2.0, cy = y0 + h / 2.0;
    auto add = [&](double x, double y) { s.points.push_back({LONG(std::lround(x)), LONG(std::lround(y))}); };
    if (kind == 0) {
        add(x0, y0);
        add(x0 + w, y0);
        add(x0 + w, y0 + h);
        add(x0, y0 + h);
    } else {
        const int n = kind == 1 ? 24 : kind == 2 ? 10 : 16;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            const double k = kind == 2 && (i % 2) ? 0.45 : 1.0;
            add(cx + std::cos(a) * w / 2 * k, cy + std::sin(a) * h / 2 * k);
        }
    }
    add(s.points.front().x, s.points.front().y);
    return s;
}

// The first `count` shapes of the grid, each filling eight tenths of its cell.
inline std::vector<BenchShape> BenchMakeShapes(int count)
{
    std::vector<BenchShape> shapes;
    const int cw = kBenchPageWidth / kBenchShapeColumns, ch = kBenchPageHeight / kBenchShapeRows;
    for (int i = 0; i < count; ++i)
        shapes.push_back(BenchMakeShape(i, (i % kBenchShapeColumns) * cw + cw / 10,
                                        (i / kBenchShapeColumns) * ch + ch / 10, cw * 8 / 10, ch * 8 / 10));
    return shapes;
}

// The page drawn by cairo without antialiasing: cleared to white, each shape filled (even-odd)
// and stroked one pixel wide in black.
inline void BenchCairoShapes(cairo_t* cr, const std::vector<BenchShape>& shapes)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const BenchShape& s : shapes) {
        cairo_new_path(cr);
        // Pixel centres, so the one-pixel stroke covers whole pixels.
        cairo_move_to(cr, s.points[0].x + 0.5, s.points[0].y + 0.5);
        for (size_t i = 1; i < s.points.size(); ++i)
            cairo_line_to(cr, s.points[i].x + 0.5, s.points[i].y + 0.5);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, s.r / 255.0, s.g / 255.0, s.b / 255.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
    }
    cairo_surface_flush(cairo_get_target(cr));
}

// A cairo context on a page-sized image, set up for BenchCairoShapes.
struct BenchCairoPage {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kBenchPageWidth, kBenchPageHeight);
    cairo_t* cr = cairo_create(surface);
    BenchCairoPage()
    {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr, 1.0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    ~BenchCairoPage()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    BenchCairoPage(const BenchCairoPage&) = delete;
    BenchCairoPage& operator=(const BenchCairoPage&) = delete;
};
