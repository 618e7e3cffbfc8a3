#!/usr/bin/python3
"""Writes the picture under the arrowhead editor's preview (resources/fills.rc).

usage: arroweditimages.py <folder>
White with light grey axes through the middle and a tick every 8 pixels, so that the arrowhead's
origin shows where the line meets it. Drawn with SRCAND, white leaves the preview as it is.
"""
import os
import sys

from bmpimage import bmp

SIZE = 65
WHITE = (255, 255, 255)
GREY = (192, 192, 192)


def picture():
    middle = SIZE // 2
    rows = [[WHITE] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):
        rows[middle][i] = GREY
        rows[i][middle] = GREY
    for i in range(middle % 8, SIZE, 8):
        for d in (-2, -1, 1, 2):
            rows[middle + d][i] = GREY
            rows[i][middle + d] = GREY
    return rows


if __name__ == '__main__':
    with open(os.path.join(sys.argv[1], 'arroweditback.bmp'), 'wb') as out:
        out.write(bmp(picture()))
