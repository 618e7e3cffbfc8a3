#!/usr/bin/python3
"""Writes the pictures beside the outline pen dialog's corner and line-cap radio buttons and the
nib drag cursor (resources/fills.rc).

usage: penimages.py <folder>
penjoin0..2.bmp: a thick black line turning a right angle, its outer corner mitered, round or
beveled. pencap0..2.bmp: a thick black line ending butt, round or square, with the path it
follows drawn in white so that the square cap shows how far it reaches past the path's end.
The pictures are designed at 24 x 12 and written at twice that size: the dialog draws them at
half size with SRCAND, so white leaves the dialog's face as it is and every drawn pixel comes
from one design pixel.
pennib.cur: a cross with a ring, the pointer of a nib drag (and of the fountain preview's).
"""
import os
import sys

from bmpimage import bmp, cursor_file

W, H = 24, 12
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
HALF = 2.5  # half the width of the line of the caps
JOIN_HALF = 3.5  # and of the joins, wider to show the corner's shape


def doubled(design):
    rows = []
    for row in design:
        wide = [pixel for pixel in row for _ in range(2)]
        rows += [wide, list(wide)]
    return rows


def picture(inside):
    """A design whose pixel (x, y) is black where inside(x + 0.5, y + 0.5) holds."""
    return [[BLACK if inside(x + 0.5, y + 0.5) else WHITE for x in range(W)] for y in range(H)]


# The joins: the path comes from the left along y = CY and turns down at x = CX.
CX, CY = 13.5, 4.5


def join(kind):
    def inside(x, y):
        along = x <= CX and abs(y - CY) <= JOIN_HALF
        down = y >= CY and abs(x - CX) <= JOIN_HALF
        if along or down:
            return True
        # The outer corner lies up and to the right of the turn.
        dx, dy = x - CX, CY - y
        if dx < 0 or dy < 0:
            return False
        if kind == 0:
            return dx <= JOIN_HALF and dy <= JOIN_HALF
        if kind == 1:
            return dx * dx + dy * dy <= JOIN_HALF * JOIN_HALF
        return dx + dy <= JOIN_HALF
    return picture(inside)


# The caps: the path runs along y = MY from the left edge and ends at x = END.
END, MY = 15.0, 5.5


def cap(kind):
    def inside(x, y):
        if abs(y - MY) > HALF:
            return False
        if x <= END:
            return not (abs(y - MY) < 0.5 and x > 1)
        if kind == 1:
            return (x - END) ** 2 + (y - MY) ** 2 <= HALF * HALF
        return kind == 2 and x - END <= HALF
    return picture(inside)


def nib_cursor(x, y):
    """A black cross over white, with a ring round its middle; the hot spot is the middle."""
    c = 15
    d2 = (x - c) ** 2 + (y - c) ** 2
    on_cross = (x == c and abs(y - c) <= 12) or (y == c and abs(x - c) <= 12)
    on_ring = 16 <= d2 <= 30
    if on_cross or on_ring:
        return BLACK
    near_cross = (abs(x - c) <= 1 and abs(y - c) <= 13) or (abs(y - c) <= 1 and abs(x - c) <= 13)
    if near_cross or 9 <= d2 <= 42:
        return WHITE
    return None


if __name__ == '__main__':
    for i in range(3):
        with open(os.path.join(sys.argv[1], 'penjoin%d.bmp' % i), 'wb') as out:
            out.write(bmp(doubled(join(i))))
        with open(os.path.join(sys.argv[1], 'pencap%d.bmp' % i), 'wb') as out:
            out.write(bmp(doubled(cap(i))))
    with open(os.path.join(sys.argv[1], 'pennib.cur'), 'wb') as out:
        out.write(cursor_file(nib_cursor, (15, 15)))
