#!/usr/bin/python3
"""Writes the pictures and cursors of the timeline window (resources/animation.rc) into the folder
given.

usage: timelineimages.py <folder>
tlmarker.bmp: the transition marker of the time bars (9 by 16, pure red is transparent).
tlflagset.bmp, tlflagmixed.bmp, tlflagclear.bmp: the show flag of a row (17 by 17, no mask).
tltools.bmp: the tool bar's buttons (16 by 15 each): change level, zoom in, zoom out.
tlruler.bmp: the ruler's markers (9 by 16 each, pure red transparent): start limit, end limit,
current time, and the face colour put under the current-time marker while it is dragged.
tlkinds.bmp: the item kinds (17 by 17 each, pure red transparent): object, sound, text,
chart, map, text object, slide.
tlrowdrag.cur, tledge.cur, tlmarker.cur: the row drag, bar edge and marker cursors.
The files are the same on every run.
"""
import sys

from bmpimage import bmp, cursor_file, side_by_side

KEY = (255, 0, 0)
FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SHADOW = (128, 128, 128)
DARK_RED = (128, 0, 0)
BLUE = (0, 0, 128)
GREEN = (0, 128, 0)
YELLOW = (255, 255, 0)


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def fill(rows, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            rows[y][x] = colour


def frame(rows, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        rows[y0][x] = rows[y1][x] = colour
    for y in range(y0, y1 + 1):
        rows[y][x0] = rows[y][x1] = colour


def down_triangle(rows, top, colour, width=9):
    """A triangle pointing down: full width at the top row, one pixel at the tip."""
    half = width // 2
    for i in range(half + 1):
        for x in range(i, width - i):
            rows[top + i][x] = colour


def transition_marker():
    rows = canvas(9, 16, KEY)
    down_triangle(rows, 0, BLACK)
    down_triangle(rows, 1, YELLOW, 9)
    fill(rows, 4, 5, 4, 15, BLACK)
    return rows


def flag(kind):
    rows = canvas(17, 17, FACE)
    frame(rows, 2, 2, 14, 14, SHADOW)
    fill(rows, 3, 3, 13, 13, WHITE)
    if kind in ("set", "clear"):
        # An eye: the item is shown. Struck through and greyed, it is hidden; an empty box was
        # easily taken for no flag at all, and a slide went out of the show unnoticed.
        ink = BLACK if kind == "set" else SHADOW
        for x in range(4, 13):
            d = abs(x - 8)
            rows[8 - (4 - d) // 2][x] = ink
            rows[8 + (4 - d) // 2][x] = ink
        fill(rows, 7, 7, 9, 9, BLUE if kind == "set" else SHADOW)
        if kind == "clear":
            for i in range(9):
                rows[12 - i][4 + i] = DARK_RED
                rows[12 - i][min(4 + i + 1, 13)] = DARK_RED
    elif kind == "mixed":
        fill(rows, 5, 7, 11, 9, SHADOW)
    return rows


def tool_cell(kind):
    rows = canvas(16, 15, FACE)
    if kind == "level":
        # A bar with an arrow into it: go into a slide and back.
        fill(rows, 2, 10, 13, 12, BLUE)
        fill(rows, 7, 1, 8, 6, BLACK)
        for i in range(4):
            fill(rows, 4 + i, 5 + i, 11 - i, 5 + i, BLACK)
    else:
        # A magnifier with a plus or a minus.
        frame(rows, 2, 1, 10, 9, BLACK)
        fill(rows, 3, 2, 9, 8, WHITE)
        fill(rows, 4, 5, 8, 5, BLACK)
        if kind == "in":
            fill(rows, 6, 3, 6, 7, BLACK)
        for i in range(4):
            fill(rows, 10 + i, 10 + i, 11 + i, 10 + i, BLACK)
    return rows


def ruler_cell(kind):
    rows = canvas(9, 16, KEY)
    if kind == "start":
        for y in range(8):
            fill(rows, 4, y, 4 + min(y, 7 - y), y, GREEN)
        fill(rows, 4, 0, 4, 15, GREEN)
    elif kind == "end":
        for y in range(8):
            fill(rows, 4 - min(y, 7 - y), y, 4, y, DARK_RED)
        fill(rows, 4, 0, 4, 15, DARK_RED)
    elif kind == "current":
        fill(rows, 4, 0, 4, 8, BLACK)
        for i in range(5):
            fill(rows, i, 8 + i, 8 - i, 8 + i, BLACK)
        for i in range(1, 3):
            fill(rows, i + 1, 8 + i, 7 - i, 8 + i, DARK_RED)
    else:
        rows = canvas(9, 16, FACE)
    return rows


def kind_cell(kind):
    rows = canvas(17, 17, KEY)
    if kind == "object":
        frame(rows, 3, 3, 13, 13, BLACK)
        fill(rows, 4, 4, 12, 12, GREEN)
    elif kind == "sound":
        fill(rows, 3, 6, 6, 10, BLACK)
        for i in range(5):
            fill(rows, 7 + i, 6 - i, 7 + i, 10 + i, BLACK)
    elif kind in ("text", "textobject"):
        frame(rows, 2, 2, 14, 14, BLACK if kind == "textobject" else SHADOW)
        for y in (5, 8, 11):
            fill(rows, 4, y, 12 if y != 11 else 9, y, BLACK)
    elif kind == "chart":
        fill(rows, 3, 9, 5, 14, BLUE)
        fill(rows, 7, 4, 9, 14, GREEN)
        fill(rows, 11, 7, 13, 14, DARK_RED)
    elif kind == "map":
        frame(rows, 2, 3, 14, 13, BLACK)
        fill(rows, 3, 4, 13, 12, (0, 128, 128))
        fill(rows, 5, 6, 9, 10, GREEN)
    elif kind == "slide":
        frame(rows, 1, 3, 15, 13, BLACK)
        fill(rows, 2, 4, 14, 12, WHITE)
        fill(rows, 4, 6, 12, 6, BLUE)
        fill(rows, 4, 9, 10, 9, SHADOW)
    return rows


def edge_cursor(x, y):
    """Arrows left and right from a bar in the middle."""
    if 15 <= x <= 16 and 6 <= y <= 25:
        return BLACK
    if y == 15 or y == 16:
        if 4 <= x <= 27:
            return BLACK
    for tip, direction in ((4, 1), (27, -1)):
        d = (x - tip) * direction
        if 0 <= d <= 5 and abs(y - 15.5) <= d + 0.5:
            return BLACK
    return None


def marker_cursor(x, y):
    """A small down triangle over a line, as the transition marker looks."""
    if 10 <= y <= 14 and abs(x - 15.5) <= 14 - y + 0.5:
        return BLACK
    if 15 <= x <= 16 and 14 <= y <= 26:
        return BLACK
    return None


def row_cursor(x, y):
    """An arrow with a row below it."""
    if x <= y < 16 and x < 12:
        return BLACK if x in (0, y) or y == 15 else WHITE
    if 18 <= y <= 22 and 8 <= x <= 26:
        return BLACK if y in (18, 22) or x in (8, 26) else WHITE
    return None


def main():
    folder = sys.argv[1]
    images = {
        "tlmarker.bmp": transition_marker(),
        "tlflagset.bmp": flag("set"),
        "tlflagmixed.bmp": flag("mixed"),
        "tlflagclear.bmp": flag("clear"),
        "tltools.bmp": side_by_side([tool_cell(k) for k in ("level", "in", "out")]),
        "tlruler.bmp": side_by_side([ruler_cell(k) for k in ("start", "end", "current", "under")]),
        "tlkinds.bmp": side_by_side([kind_cell(k) for k in
                                     ("object", "sound", "text", "chart", "map", "textobject", "slide")]),
    }
    for name, rows in images.items():
        with open(folder + "/" + name, "wb") as f:
            f.write(bmp(rows))
    for name, draw, hotspot in (("tlrowdrag.cur", row_cursor, (0, 0)), ("tledge.cur", edge_cursor, (15, 15)),
                                ("tlmarker.cur", marker_cursor, (15, 14))):
        with open(folder + "/" + name, "wb") as f:
            f.write(cursor_file(draw, hotspot))


if __name__ == "__main__":
    main()
