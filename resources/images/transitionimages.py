"""The pictures of the transitions and the slide show: the sheets of 8 x 8 dissolve tiles and the
pen button drawn in the show's corner.

A sheet holds its tiles in rows of eight, tile c at x = 8 (c mod 8), y = 8 (c div 8). Tile c has
black pixels at about c of every 64 positions and holds the black pixels of the tile before it,
so that stepping through the tiles dissolves; each sheet fills the positions in its own order.
Run from this folder: python3 transitionimages.py"""
import random

from bmpimage import bmp

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
# Sheet id and tile count, in the order of effects 3 to 16.
SHEETS = [(395, 63), (401, 63), (404, 63), (397, 63), (407, 63), (408, 31), (398, 63),
          (406, 63), (400, 63), (399, 63), (403, 31), (405, 63), (396, 63), (402, 31)]


def bayer(n):
    if n == 1:
        return [[0]]
    m = bayer(n // 2)
    return [[4 * m[y % (n // 2)][x % (n // 2)] + [[0, 2], [3, 1]][y // (n // 2)][x // (n // 2)]
             for x in range(n)] for y in range(n)]


def order_for(sheet_id):
    """The 64 positions of a tile in the order they turn black."""
    positions = [(x, y) for y in range(8) for x in range(8)]
    if sheet_id == 395:
        rank = bayer(8)
        return sorted(positions, key=lambda p: rank[p[1]][p[0]])
    rng = random.Random(sheet_id)
    rng.shuffle(positions)
    return positions


def sheet(sheet_id, tiles):
    order = order_for(sheet_id)
    rows = [[WHITE] * 64 for _ in range(8 * ((tiles + 7) // 8))]
    for c in range(tiles):
        x0, y0 = 8 * (c % 8), 8 * (c // 8)
        black = round(c * 64 / tiles)
        for x, y in order[:black]:
            rows[y0 + y][x0 + x] = BLACK
    return rows


def pen_button():
    """24 x 24: a grey raised button with a pen drawn across it."""
    grey, dark = (192, 192, 192), (128, 128, 128)
    rows = [[grey] * 24 for _ in range(24)]
    for i in range(24):
        rows[0][i] = rows[i][0] = WHITE
        rows[23][i] = rows[i][23] = dark
    for i in range(5, 18):
        for w in range(-1, 2):
            rows[23 - i + w][i] = BLACK
    rows[18][5] = rows[19][4] = BLACK
    return rows


if __name__ == '__main__':
    for sheet_id, tiles in SHEETS:
        with open('dissolve%d.bmp' % sheet_id, 'wb') as f:
            f.write(bmp(sheet(sheet_id, tiles)))
    with open('showpen.bmp', 'wb') as f:
        f.write(bmp(pen_button()))
