#!/usr/bin/python3
"""Writes the pictures of the custom header and footer editor's buttons (resources/headerfooter.rc)
into the folder given.

usage: headerfooterimages.py <folder>
Each button has four looks named by its caption and a letter: U raised, D pressed, F raised
with a focus frame, X greyed; 28 by 24 pixels with a glyph: bold B, italic I, underlined U,
the slide number #, the number of slides ##, a calendar for the date, and T1 and T3 for the
first and third texts of the presentation's settings. The files are the same on every run.
"""
import os
import sys

from bmpimage import bmp

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
WIDTH, HEIGHT = 28, 24

# 5 x 7 glyphs, rows of '#' and '.'.
GLYPHS = {
    'B': ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    'I': [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    'U': ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    '#': [".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    '1': ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    '3': ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    'D': ["#####", "#...#", "#####", "#.#.#", "#####", "#.#.#", "#####"],
}

BUTTONS = {
    'HFBOLD': "B", 'HFITALIC': "I", 'HFUNDERLINE': "U", 'HFPAGE': "#", 'HFPAGES': "##",
    'HFDATE': "D", 'HFTEXT1': "T1", 'HFTEXT3': "T3",
}


def button(text, look):
    rows = [[FACE] * WIDTH for _ in range(HEIGHT)]
    light, dark = (DARK, WHITE) if look == 'D' else (WHITE, DARK)
    for x in range(WIDTH):
        rows[0][x] = light
        rows[HEIGHT - 1][x] = dark
    for y in range(HEIGHT):
        rows[y][0] = light
        rows[y][WIDTH - 1] = dark
    if look != 'D':
        for x in range(1, WIDTH - 1):
            rows[HEIGHT - 2][x] = SHADOW
        for y in range(1, HEIGHT - 1):
            rows[y][WIDTH - 2] = SHADOW
    ink = SHADOW if look == 'X' else BLACK
    shift = 1 if look == 'D' else 0
    width = len(text) * 6 - 1
    x0 = (WIDTH - width) // 2 + shift
    y0 = (HEIGHT - 7) // 2 + shift
    for i, ch in enumerate(text):
        for gy, line in enumerate(GLYPHS[ch]):
            for gx, cell in enumerate(line):
                if cell == '#':
                    rows[y0 + gy][x0 + i * 6 + gx] = ink
    if look == 'F':
        for x in range(3, WIDTH - 3, 2):
            rows[3][x] = BLACK
            rows[HEIGHT - 4][x] = BLACK
        for y in range(3, HEIGHT - 3, 2):
            rows[y][3] = BLACK
            rows[y][WIDTH - 4] = BLACK
    return rows


def main():
    folder = sys.argv[1]
    for name, text in BUTTONS.items():
        for look in "UDFX":
            with open(os.path.join(folder, (name + look).lower() + ".bmp"), "wb") as out:
                out.write(bmp(button(text, look)))


main()
