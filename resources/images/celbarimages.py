#!/usr/bin/python3
"""Writes the picture of the no-fill cell that the cell bar's pop-out grid shows in front of its
cells (resources/plaincontrols.rc).

usage: celbarimages.py <folder>
A 17 by 17 pixel, 24-bit image: a white square inside a one-pixel black frame, crossed corner to
corner by two red lines. The file is the same on every run.
"""
import sys

from bmpimage import bmp

SIZE = 17
WHITE = (255, 255, 255)
FRAME = (0, 0, 0)
CROSS = (255, 0, 0)


def pixel(x, y):
    if x in (0, SIZE - 1) or y in (0, SIZE - 1):
        return FRAME
    if x == y or x + y == SIZE - 1:
        return CROSS
    return WHITE


def main(folder):
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(folder + "/celbarnofill.bmp", "wb") as out:
        out.write(bmp(rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
