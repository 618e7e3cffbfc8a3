#!/usr/bin/python3
"""Writes the button images of the fountain fill dialog (resources/fills.rc).

usage: fountainimages.py <folder>
16-colour bitmaps on the light grey that the program recolours to the button face. Each picture
is drawn from rows of characters: '.' face, '#' black, 'w' white, and r, y, g, c, b, m for the
hues of the colour wheel. The files are the same on every run.
"""
import os
import struct
import sys

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
INDEX = {'#': 0, '.': 7, 'w': 15, 'r': 9, 'g': 10, 'y': 11, 'b': 12, 'm': 13, 'c': 14}


def write_bmp(path, rows):
    height = len(rows)
    width = len(rows[0])
    stride = ((width * 4 + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, ch in enumerate(row):
            value = INDEX[ch]
            if x % 2 == 0:
                line[x // 2] |= value << 4
            else:
                line[x // 2] |= value
        pixels += line
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 0)
    with open(path, 'wb') as f:
        f.write(header + info + palette + pixels)


def side_by_side(*cells):
    return [''.join(parts) for parts in zip(*cells)]


# The steps lock: open at x 0, closed at x 13.
LOCK_OPEN = [
    ".............",
    "........###..",
    ".......#...#.",
    ".......#...#.",
    ".......#.....",
    "..#######....",
    "..#wwwww#....",
    "..#ww#ww#....",
    "..#ww#ww#....",
    "..#wwwww#....",
    "..#######....",
    ".............",
    ".............",
]
LOCK_SHUT = [
    ".............",
    "....###......",
    "...#...#.....",
    "...#...#.....",
    "...#...#.....",
    "..#######....",
    "..#wwwww#....",
    "..#ww#ww#....",
    "..#ww#ww#....",
    "..#wwwww#....",
    "..#######....",
    ".............",
    ".............",
]


def arc_button(clockwise):
    """A quarter of the hue circle with an arrow at its end: the blend's way round the wheel."""
    rows = [list('.' * 16) for _ in range(16)]
    hues = 'rymbcg' if clockwise else 'rgcbmy'
    import math
    for step in range(60):
        a = math.pi * step / 59
        x = int(round(7.5 + 6 * math.cos(a)))
        y = int(round(12 - 6 * math.sin(a)))
        rows[y][x] = hues[min(5, step // 10)]
    tip = (1, 12) if clockwise else (14, 12)
    dx = 1 if clockwise else -1
    for i in range(3):
        rows[tip[1] - i][tip[0]] = '#'
        rows[tip[1] - i][tip[0] + dx * i] = '#'
    return [''.join(r) for r in rows]


DIRECT = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "..#..........#..",
    "..##........##..",
    "..############..",
    "..##........##..",
    "..#..........#..",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
]
PLUS = [
    "............",
    ".....##.....",
    ".....##.....",
    ".....##.....",
    ".....##.....",
    ".##########.",
    ".##########.",
    ".....##.....",
    ".....##.....",
    ".....##.....",
    ".....##.....",
    "............",
]
MINUS = [
    "............",
    "............",
    "............",
    "............",
    "............",
    ".##########.",
    ".##########.",
    "............",
    "............",
    "............",
    "............",
    "............",
]


def kind_cell(kind):
    """A 28 x 23 picture of a fountain kind in grey bands: linear, radial, conical, square."""
    import math
    shades = ['#', '#', '.', '.', 'w', 'w']
    rows = []
    for y in range(23):
        row = ''
        for x in range(28):
            if x < 3 or x > 24 or y < 2 or y > 20:
                row += '.'
                continue
            dx, dy = x - 13.5, y - 11
            if kind == 0:
                t = (x - 3) / 22.0
            elif kind == 1:
                t = min(1.0, math.hypot(dx, dy) / 11.0)
            elif kind == 2:
                t = (math.atan2(dy, dx) + math.pi) / (2 * math.pi)
            else:
                t = min(1.0, max(abs(dx), abs(dy)) / 11.0)
            row += shades[min(5, int(t * 6))]
        rows.append(row)
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    write_bmp(os.path.join(folder, 'fountainlock.bmp'), side_by_side(LOCK_OPEN, LOCK_SHUT))
    write_bmp(os.path.join(folder, 'fountainblend2.bmp'), arc_button(False))
    write_bmp(os.path.join(folder, 'fountainblend1.bmp'), arc_button(True))
    write_bmp(os.path.join(folder, 'fountaindirect.bmp'), DIRECT)
    write_bmp(os.path.join(folder, 'fountainpresets.bmp'), side_by_side(PLUS, MINUS))
    write_bmp(os.path.join(folder, 'fountainkinds.bmp'), side_by_side(*[kind_cell(k) for k in range(4)]))


if __name__ == '__main__':
    main()
