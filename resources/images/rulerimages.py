#!/usr/bin/python3
"""Writes the glyphs of the rulers (resources/tools.rc) and the preview's ruler corner
(resources/printman.rc).

usage: rulerimages.py <folder>
rulertabs.bmp (21750): tab-stop glyphs in cells of 8 x 8 pixels; cells 1 to 4 the left, right,
decimal and centre tab, cells 5 to 8 the same highlighted; cell 0 is empty.
rulerknobs.bmp (21751): cells of 12 x 9 pixels; cell 0 the band grip, cells 1 to 3 the left,
right and first-line indent knobs (9 pixels wide), cells 5 to 7 the same highlighted; cell 4 is
empty.
rulercorner.bmp (21752): the measuring ruler's corner emblem, one cell of 17 x 17 pixels.
previewcorner.bmp (12301): the print preview's ruler corner, 15 x 15 pixels: four arrows that
stand for the full-screen preview.
Pixels of pure red are transparent (the image lists' mask colour). The glyphs and the corner are
16-colour bitmaps; the light grey follows the button face. The files are the same on every run.
"""
import os
import sys

# The palette, its colour names and the bitmap writer are those of the print dialog's pictures.
from printbuttonimages import BLACK, BLUE, CYAN, FACE, GREY, RED, WHITE, bmp4

CLEAR = RED


def picture(lines, ink, paper=CLEAR):
    """Rows of palette indices from text rows: '#' ink, 'o' paper of the glyph, '.' clear."""
    colours = {'#': ink, 'o': paper, '.': CLEAR, 'w': WHITE, 'g': GREY, 'f': FACE, 'b': BLACK}
    return [[colours[c] for c in line] for line in lines]


def strip(cells, width, height):
    """Cells side by side, each padded with clear pixels to width x height."""
    rows = [[] for _ in range(height)]
    for cell in cells:
        for y in range(height):
            line = cell[y] if cell and y < len(cell) else []
            rows[y] += (line + [CLEAR] * width)[:width]
    return rows


# Tab stops: the stop's position is column 3 of the cell.
TAB_LEFT = ["...#....", "...#....", "...#....", "...#....", "...#####", "...#####", "........", "........"]
TAB_RIGHT = ["...#....", "...#....", "...#....", "...#....", "####....", "####....", "........", "........"]
TAB_DECIMAL = ["...#....", "...#....", "...#.##.", "...#.##.", "#######.", "#######.", "........", "........"]
TAB_CENTRE = ["...#....", "...#....", "...#....", "...#....", "#######.", "#######.", "........", "........"]

# Indent knobs, 9 pixels wide: the indent's position is column 4.
KNOB_UP = ["....#....", "...#o#...", "..#ooo#..", ".#ooooo#.", "#ooooooo#", "#ooooooo#", "#ooooooo#",
           "#########", "........."]
KNOB_DOWN = list(reversed(KNOB_UP[:8])) + ["........."]
GRIP = ["...........", "....www....", "....wgg....", "....wgg....", "....wgg....", "....wgg....",
        "....wgg....", "....ggg....", "..........."]


def tabs():
    glyphs = [TAB_LEFT, TAB_RIGHT, TAB_DECIMAL, TAB_CENTRE]
    cells = [None] + [picture(g, BLACK) for g in glyphs] + [picture(g, BLUE) for g in glyphs]
    return strip(cells, 8, 8)


def knobs():
    normal = [picture(KNOB_UP, BLACK, FACE), picture(KNOB_UP, BLACK, FACE), picture(KNOB_DOWN, BLACK, FACE)]
    lit = [picture(KNOB_UP, BLACK, CYAN), picture(KNOB_UP, BLACK, CYAN), picture(KNOB_DOWN, BLACK, CYAN)]
    return strip([picture(GRIP, BLACK)] + normal + [None] + lit, 12, 9)


def ruler_corner():
    """A ruler's corner: an L of two small rulers."""
    rows = [[FACE] * 17 for _ in range(17)]
    for i in range(2, 15):
        rows[3][i] = rows[2][i] = BLACK if i in (2, 14) else WHITE
        rows[i][2] = rows[i][3] = BLACK if i in (2, 14) else WHITE
    for i in range(4, 15, 2):
        rows[4][i] = BLACK
        rows[i][4] = BLACK
    return rows


def preview_corner():
    """Four arrows pointing out of the middle: the full-screen preview."""
    size = 15
    rows = [[FACE] * size for _ in range(size)]
    for corner_x, corner_y, dx, dy in ((1, 1, 1, 1), (13, 1, -1, 1), (1, 13, 1, -1), (13, 13, -1, -1)):
        for i in range(4):
            rows[corner_y][corner_x + dx * i] = BLACK
            rows[corner_y + dy * i][corner_x] = BLACK
        for i in range(5):
            rows[corner_y + dy * i][corner_x + dx * i] = BLACK
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, rows in (("rulertabs.bmp", tabs()), ("rulerknobs.bmp", knobs()),
                       ("rulercorner.bmp", ruler_corner()), ("previewcorner.bmp", preview_corner())):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(bmp4(rows))


if __name__ == "__main__":
    main()
