"""The pieces the image scripts share: rows of (r, g, b) pixels written as a 24-bit bitmap file,
and cells of equal height laid side by side into one strip."""
import struct


def bmp(rows):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(stride - len(line))
        pixels += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def side_by_side(cells):
    return [sum((c[y] for c in cells), []) for y in range(len(cells[0]))]
