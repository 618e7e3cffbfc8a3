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


def cursor_file(draw, hotspot):
    """A 32 x 32 cursor of 32-bit pixels with alpha; draw(x, y) gives a colour or None."""
    size = 32
    pixels = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            colour = draw(x, y)
            pixels += bytes((colour[2], colour[1], colour[0], 255)) if colour else bytes(4)
    mask = bytes((size + 31) // 32 * 4 * size)
    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image += pixels + mask
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", size, size, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return out + image
