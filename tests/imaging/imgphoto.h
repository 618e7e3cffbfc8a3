// A photograph-like RGB image made in code (smooth shading, fine grain and a few hard-edged
// discs), and the mean distance of its pixels to their nearest entries of a colour table:
// shared by the reduction tests and the imaging benchmarks.
#pragma once

#include "imaging/imgimage.h"

#include <cmath>
#include <cstdint>

// Fills an RGB image; the same pixels every run for the same size.
inline void ImgTestPaintPhoto(ImgImage* image)
{
    uint32_t seed = 20261215u;
    const double w = image->width, h = image->height;
    for (LONG y = 0; y < image->height; ++y) {
        BYTE* p = ImgPixelAddress(image, 0, y);
        for (LONG x = 0; x < image->width; ++x, p += 3) {
            double u = x / w, v = y / h;
            double shade[3] = {120 + 90 * std::sin(6.1 * u + 2.3 * v), 110 + 80 * std::cos(4.7 * v - 1.9 * u),
                               100 + 70 * std::sin(3.3 * (u + v) + 1.0)};
            // Three discs of flat colour with hard edges.
            const double discs[3][5] = {{0.3, 0.3, 0.12, 230, 40}, {0.7, 0.6, 0.15, 30, 200}, {0.45, 0.8, 0.1, 250, 250}};
            for (const auto& d : discs)
                if ((u - d[0]) * (u - d[0]) + (v - d[1]) * (v - d[1]) < d[2] * d[2]) {
                    shade[0] = d[3];
                    shade[1] = d[4];
                    shade[2] = (d[3] + d[4]) / 3;
                }
            for (int c = 0; c < 3; ++c) {
                seed = seed * 214013u + 2531011u;
                double grain = static_cast<double>((seed >> 16) & 15) - 7.5;
                double value = shade[c] + grain;
                p[2 - c] = static_cast<BYTE>(value < 0 ? 0 : value > 255 ? 255 : value); // red first
            }
        }
    }
}

// Mean Euclidean distance from the pixels of an RGB image to their nearest table entries
// (entries blue, green, red), over every step-th pixel of every step-th row.
inline double ImgTestMeanError(const ImgImage* image, const BYTE* entries, LONG count, LONG step = 1)
{
    double sum = 0;
    double pixels = 0;
    for (LONG y = 0; y < image->height; y += step) {
        const BYTE* p = ImgPixelAddress(image, 0, y);
        for (LONG x = 0; x < image->width; x += step, p += 3 * step, ++pixels) {
            LONG best = INT32_MAX;
            for (LONG i = 0; i < count; ++i) {
                const BYTE* e = entries + 3 * i;
                LONG d = (p[0] - e[0]) * (p[0] - e[0]) + (p[1] - e[1]) * (p[1] - e[1]) + (p[2] - e[2]) * (p[2] - e[2]);
                best = d < best ? d : best;
            }
            sum += std::sqrt(static_cast<double>(best));
        }
    }
    return sum / pixels;
}
