#!/usr/bin/python3
"""Writes the pictures of the layout placeholders (resources/objects.rc, bitmaps 547 to 552).

usage: placeholderimages.py <folder>
placeholder547.bmp chart, 548 map, 549 embedded object, 550 body text, 552 title: 32 x 32
pixels each, 24-bit, drawn on white. The files are the same on every run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmpimage import bmp  # noqa: E402

SIZE = 32
WHITE, BLACK, GREY, BLUE, RED, GREEN, YELLOW = (
    (255, 255, 255), (0, 0, 0), (128, 128, 128), (0, 0, 192), (192, 0, 0), (0, 160, 0), (224, 192, 0))


def picture(inside):
    return [[inside(x, y) or WHITE for x in range(SIZE)] for y in range(SIZE)]


def frame(x, y):
    return BLACK if x in (1, SIZE - 2) and 1 <= y <= SIZE - 2 or y in (1, SIZE - 2) and 1 <= x <= SIZE - 2 else None


def chart(x, y):
    for left, top, colour in ((6, 18, BLUE), (13, 8, RED), (20, 13, GREEN)):
        if left <= x < left + 5 and top <= y < 27:
            return colour
    return BLACK if y == 27 and 4 <= x <= 27 or x == 4 and 4 <= y <= 27 else None


def map_(x, y):
    # A coast line across blue sea, land in green.
    coast = 10 + (x * 7 % 11)
    if frame(x, y):
        return BLACK
    if 2 <= x <= SIZE - 3 and 2 <= y <= SIZE - 3:
        return GREEN if y >= coast else BLUE
    return None


def embedded(x, y):
    if frame(x, y):
        return BLACK
    if 6 <= x <= 25 and 6 <= y <= 12:
        return BLUE
    return GREY if 6 <= x <= 25 and y in (16, 19, 22, 25) else None


def body(x, y):
    for row in (6, 12, 18, 24):
        if y in (row, row + 1):
            if 4 <= x <= 6:
                return BLACK
            if 10 <= x <= 27 - (row % 5) * 2:
                return GREY
    return None


def title(x, y):
    if 4 <= y <= 6 and 6 <= x <= 25 or 13 <= x <= 17 and 4 <= y <= 26:
        return BLACK
    return None


def main(folder):
    for number, draw in ((547, chart), (548, map_), (549, embedded), (550, body), (552, title)):
        with open(os.path.join(folder, 'placeholder%d.bmp' % number), 'wb') as out:
            out.write(bmp(picture(draw)))


if __name__ == '__main__':
    main(sys.argv[1])
