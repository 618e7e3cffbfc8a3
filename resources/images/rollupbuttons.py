#!/usr/bin/python3
"""Writes the caption button images and member list images of the roll-up groups
(resources/barsrollups.rc).

usage: rollupbuttons.py <folder>
Each image is 12 by 12 pixels, 24-bit, a black glyph on the button face (192, 192, 192) inside a
one-pixel frame: roll-up (a triangle pointing up) and roll-down (pointing down, two copies side by
side, whose half width is the button width), close (a cross) and pin (the unpinned and the pinned
glyph side by side). The member list's strip holds three 16 by 16 images on white (the mask
colour): the group (a window with a caption), a member and the selected member (a panel, plain
and highlighted). The files are the same on every run.
"""
import sys

from bmpimage import bmp, side_by_side

SIZE = 12
FACE = (192, 192, 192)
INK = (0, 0, 0)
EDGE = (128, 128, 128)


def triangle_up(x, y):
    return 3 <= y <= 7 and abs(x - 5.5) <= (y - 3) + 0.5


def triangle_down(x, y):
    return 4 <= y <= 8 and abs(x - 5.5) <= (8 - y) + 0.5


def cross(x, y):
    return 3 <= x <= 8 and 3 <= y <= 8 and (x == y or x + y == 11)


def pin_out(x, y):
    # A pin lying down: head on the left, needle to the right.
    return (3 <= x <= 5 and 3 <= y <= 8) or (6 <= x <= 9 and y == 5)


def pin_in(x, y):
    # A pin pushed in, seen from above: head at the top, needle down.
    return (3 <= y <= 5 and 3 <= x <= 8) or (6 <= y <= 9 and x == 5)


def cell(glyph):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if x in (0, SIZE - 1) or y in (0, SIZE - 1):
                row.append(EDGE)
            elif glyph(x, y):
                row.append(INK)
            else:
                row.append(FACE)
        rows.append(row)
    return rows


WHITE = (255, 255, 255)
CAPTION = (0, 0, 128)
PANEL = (192, 192, 192)
HIGHLIGHT = (255, 255, 0)


def list_image(kind):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            inside = 2 <= x <= 13 and 2 <= y <= 13
            edge = inside and (x in (2, 13) or y in (2, 13))
            if not inside:
                row.append(WHITE)
            elif edge:
                row.append(INK)
            elif kind == 'group' and y <= 5:
                row.append(CAPTION)
            elif kind == 'selected':
                row.append(HIGHLIGHT)
            else:
                row.append(PANEL)
        rows.append(row)
    return rows


def main():
    folder = sys.argv[1]
    images = {
        'rollupup.bmp': cell(triangle_up),
        'rollupdown.bmp': side_by_side([cell(triangle_down), cell(triangle_down)]),
        'rollupclose.bmp': cell(cross),
        'rolluppin.bmp': side_by_side([cell(pin_out), cell(pin_in)]),
        'rolluplist.bmp': side_by_side([list_image('group'), list_image('member'), list_image('selected')]),
    }
    for name, rows in images.items():
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(bmp(rows))


if __name__ == '__main__':
    main()
