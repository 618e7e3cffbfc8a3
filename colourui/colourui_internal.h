// Drawing helpers the colour user interface's modules share.
#pragma once

#include <algorithm>
#include <cstdlib>

// Walks the pixels of a line from (x, y) over (dx, dy) with Bresenham's algorithm; visit gets
// each pixel, the steps walked and the line's length along its major axis.
template <typename Visit>
void ClrUiWalkLine(int x, int y, int dx, int dy, Visit visit)
{
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const int length = std::max(ax, ay);
    int error = ax - ay;
    for (int walked = 0;; ++walked) {
        visit(x, y, walked, length);
        if (walked == length)
            break;
        const int twice = 2 * error;
        if (twice > -ay) {
            error -= ay;
            x += sx;
        }
        if (twice < ax) {
            error += ax;
            y += sy;
        }
    }
}
