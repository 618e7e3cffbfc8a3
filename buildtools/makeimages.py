#!/usr/bin/python3
"""Writes the small bitmap, icon and cursor files the resource tests compile.

usage: makeimages.py <folder>
Each picture is a fixed pattern, so the files are the same on every run.
"""
import struct
import sys


def dib(width, height, bits, rows_with_mask):
    """A BITMAPINFOHEADER and pixel rows (bottom-up); with a mask the height is doubled and an
    all-zero AND mask follows, as icon and cursor images store it."""
    stride = (width * bits + 31) // 32 * 4
    pixels = bytearray()
    for y in range(height):
        row = bytearray()
        for x in range(width):
            # A diagonal split: red above, blue below, so orientation mistakes show.
            colour = (0, 0, 255) if x >= y else (255, 0, 0)
            row += bytes(colour) + (b"\xff" if bits == 32 else b"")
        pixels += row + bytes(stride - len(row))
    mask = bytes(((width + 31) // 32 * 4) * height) if rows_with_mask else b""
    header = struct.pack("<IiiHHIIiiII", 40, width, height * (2 if rows_with_mask else 1), 1, bits, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def bitmap_file(width, height):
    body = dib(width, height, 24, False)
    return struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40) + body


def icon_file(kind, sizes, hotspot=(0, 0)):
    images = [dib(size, size, 32, True) for size in sizes]
    out = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        if kind == 1:
            out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        else:
            out += struct.pack("<BBBBHHII", size, size, 0, 0, hotspot[0], hotspot[1], len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def main():
    folder = sys.argv[1]
    with open(folder + "/test.bmp", "wb") as f:
        f.write(bitmap_file(6, 4))
    with open(folder + "/test.ico", "wb") as f:
        f.write(icon_file(1, [16, 8]))
    with open(folder + "/test.cur", "wb") as f:
        f.write(icon_file(2, [8], hotspot=(3, 5)))


if __name__ == "__main__":
    main()
