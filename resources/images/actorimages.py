#!/usr/bin/python3
"""Writes the item pictures and drag cursors of the actor group dialog's lists
(resources/animation.rc).

usage: actorimages.py <folder>
Three cells of 16 x 15 on black, which the lists show as transparent: a drawing (a filled
square), a group (two overlapping squares) and a text (a letter T). The member list's pictures
are blue, the candidate list's grey.
actordragone.cur, actordragmany.cur: an arrow carrying one item, or a stack of items.
"""
import os
import sys

from bmpimage import bmp, cursor_file, side_by_side

W, H = 16, 15
BLACK = (0, 0, 0)


def draw(colour, fill):
    rows = [[BLACK] * W for _ in range(H)]
    for x, y in fill:
        rows[y][x] = colour
    return rows


def square(x0, y0, x1, y1):
    return [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
            if x in (x0, x1) or y in (y0, y1)]


def pictures(colour):
    drawing = draw(colour, [(x, y) for y in range(3, 12) for x in range(3, 13)])
    group = draw(colour, square(1, 1, 9, 8) + square(6, 6, 14, 13))
    text = draw(colour, [(x, y) for y in (2, 3) for x in range(3, 13)] +
                [(x, y) for y in range(2, 13) for x in (7, 8)])
    return side_by_side([drawing, group, text])


def drag_cursor(items):
    """An arrow with, below right, the number of items as framed white cards."""
    def draw(x, y):
        if x <= y < 16 and x < 12:
            return BLACK if x in (0, y) or y == 15 else (255, 255, 255)
        for k in range(items):
            x0, y0 = 14 + 3 * k, 16 + 3 * k
            if x0 <= x <= x0 + 10 and y0 <= y <= y0 + 7:
                return BLACK if x in (x0, x0 + 10) or y in (y0, y0 + 7) else (255, 255, 255)
        return None
    return draw


if __name__ == '__main__':
    for name, colour in (('actormembers.bmp', (0, 0, 160)), ('actorcandidates.bmp', (96, 96, 96))):
        with open(os.path.join(sys.argv[1], name), 'wb') as out:
            out.write(bmp(pictures(colour)))
    for name, items in (('actordragone.cur', 1), ('actordragmany.cur', 3)):
        with open(os.path.join(sys.argv[1], name), 'wb') as out:
            out.write(cursor_file(drag_cursor(items), (0, 0)))
