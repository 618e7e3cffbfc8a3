#!/usr/bin/python3
"""Writes the pictures of the printer's marks in the print preview (resources/printman.rc).

usage: markpreviewimages.py <folder>
regmark.bmp and regmarkinverse.bmp: a registration mark of 17 x 17 pixels, a ring of radius 5
with a cross through it, black on white and white on black.
textbar.bmp: the 8 x 8 pattern of the grey bars that stand for the marks' texts, every other
pixel set.
The files are the same on every run.
"""
import os
import sys

from bmpimage import bmp

BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def registration(ink, paper):
    size, middle = 17, 8
    rows = [[paper] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            dx, dy = x - middle, y - middle
            if x == middle or y == middle or 4.5 <= (dx * dx + dy * dy) ** 0.5 <= 5.5:
                rows[y][x] = ink
    return rows


def text_bar():
    return [[BLACK if (x + y) % 2 == 0 else WHITE for x in range(8)] for y in range(8)]


def main(folder):
    for name, rows in (('regmark.bmp', registration(BLACK, WHITE)),
                       ('regmarkinverse.bmp', registration(WHITE, BLACK)),
                       ('textbar.bmp', text_bar())):
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(bmp(rows))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
