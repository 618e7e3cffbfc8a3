#!/usr/bin/python3
"""Writes the button image strips and drag cursors of the tool bars (resources/barstoolbar.rc).

usage: barsimages.py <folder>
Each strip is a 16-colour bitmap of square cells, 10 columns wide, on the light grey that the
program recolours to the button face. Cell (row, column) shows a diamond framed in black whose
colour is CELL_COLOURS[(row * 10 + column) % len(CELL_COLOURS)], so a test can tell the cells
apart by the colour at a cell's centre. The files are the same on every run.
"""
import struct
import sys

# The 16 colours of the customary 4-bit palette (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
FACE = 7
FRAME = 0
CELL_COLOURS = [9, 10, 12, 13, 14, 11, 1, 2, 4, 5, 6, 3]


def cell_pixel(x, y, cell, row, column):
    """The palette index of pixel (x, y) inside a cell."""
    centre = (cell - 1) / 2.0
    distance = abs(x - centre) + abs(y - centre)
    radius = cell * 0.4
    if distance <= radius - 1:
        return CELL_COLOURS[(row * 10 + column) % len(CELL_COLOURS)]
    if distance <= radius:
        return FRAME
    return FACE


def strip_file(cell, rows):
    width, height = 10 * cell, rows * cell
    stride = (width * 4 + 31) // 32 * 4
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(0, width, 2):
            hi = cell_pixel(x % cell, y % cell, cell, y // cell, x // cell)
            lo = cell_pixel((x + 1) % cell, y % cell, cell, y // cell, (x + 1) // cell)
            row.append((hi << 4) | lo)
        pixels += row + bytes(stride - len(row))
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(pixels), 0, 0, 16, 16)
    body = header + colours + pixels
    return struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + len(colours)) + body


def cursor_file(mark, hotspot=(0, 0)):
    """A 32 x 32 cursor: an arrow and, below right, a mark (None, a plus or a no-entry sign)."""
    size = 32
    pixels = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            colour = None
            if x <= y < 16 and x < 12:
                colour = (0, 0, 0) if x in (0, y) or y == 15 else (255, 255, 255)
            elif mark == "plus" and 18 <= x <= 28 and 18 <= y <= 28 and (22 <= x <= 24 or 22 <= y <= 24):
                colour = (0, 0, 0)
            elif mark == "nodrop" and 16 <= x <= 30 and 16 <= y <= 30:
                d = (x - 23) ** 2 + (y - 23) ** 2
                if 25 <= d <= 49 or (d < 25 and abs(x - y) <= 1):
                    colour = (255, 0, 0)
            pixels += bytes((colour[2], colour[1], colour[0], 255)) if colour else bytes(4)
    mask = bytes((size + 31) // 32 * 4 * size)
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image += pixels + mask
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", size, size, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return out + image


def main():
    folder = sys.argv[1]
    strips = {"barsapp16.bmp": (16, 11), "barsapp24.bmp": (24, 11), "barsshared16.bmp": (16, 29),
              "barsshared24.bmp": (24, 29)}
    for name, (cell, rows) in strips.items():
        with open(folder + "/" + name, "wb") as f:
            f.write(strip_file(cell, rows))
    for name, mark in (("barsitemmove.cur", None), ("barsitemcopy.cur", "plus"), ("barsitemnodrop.cur", "nodrop")):
        with open(folder + "/" + name, "wb") as f:
            f.write(cursor_file(mark))


if __name__ == "__main__":
    main()
