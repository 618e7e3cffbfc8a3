#!/usr/bin/python3
"""Writes the button pictures of the print options dialog (resources/printman.rc).

usage: printbuttonimages.py <folder>
markbuttons.bmp: the printer's-mark toggles, eight cells of 23 x 23 pixels (file information,
page numbers, crop marks, registration marks, colour bar, densitometer, negative, emulsion down)
and a ninth cell, at x = 184, that the emulsion toggle shows while it is on.
sheetbuttons.bmp: the previous and next sheet buttons, two cells of 12 x 12 pixels.
stylebuttons.bmp: the buttons that save the options as a print style and delete the style, two
cells of 16 x 16 pixels.
plateoptions.bmp: the two per-plate options of the separations list (text overprints, graphics
overprint), two pictures of 20 x 12 pixels side by side; the row at y = 24 holds them greyed for a
disabled list (the row between is left blank).
All are 16-colour bitmaps on the light grey that the program recolours to the button face
(black, dark grey and white follow the button text, shadow and highlight colours). The files are
the same on every run.
"""
import struct
import sys

# The 16 colours of the customary 4-bit palette (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, FACE, GREY = range(9)
RED, LIME, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(9, 16)


def bmp4(rows):
    """A 16-colour bitmap file of rows of palette indices (top row first)."""
    height, width = len(rows), len(rows[0])
    stride = ((width + 1) // 2 + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, width, 2):
            high = row[x]
            low = row[x + 1] if x + 1 < width else 0
            line.append(high << 4 | low)
        line += bytes(stride - len(line))
        pixels += line
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    return header + info + table + pixels


class Cell:
    def __init__(self, size):
        self.size = size
        self.pixels = [[FACE] * size for _ in range(size)]

    def dot(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def hline(self, x0, x1, y, colour):
        for x in range(x0, x1 + 1):
            self.dot(x, y, colour)

    def vline(self, x, y0, y1, colour):
        for y in range(y0, y1 + 1):
            self.dot(x, y, colour)

    def box(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            self.hline(x0, x1, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.hline(x0, x1, y0, colour)
        self.hline(x0, x1, y1, colour)
        self.vline(x0, y0, y1, colour)
        self.vline(x1, y0, y1, colour)

    def sheet(self):
        """A white sheet with a dark outline, the ground of every mark picture."""
        self.box(5, 4, 17, 18, WHITE)
        self.frame(5, 4, 17, 18, GREY)


# Letter R of 5 x 7 dots, for the emulsion pictures.
LETTER_R = ['1111.', '1...1', '1...1', '1111.', '1.1..', '1..1.', '1...1']


def file_information():
    c = Cell(23)
    c.sheet()
    for y in (7, 10, 13):
        c.hline(7, 15, y, BLACK)
    c.hline(7, 11, 16, BLACK)
    return c


def page_numbers():
    c = Cell(23)
    c.sheet()
    # The digit 1 under the page.
    c.vline(11, 11, 16, BLACK)
    c.dot(10, 12, BLACK)
    c.hline(10, 12, 16, BLACK)
    c.box(7, 6, 15, 9, GREY)
    return c


def crop_marks():
    c = Cell(23)
    c.box(7, 7, 15, 15, WHITE)
    for x, y, dx, dy in ((6, 6, -1, -1), (16, 6, 1, -1), (6, 16, -1, 1), (16, 16, 1, 1)):
        for i in range(1, 5):
            c.dot(x + dx * i, y, BLACK)
            c.dot(x, y + dy * i, BLACK)
    return c


def registration_marks():
    c = Cell(23)
    centre = 11
    for y in range(23):
        for x in range(23):
            d2 = (x - centre) ** 2 + (y - centre) ** 2
            if 20 <= d2 <= 30:
                c.dot(x, y, BLACK)
    c.hline(3, 19, centre, BLACK)
    c.vline(centre, 3, 19, BLACK)
    return c


def colour_bar():
    c = Cell(23)
    for i, colour in enumerate((CYAN, MAGENTA, YELLOW, BLACK, RED, LIME, BLUE)):
        x = 1 + i * 3
        c.box(x, 8, x + 2, 14, colour)
    c.frame(1, 8, 21, 14, BLACK)
    return c


def densitometer():
    c = Cell(23)
    for i, colour in enumerate((WHITE, FACE, GREY, BLACK)):
        y = 2 + i * 5
        c.box(7, y, 15, y + 4, colour)
    c.frame(7, 2, 15, 21, BLACK)
    return c


def negative():
    c = Cell(23)
    c.box(5, 4, 17, 18, BLACK)
    c.box(8, 7, 14, 15, WHITE)
    return c


def emulsion(mirrored):
    c = Cell(23)
    c.sheet()
    for row, text in enumerate(LETTER_R):
        for col, bit in enumerate(text):
            if bit == '1':
                x = 9 + (4 - col if mirrored else col)
                c.dot(x, 8 + row, BLACK)
    if mirrored:
        c.hline(6, 16, 17, BLUE)
    return c


def side_by_side(cells):
    return [sum((cell.pixels[y] for cell in cells), []) for y in range(cells[0].size)]


def sheet_arrow(pointing_left):
    c = Cell(12)
    for i in range(4):
        x = 4 + i if pointing_left else 7 - i
        c.vline(x, 6 - i, 5 + i, BLACK)
    return c


def save_style():
    """A disk."""
    c = Cell(16)
    c.box(2, 2, 13, 13, BLACK)
    c.box(4, 3, 11, 7, WHITE)
    c.box(5, 10, 10, 13, GREY)
    c.box(8, 11, 9, 12, BLACK)
    return c


def delete_style():
    """A red cross."""
    c = Cell(16)
    for i in range(3, 13):
        for d in (0, 1):
            c.dot(i + d, i, RED)
            c.dot(15 - i - d, i, RED)
    return c


class Plate:
    """A picture of 20 x 12 pixels."""

    def __init__(self):
        self.pixels = [[FACE] * 20 for _ in range(12)]

    def dot(self, x, y, colour):
        if 0 <= x < 20 and 0 <= y < 12:
            self.pixels[y][x] = colour


def text_overprints(ink, shade):
    """A letter T over a square: text printed over what lies beneath."""
    c = Plate()
    for y in range(4, 11):
        for x in range(8, 16):
            c.dot(x, y, shade)
    for x in range(4, 13):
        c.dot(x, 2, ink)
        c.dot(x, 3, ink)
    for y in range(2, 11):
        c.dot(8, y, ink)
        c.dot(9, y, ink)
    return c


def graphics_overprint(ink, shade):
    """Two overlapping squares, the upper one drawn over the lower."""
    c = Plate()
    for y in range(5, 11):
        for x in range(9, 17):
            c.dot(x, y, shade)
    for y in range(1, 8):
        for x in range(3, 12):
            if y in (1, 7) or x in (3, 11):
                c.dot(x, y, ink)
    return c


def plate_options():
    rows = [sum((p.pixels[y] for p in (text_overprints(BLACK, GREY), graphics_overprint(BLACK, GREY))), [])
            for y in range(12)]
    rows += [[FACE] * 40 for _ in range(12)]
    rows += [sum((p.pixels[y] for p in (text_overprints(GREY, WHITE), graphics_overprint(GREY, WHITE))), [])
             for y in range(12)]
    return rows


def main():
    folder = sys.argv[1]
    marks = [file_information(), page_numbers(), crop_marks(), registration_marks(), colour_bar(),
             densitometer(), negative(), emulsion(False), emulsion(True)]
    with open(folder + '/markbuttons.bmp', 'wb') as f:
        f.write(bmp4(side_by_side(marks)))
    with open(folder + '/sheetbuttons.bmp', 'wb') as f:
        f.write(bmp4(side_by_side([sheet_arrow(True), sheet_arrow(False)])))
    with open(folder + '/stylebuttons.bmp', 'wb') as f:
        f.write(bmp4(side_by_side([save_style(), delete_style()])))
    with open(folder + '/plateoptions.bmp', 'wb') as f:
        f.write(bmp4(plate_options()))


if __name__ == '__main__':
    main()
