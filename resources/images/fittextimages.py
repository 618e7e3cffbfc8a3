#!/usr/bin/python3
"""Writes the pictures of the fit-text dialog (resources/graphicpages.rc).

usage: fittextimages.py <folder>
The orientation, placement and start pictures of the dialog's picture combos show a grey path
with dark blocks standing for the characters; the side pictures show a rectangle with the side
the text follows drawn thick.
"""
import math
import os
import sys

from bmpimage import bmp

WHITE = (255, 255, 255)
GREY = (128, 128, 128)
DARK = (0, 0, 128)
BLACK = (0, 0, 0)


def canvas(w, h):
    return [[WHITE] * w for _ in range(h)]


def inside(poly, x, y):
    hit = False
    for (x1, y1), (x2, y2) in zip(poly, poly[1:] + poly[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def polygon(rows, poly, colour):
    for y in range(len(rows)):
        for x in range(len(rows[0])):
            if inside(poly, x + 0.5, y + 0.5):
                rows[y][x] = colour


def line(rows, a, b, colour, width=1):
    steps = int(max(abs(b[0] - a[0]), abs(b[1] - a[1])) * 2) + 1
    for i in range(steps + 1):
        t = i / steps
        x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        for dx in range(width):
            for dy in range(width):
                px, py = int(x) + dx - width // 2, int(y) + dy - width // 2
                if 0 <= py < len(rows) and 0 <= px < len(rows[0]):
                    rows[py][px] = colour


# The path of the combo pictures: a rising line across a 48 x 24 picture.
W, H = 48, 24
START, END = (4, 19), (44, 7)
ANGLE = math.atan2(END[1] - START[1], END[0] - START[0])


def along(t):
    return START[0] + (END[0] - START[0]) * t, START[1] + (END[1] - START[1]) * t


def block(cx, cy, ux, uy, vx, vy):
    """A character block 4 wide along u and 7 high along v from its base centre."""
    return [(cx - 2 * ux, cy - 2 * uy), (cx + 2 * ux, cy + 2 * uy),
            (cx + 2 * ux + 7 * vx, cy + 2 * uy + 7 * vy), (cx - 2 * ux + 7 * vx, cy - 2 * uy + 7 * vy)]


def orientation(kind):
    rows = canvas(W, H)
    line(rows, START, END, GREY)
    ux, uy = math.cos(ANGLE), math.sin(ANGLE)
    for t in (0.2, 0.45, 0.7):
        cx, cy = along(t)
        if kind == 'rotate':
            poly = block(cx, cy, ux, uy, uy, -ux)
        elif kind == 'upright':
            poly = block(cx, cy, 1, 0, 0, -1)
        elif kind == 'skew-vertical':
            poly = block(cx, cy, ux, uy, 0, -1)
        else:  # skew-horizontal
            poly = block(cx, cy, 1, 0, uy, -ux)
        polygon(rows, poly, DARK)
    return rows


def vertical(kind):
    rows = canvas(W, H)
    y = 12
    shift = {'descent': -3, 'ascent': 8, 'centre': 4, 'baseline': 0}[kind]
    for x0 in (8, 18, 28):
        polygon(rows, [(x0, y - 8 + shift), (x0 + 6, y - 8 + shift), (x0 + 6, y + shift), (x0, y + shift)], DARK)
    line(rows, (2, y), (45, y), GREY)
    return rows


def horizontal(kind):
    rows = canvas(W, H)
    line(rows, (2, 16), (45, 16), GREY)
    x0 = {'start': 3, 'centre': 15, 'end': 27}[kind]
    for i in range(3):
        polygon(rows, [(x0 + 6 * i, 8), (x0 + 6 * i + 4, 8), (x0 + 6 * i + 4, 16), (x0 + 6 * i, 16)], DARK)
    return rows


def side(which):
    rows = canvas(40, 32)
    corners = {'top': ((6, 6), (34, 6)), 'bottom': ((6, 26), (34, 26)),
               'left': ((6, 6), (6, 26)), 'right': ((34, 6), (34, 26))}
    line(rows, (6, 6), (34, 6), GREY)
    line(rows, (34, 6), (34, 26), GREY)
    line(rows, (34, 26), (6, 26), GREY)
    line(rows, (6, 26), (6, 6), GREY)
    if which in corners:
        a, b = corners[which]
        line(rows, a, b, BLACK, 3)
    return rows


PICTURES = {
    'fitrotate.bmp': lambda: orientation('rotate'),
    'fitskewvertical.bmp': lambda: orientation('skew-vertical'),
    'fitskewhorizontal.bmp': lambda: orientation('skew-horizontal'),
    'fitupright.bmp': lambda: orientation('upright'),
    'fitdescent.bmp': lambda: vertical('descent'),
    'fitascent.bmp': lambda: vertical('ascent'),
    'fitcentred.bmp': lambda: vertical('centre'),
    'fitbaseline.bmp': lambda: vertical('baseline'),
    'fitfromstart.bmp': lambda: horizontal('start'),
    'fitcentre.bmp': lambda: horizontal('centre'),
    'fittoend.bmp': lambda: horizontal('end'),
    'fitsidetop.bmp': lambda: side('top'),
    'fitsideleft.bmp': lambda: side('left'),
    'fitsidebottom.bmp': lambda: side('bottom'),
    'fitsideright.bmp': lambda: side('right'),
    'fitsidenone.bmp': lambda: side('none'),
}

if __name__ == '__main__':
    for name, draw in PICTURES.items():
        with open(os.path.join(sys.argv[1], name), 'wb') as out:
            out.write(bmp(draw()))
