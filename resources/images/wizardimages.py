#!/usr/bin/python3
"""Writes the pictures of the wizard pages (resources/wizards.rc).

usage: wizardimages.py <folder>
Each picture is a 24-bit bitmap of 80 x 140 pixels: a sky-blue field with a white page leaning
on it and, on the page, bars in the picture's own colour (presentation welcome: red, the kinds
of presentation: green, inserting slides: blue), so a test can tell the pictures apart by the
colour of a bar. The files are the same on every run.
"""
import struct
import sys

WIDTH, HEIGHT = 80, 140
SKY = (96, 160, 224)
PAGE = (255, 255, 255)
EDGE = (0, 0, 0)
PICTURES = {
    "wizardwelcome477.bmp": (192, 0, 0),
    "wizardtype478.bmp": (0, 160, 0),
    "wizardinsert480.bmp": (0, 0, 192),
}


def pixel(x, y, bar):
    if 10 <= x < 70 and 20 <= y < 120:
        if x in (10, 69) or y in (20, 119):
            return EDGE
        if 18 <= x < 62 and (y - 30) % 16 < 8 and y < 110:
            return bar
        return PAGE
    return SKY


def write(path, bar):
    row_bytes = (WIDTH * 3 + 3) & ~3
    data = bytearray()
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y, bar)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        data += row
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(file_header + header + data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for name, bar in PICTURES.items():
        write(folder + "/" + name, bar)


if __name__ == "__main__":
    main()
