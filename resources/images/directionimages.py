#!/usr/bin/python3
"""Writes the direction pictures of the direction buttons, the direction picker and the direction
menu (resources/directions.rc) into the folder given.

usage: directionimages.py <folder>
Picture n (0 to 20) shows where an effect comes from: 0 right, 1 bottom, 2 left, 3 top, 4 top
left, 5 bottom left, 6 top right, 7 bottom right (an arrow from that side to the centre);
8 and 11 out of and into the centre, 9 and 10 out of and into the middle across, 12 and 13
clockwise and anticlockwise, 14 to 17 small patterns, 18 and 19 the centre (a dot, a ring) and 20
none (a cross). For each picture: f<n>.bmp (16 by 16, menu and picker) and the button's four
looks bu<n>, bd<n>, bf<n>, bx<n> (20 by 20: raised, pressed, focused, greyed); mixed<u|d|f>.bmp
the buttons' look for disagreeing values. The files are the same on every run.
"""
import sys

from bmpimage import bmp

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)

# Where the arrow of pictures 0 to 7 starts (unit steps from the centre).
SOURCES = {0: (1, 0), 1: (0, 1), 2: (-1, 0), 3: (0, -1), 4: (-1, -1), 5: (-1, 1), 6: (1, -1), 7: (1, 1)}


def blank(size, colour):
    return [[colour] * size for _ in range(size)]


def put(rows, x, y, colour):
    if 0 <= y < len(rows) and 0 <= x < len(rows[0]):
        rows[y][x] = colour


def line(rows, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        put(rows, x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps, colour)


def arrow(rows, c, sx, sy, r, colour):
    """An arrow from (c + sx*r, c + sy*r) to the centre, with a head at the centre."""
    line(rows, c + sx * r, c + sy * r, c, c, colour)
    line(rows, c + sx * r + sy, c + sy * r - sx, c + sy, c - sx, colour)
    # The head: two short strokes back from the tip.
    hx, hy = sx * 3, sy * 3
    line(rows, c, c, c + hx - sy * 3 + (sx if sy else 0), c + hy + sx * 3 + (sy if sx else 0), colour)
    line(rows, c, c, c + hx + sy * 3 + (sx if sy else 0), c + hy - sx * 3 + (sy if sx else 0), colour)


def glyph(n, size, colour, background):
    rows = blank(size, background)
    c = size // 2
    r = size // 2 - 2
    if n in SOURCES:
        sx, sy = SOURCES[n]
        arrow(rows, c, sx, sy, r, colour)
    elif n in (8, 11):
        # Four short arrows pointing out of (8) or into (11) the centre.
        for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            line(rows, c + sx * 2, c + sy * 2, c + sx * r, c + sy * r, colour)
            tip = r if n == 8 else 2
            put(rows, c + sx * tip + sy, c + sy * tip + sx, colour)
            put(rows, c + sx * tip - sy, c + sy * tip - sx, colour)
    elif n in (9, 10):
        for sx in (1, -1):
            line(rows, c + sx * 2, c, c + sx * r, c, colour)
            tip = r if n == 9 else 2
            line(rows, c + sx * tip, c - 2, c + sx * tip, c + 2, colour)
    elif n in (12, 13):
        for i in range(-r, r + 1):
            put(rows, c + i, c - r, colour)
            put(rows, c + r, c + i, colour)
            put(rows, c - i, c + r, colour)
        tipx = c - r
        line(rows, tipx, c + r, tipx, c - 1 if n == 12 else c + r, colour)
        put(rows, tipx - 1, c - 2 if n == 12 else c + r - 1, colour)
        put(rows, tipx + 1, c - 2 if n == 12 else c + r - 1, colour)
    elif 14 <= n <= 17:
        step = n - 12
        for y in range(c - r, c + r + 1, step):
            for x in range(c - r, c + r + 1, step):
                put(rows, x, y, colour)
    elif n in (18, 19):
        for y in range(size):
            for x in range(size):
                d = (x - c) ** 2 + (y - c) ** 2
                if (n == 18 and d <= 9) or (n == 19 and 9 <= d <= 20):
                    rows[y][x] = colour
    else:
        line(rows, c - r, c - r, c + r, c + r, colour)
        line(rows, c - r, c + r, c + r, c - r, colour)
    return rows


def bevel(rows, pressed):
    size = len(rows)
    light, dark = (SHADOW, WHITE) if pressed else (WHITE, DARK)
    for i in range(size):
        rows[0][i] = light
        rows[i][0] = light
        rows[size - 1][i] = dark
        rows[i][size - 1] = dark
    return rows


def button(n, look):
    size = 20
    colour = SHADOW if look == 'x' else BLACK
    inner = glyph(n, size - 4, colour, FACE) if n is not None else mixed(size - 4)
    rows = blank(size, FACE)
    shift = 1 if look == 'd' else 0
    for y in range(size - 4):
        for x in range(size - 4):
            rows[y + 2 + shift][x + 2 + shift] = inner[y][x]
    bevel(rows, look == 'd')
    if look == 'f':
        for i in range(2, size - 2, 2):
            for p in ((i, 2), (i, size - 3), (2, i), (size - 3, i)):
                rows[p[1]][p[0]] = BLACK
    return rows


def mixed(size):
    """A grey checker: the selection disagrees."""
    return [[SHADOW if (x + y) % 2 else FACE for x in range(size)] for y in range(size)]


def main():
    folder = sys.argv[1]
    for n in range(21):
        with open('%s/f%d.bmp' % (folder, n), 'wb') as f:
            f.write(bmp(glyph(n, 16, BLACK, WHITE)))
        for look in 'udfx':
            with open('%s/b%s%d.bmp' % (folder, look, n), 'wb') as f:
                f.write(bmp(button(n, look)))
    for look in 'udf':
        with open('%s/mixed%s.bmp' % (folder, look), 'wb') as f:
            f.write(bmp(button(None, look)))


if __name__ == '__main__':
    main()
