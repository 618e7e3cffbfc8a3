#!/usr/bin/python3
"""Writes the images of the tool bars dialog and the customisation trees (resources/barscustomize.rc).

usage: customizeimages.py <folder>
customizecheck.bmp: the list's check boxes, three images 15 by 13 pixels on pure blue (the mask
colour): none (blue alone), a box without and a box with a tick.
customizetree.bmp: the trees' images, fourteen images 16 by 16 on pure green (the mask colour):
0 and 1 a closed and an open folder, 2 a short line (separators and empty-menu placeholders),
7 and 8 a closed and an open menu, 11 a command (a small button), 13 a list command (three
lines); the others are the command image in other colours. The files are the same on every run.
"""
import sys

from bmpimage import bmp, side_by_side

BLUE = (0, 0, 255)
GREEN = (0, 255, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
YELLOW = (255, 255, 0)


def check(kind):
    rows = []
    for y in range(13):
        row = []
        for x in range(15):
            if kind == 0 or not (1 <= x <= 13 and 0 <= y <= 12):
                row.append(BLUE)
            elif x in (1, 13) or y in (0, 12):
                row.append(BLACK)
            elif kind == 2 and ((3 <= x <= 6 and y == x + 3) or (6 <= x <= 11 and y == 15 - x)):
                row.append(BLACK)
            else:
                row.append(WHITE)
        rows.append(row)
    return rows


def tree(index):
    def pixel(x, y):
        if index in (0, 1, 7, 8):
            colour = YELLOW if index in (0, 1) else WHITE
            if 3 <= y <= 13 and 1 <= x <= 14:
                if y in (3, 13) or x in (1, 14) or (index in (1, 8) and y == 6):
                    return BLACK
                return colour
            return GREEN
        if index == 2:
            return BLACK if y == 8 and 3 <= x <= 12 else GREEN
        if index == 13:
            return BLACK if y in (4, 8, 12) and 2 <= x <= 13 else GREEN
        if 3 <= x <= 12 and 3 <= y <= 12:
            if x in (3, 12) or y in (3, 12):
                return BLACK
            return GREY if index == 11 else (index * 20 % 256, 0, 128)
        return GREEN
    return [[pixel(x, y) for x in range(16)] for y in range(16)]


def main():
    folder = sys.argv[1]
    images = {
        'customizecheck.bmp': side_by_side([check(0), check(1), check(2)]),
        'customizetree.bmp': side_by_side([tree(i) for i in range(14)]),
    }
    for name, rows in images.items():
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(bmp(rows))


if __name__ == '__main__':
    main()
