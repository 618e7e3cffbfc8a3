#!/usr/bin/python3
"""Writes the item pictures of the actor group dialog's lists (resources/animation.rc).

usage: actorimages.py <folder>
Three cells of 16 x 15 on black, which the lists show as transparent: a drawing (a filled
square), a group (two overlapping squares) and a text (a letter T). The member list's pictures
are blue, the candidate list's grey.
"""
import os
import sys

from bmpimage import bmp, side_by_side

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


if __name__ == '__main__':
    for name, colour in (('actormembers.bmp', (0, 0, 160)), ('actorcandidates.bmp', (96, 96, 96))):
        with open(os.path.join(sys.argv[1], name), 'wb') as out:
            out.write(bmp(pictures(colour)))
