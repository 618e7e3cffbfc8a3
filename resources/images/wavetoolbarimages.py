#!/usr/bin/python3
"""Writes the button strip of the wave editor's tool bar (resources/sound.rc, bitmap 474).

usage: wavetoolbarimages.py <folder>
wavetoolbar474.bmp: seven cells of 16 x 15 pixels, in the order of the bar's buttons: play,
pause, stop, record, zoom in, zoom out, and a blank cell for the place the volume slider takes.
A 24-bit bitmap on the light grey that the program recolours to the button face. The file is
the same on every run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmpimage import bmp, side_by_side  # noqa: E402

FACE, BLACK, RED, GREEN, GREY = (192, 192, 192), (0, 0, 0), (255, 0, 0), (0, 128, 0), (128, 128, 128)
WIDTH, HEIGHT = 16, 15


def cell(inside):
    """A cell whose pixel (x, y) has the colour inside(x, y) answers, or the face."""
    return [[inside(x, y) or FACE for x in range(WIDTH)] for y in range(HEIGHT)]


def play(x, y):
    # A triangle pointing right.
    return GREEN if 4 <= x <= 11 and abs(y - 7) <= (11 - x) * 6 // 7 else None


def pause(x, y):
    return BLACK if 3 <= y <= 11 and (4 <= x <= 6 or 9 <= x <= 11) else None


def stop(x, y):
    return BLACK if 4 <= x <= 11 and 3 <= y <= 10 else None


def record(x, y):
    return RED if (x - 7.5) ** 2 + (y - 7) ** 2 <= 16 else None


def lens(plus):
    def draw(x, y):
        # A magnifier: ring, handle and a plus or minus inside.
        d = (x - 6) ** 2 + (y - 6) ** 2
        if 12 <= d <= 22 or (x == y and 9 <= x <= 13) or (x == y + 1 and 9 <= y <= 12):
            return BLACK
        if y == 6 and 4 <= x <= 8:
            return BLACK
        if plus and x == 6 and 4 <= y <= 8:
            return BLACK
        return None
    return draw


def blank(x, y):
    return None


def main(folder):
    cells = [cell(f) for f in (play, pause, stop, record, lens(True), lens(False), blank)]
    with open(os.path.join(folder, 'wavetoolbar474.bmp'), 'wb') as out:
        out.write(bmp(side_by_side(cells)))


if __name__ == '__main__':
    main(sys.argv[1])
