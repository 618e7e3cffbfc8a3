#!/usr/bin/python3
"""Writes the button image strips and drag cursors of the tool bars (resources/barstoolbar.rc).

usage: barsimages.py <folder>
Each strip is a 16-colour bitmap of square cells, 10 columns wide, on the light grey that the
program recolours to the button face (black, dark grey and white follow the button text, shadow
and highlight colours too). A cell whose command has a button shows a pictogram of it; the other
cells show a small neutral mark. Pictograms are drawn once on a 16-unit grid and rendered at both
cell sizes (16 and 24 pixels), so the two strips show the same pictures. The files are the same on
every run.
"""
import math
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


class Cell:
    """One square cell. Drawing takes coordinates of the 16-pixel grid: pixel i of a 16-pixel
    cell covers [i - 0.5, i + 0.5]; a 24-pixel cell maps the same area onto its own pixels."""

    def __init__(self, size):
        self.size = size
        self.scale = size / 16.0
        self.pixels = [[FACE] * size for _ in range(size)]

    def unit(self, p):
        """The grid coordinate of the centre of pixel p."""
        return (p + 0.5) / self.scale - 0.5

    def pixel(self, v):
        """The pixel that holds grid coordinate v."""
        return min(self.size - 1, max(0, int(math.floor((v + 0.5) * self.scale))))

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def area(self, inside, fill, edge=BLACK):
        """Fills the pixels whose centres pass `inside`; those next to an outside pixel get
        `edge` (None: no edge)."""
        n = self.size
        mask = [[inside(self.unit(x), self.unit(y)) for x in range(n)] for y in range(n)]
        for y in range(n):
            for x in range(n):
                if not mask[y][x]:
                    continue
                border = any(not (0 <= x + dx < n and 0 <= y + dy < n) or not mask[y + dy][x + dx]
                             for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                colour = edge if border and edge is not None else fill
                if colour is not None:
                    self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, fill, edge=BLACK):
        """The rectangle covering grid pixels x0..x1, y0..y1."""
        self.area(lambda u, v: x0 - 0.5 <= u < x1 + 0.5 and y0 - 0.5 <= v < y1 + 0.5, fill, edge)

    def ellipse(self, cx, cy, rx, ry, fill, edge=BLACK):
        self.area(lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0, fill, edge)

    def polygon(self, points, fill, edge=BLACK):
        def inside(u, v):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > v) != (by > v) and u < ax + (v - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        self.area(inside, fill, edge)

    def line(self, points, colour=BLACK, width=1):
        """A polyline; width 1 is one pixel at every size, wider lines grow with the cell."""
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            if width == 1:
                self._thin(self.pixel(ax), self.pixel(ay), self.pixel(bx), self.pixel(by), colour)
            else:
                self._thick(ax, ay, bx, by, width * self.scale / 2.0, colour)

    def _thin(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if (x0, y0) == (x1, y1):
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def _thick(self, ax, ay, bx, by, half, colour):
        ax, ay, bx, by = ((c + 0.5) * self.scale - 0.5 for c in (ax, ay, bx, by))
        length = (bx - ax) ** 2 + (by - ay) ** 2
        for y in range(self.size):
            for x in range(self.size):
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / length))
                if math.hypot(x - ax - t * (bx - ax), y - ay - t * (by - ay)) <= half:
                    self.pixels[y][x] = colour


# Pieces that several pictograms share.

def page(c, x0=3, y0=1, x1=12, y1=14, fold=3, fill=WHITE):
    c.polygon([(x0 - .5, y0 - .5), (x1 - fold + .5, y0 - .5), (x1 + .5, y0 + fold - .5), (x1 + .5, y1 + .5),
               (x0 - .5, y1 + .5)], fill)
    c.line([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)])


def slide(c, x0=1, y0=3, x1=14, y1=12, fill=WHITE):
    c.rect(x0, y0, x1, y1, fill)


def text_lines(c, x0, y0, x1, count, gap=2, colour=NAVY):
    for i in range(count):
        c.line([(x0, y0 + i * gap), (x1, y0 + i * gap)], colour)


def magnifier(c):
    c.ellipse(6, 6, 4.6, 4.6, WHITE)
    c.line([(9.5, 9.5), (14, 14)], BLACK, 2)


def triangle(c, x, direction, colour=BLACK, half=4):
    """A playing triangle whose flat side stands at x."""
    tip = x + direction * half * 1.5
    c.polygon([(x, 7.5 - half), (tip, 7.5), (x, 7.5 + half)], colour, None)


def bar(c, x, colour=BLACK):
    c.rect(x, 3, x + 1, 12, colour, None)


def arrow(c, direction, colour=GREEN):
    """A broad arrow pointing (dx, dy)."""
    dx, dy = direction
    shaft = [(-5, -1.5), (0, -1.5), (0, -4.5), (5, 0), (0, 4.5), (0, 1.5), (-5, 1.5)]
    c.polygon([(7.5 + dx * px - dy * py, 7.5 + dy * px + dx * py) for px, py in shaft], colour)


def letter(c, strokes, colour=BLACK, width=2):
    for stroke in strokes:
        c.line(stroke, colour, width)


def clock(c, cx=7.5, cy=7.5, r=6.2):
    c.ellipse(cx, cy, r, r, WHITE)
    c.line([(cx, cy - r + 2), (cx, cy), (cx + r - 2.5, cy)], BLACK)


def cross(c, colour=RED):
    c.line([(4, 4), (11, 11)], colour, 2)
    c.line([(11, 4), (4, 11)], colour, 2)


def plus(c, x, y, colour=BLACK, r=2):
    c.line([(x - r, y), (x + r, y)], colour)
    c.line([(x, y - r), (x, y + r)], colour)


def regular(n, cx=7.5, cy=7.5, r=6.5, turn=-90.0, inner=None):
    """Corners of a regular polygon, or of a star when `inner` gives the inner radius."""
    points = []
    steps = n * 2 if inner else n
    for i in range(steps):
        radius = r if not inner or i % 2 == 0 else inner
        a = math.radians(turn + 360.0 * i / steps)
        points.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return points


# Pictograms of the commands.

def new(c):
    page(c)


def open_(c):
    c.polygon([(1, 4), (5, 4), (6, 5), (12, 5), (12, 13), (1, 13)], YELLOW)
    c.polygon([(3.5, 8), (15, 8), (12.5, 13.4), (1, 13.4)], OLIVE)


def save(c):
    c.rect(1, 1, 14, 14, NAVY)
    c.rect(4, 1, 11, 6, WHITE)
    c.rect(8, 2, 9, 4, NAVY, None)
    c.rect(4, 9, 11, 14, GREY)


def import_(c):
    page(c, 6, 1, 14, 14)
    arrow(c, (1, 0))


def print_(c):
    c.rect(4, 1, 11, 6, WHITE)
    c.rect(1, 6, 14, 11, GREY)
    c.rect(4, 10, 11, 14, WHITE)
    c.rect(11, 7, 12, 7, LIME, None)


def cut(c):
    c.line([(4, 1), (10, 10)], BLACK)
    c.line([(11, 1), (5, 10)], BLACK)
    c.ellipse(4, 12, 2.5, 2.5, WHITE)
    c.ellipse(11, 12, 2.5, 2.5, WHITE)


def copy(c):
    page(c, 1, 1, 9, 10, 2)
    page(c, 6, 5, 14, 14, 2)


def paste(c):
    c.rect(1, 2, 11, 14, OLIVE)
    c.rect(4, 1, 8, 3, GREY)
    page(c, 6, 6, 14, 14, 2)


def about(c):
    c.ellipse(7.5, 7.5, 6.8, 6.8, BLUE)
    c.rect(7, 3, 8, 4, WHITE, None)
    c.rect(7, 6, 8, 11, WHITE, None)


def context_help(c):
    c.polygon([(1, 1), (1, 12), (3.5, 9.5), (5.5, 14), (7, 13.3), (5, 9), (8.5, 9)], WHITE)
    letter(c, [[(9, 4), (10, 2), (12, 2), (13, 4), (11, 6), (11, 8)]], BLUE, 1.5)
    c.rect(11, 10, 11, 11, BLUE, None)


def zoom(c):
    magnifier(c)


def zoom_in(c):
    magnifier(c)
    plus(c, 6, 6)


def zoom_out(c):
    magnifier(c)
    c.line([(4, 6), (8, 6)])


def zoom_actual(c):
    magnifier(c)
    c.line([(5, 4), (6, 3), (6, 9)])


def zoom_selection(c):
    c.rect(1, 1, 8, 8, None, BLUE)
    magnifier(c)
    c.rect(4, 4, 8, 8, CYAN)


def zoom_all(c):
    magnifier(c)
    c.rect(3, 3, 5, 5, RED)
    c.ellipse(7.5, 7.5, 1.8, 1.8, BLUE)


def zoom_page(c):
    magnifier(c)
    c.rect(4, 3, 8, 9, WHITE)


def select(c):
    c.polygon([(3, 1), (3, 13), (6, 10), (8.5, 15), (10.5, 14), (8, 9), (12, 9)], WHITE)


def shape_edit(c):
    c.line([(2, 12), (4, 5), (9, 3), (13, 9)], BLACK)
    for x, y in ((2, 12), (9, 3), (13, 9)):
        c.rect(x - 1, y - 1, x + 1, y + 1, WHITE)


def rectangle(c):
    c.rect(1, 3, 14, 12, CYAN)


def ellipse(c):
    c.ellipse(7.5, 7.5, 7, 5, YELLOW)


def star(c):
    c.polygon(regular(5, r=7.3, inner=3.2), YELLOW)


def freehand(c):
    c.line([(1, 11), (3, 8), (5, 7), (6, 9), (8, 11), (10, 10), (11, 6), (12, 3), (14, 2)], BLACK, 1.4)


def bezier(c):
    c.line([(1, 13), (3, 7), (7, 4), (11, 6), (14, 13)], BLACK)
    c.line([(1, 13), (3, 2)], GREY)
    c.line([(14, 13), (12, 2)], GREY)
    c.rect(2, 1, 4, 3, BLUE, None)
    c.rect(11, 1, 13, 3, BLUE, None)


def text_tool(c):
    letter(c, [[(2, 14), (7.5, 1), (13, 14)], [(4.5, 9), (10.5, 9)]])


def paragraph_text(c):
    c.rect(1, 1, 14, 14, WHITE, GREY)
    letter(c, [[(3, 12), (6, 3), (9, 12)], [(4, 9), (8, 9)]], BLACK, 1.4)
    text_lines(c, 10, 6, 12, 4)


def outline_pen(c):
    c.polygon([(7.5, 14.5), (3, 7), (6, 1), (9, 1), (12, 7)], GREY)
    c.line([(7.5, 5), (7.5, 13)], BLACK)
    c.ellipse(7.5, 7, 1, 1, WHITE, None)


def no_outline(c):
    c.rect(1, 1, 14, 14, None, GREY)
    cross(c)


def outline_width(width):
    def draw(c):
        if width == 0:
            c.line([(1, 7), (14, 7)], BLACK)
            c.line([(1, 11), (14, 11)], GREY)
        else:
            c.rect(1, 8 - width // 2, 14, 8 - width // 2 + width - 1, BLACK, None)
    return draw


def outline_colour(c):
    for i, colour in enumerate((RED, YELLOW, LIME, BLUE)):
        c.rect(1 + i * 3.5, 10, 3.5 + i * 3.5, 14, colour, None)
    c.rect(2, 1, 13, 7, None, BLACK)
    c.rect(3, 2, 12, 6, None, BLACK)


def outline_plain(colour):
    def draw(c):
        c.rect(1, 1, 14, 14, FACE, GREY)
        c.rect(3, 3, 12, 12, None, colour)
        c.rect(4, 4, 11, 11, None, colour)
    return draw


def bucket(c, colour):
    c.polygon([(1, 7), (7, 1), (13, 7), (7, 13)], WHITE)
    c.polygon([(2.5, 8.5), (11.5, 8.5), (7, 13)], colour, None)
    c.line([(13, 8), (14, 11), (13, 13)], colour, 1.5)


def fill_flyout(c):
    bucket(c, RED)


def uniform_fill(c):
    bucket(c, BLUE)


def no_fill(c):
    c.rect(1, 1, 14, 14, WHITE, GREY)
    cross(c)


def fill_plain(colour):
    def draw(c):
        c.rect(2, 2, 13, 13, colour)
    return draw


def fountain_fill(c):
    c.rect(1, 1, 14, 14, WHITE)
    for x, colour in ((2, NAVY), (5, BLUE), (8, TEAL), (11, CYAN)):
        c.rect(x, 2, x + 2, 13, colour, None)


def pattern_fill(c):
    c.rect(1, 1, 14, 14, WHITE)
    c.area(lambda u, v: 1.5 <= u <= 13.5 and 1.5 <= v <= 13.5 and (int(u // 3) + int(v // 3)) % 2 == 0, BLACK,
           None)


def texture_fill(c):
    c.rect(1, 1, 14, 14, OLIVE)
    for x, y in ((3, 3), (8, 2), (11, 6), (4, 9), (9, 11), (12, 12), (6, 6), (2, 12)):
        c.rect(x, y, x + 1, y, YELLOW, None)


def hatch_fill(c):
    c.rect(1, 1, 14, 14, WHITE)
    c.area(lambda u, v: 1.5 <= u <= 13.5 and 1.5 <= v <= 13.5 and (u + v) % 4 < 1, PURPLE, None)


def spelling(c):
    letter(c, [[(1, 8), (3, 1), (5, 8)], [(2, 5), (4, 5)], [(7, 1), (7, 8), (9, 8), (10, 6), (9, 4.5), (7, 4.5)],
               [(9, 4.5), (10, 3), (9, 1), (7, 1)]], BLACK, 1)
    c.line([(4, 11), (7, 14), (14, 6)], GREEN, 2)


def bold(c):
    letter(c, [[(4, 2), (4, 13), (10, 13), (12, 11), (12, 9), (10, 7.5), (4, 7.5)],
               [(10, 7.5), (11.5, 6), (11.5, 4), (10, 2), (4, 2)]], BLACK, 2.4)


def italic(c):
    letter(c, [[(9, 2), (6, 13)], [(7, 2), (12, 2)], [(3, 13), (8, 13)]], BLACK, 1.6)


def underline(c):
    letter(c, [[(4, 1), (4, 8), (6, 10), (9, 10), (11, 8), (11, 1)]], BLACK, 1.6)
    c.line([(2, 13), (13, 13)], BLACK, 1.6)


def align(kind):
    # "justify" fills every line; "justify_last" all but the last, which starts at the left;
    # "none" leaves each line where it starts.
    lengths = (12, 8, 12, 6, 12) if kind != "justify_last" else (12, 12, 12, 12, 6)
    starts = (2, 5, 3, 6, 2)

    def draw(c):
        for i, length in enumerate(lengths):
            full = kind == "justify" and i < len(lengths) - 1
            n = 12 if full else length
            x0 = {"left": 2, "centre": 8 - n // 2, "right": 14 - n, "none": starts[i]}.get(kind, 2)
            n = min(n, 14 - x0)
            c.line([(x0, 3 + i * 2.5), (x0 + n - 1, 3 + i * 2.5)], BLACK)
    return draw


def bullets(c):
    for i in range(3):
        c.rect(2, 2 + i * 4.5, 3, 3 + i * 4.5, BLUE, None)
        c.line([(6, 2.5 + i * 4.5), (13, 2.5 + i * 4.5)], BLACK)


def insert_slides(c):
    slide(c, 1, 4, 11, 12)
    plus(c, 12, 3, GREEN, 2.5)


def launcher(c):
    for x, y, colour in ((1, 1, RED), (8, 1, LIME), (1, 8, BLUE), (8, 8, YELLOW)):
        c.rect(x, y, x + 5, y + 5, colour)


def slide_view(c):
    slide(c)
    c.rect(3, 5, 12, 6, NAVY, None)
    text_lines(c, 4, 8, 10, 2)


def sorter(c):
    for x, y in ((1, 1), (8, 1), (1, 8), (8, 8)):
        c.rect(x, y + 1, x + 5, y + 5, WHITE)


def outline_view(c):
    for i, (x, w) in enumerate(((1, 12), (4, 9), (4, 7), (1, 12), (4, 8))):
        c.line([(x, 2 + i * 2.7), (x + w, 2 + i * 2.7)], NAVY if x == 1 else BLACK)


def background_view(c):
    slide(c, fill=CYAN)
    c.polygon([(1.5, 12), (5, 7), (8, 10), (10, 8), (14, 12)], GREEN, None)


def layouts(c):
    slide(c)
    c.rect(3, 5, 12, 6, None, GREY)
    c.rect(3, 8, 7, 10, None, GREY)
    c.rect(9, 8, 12, 10, None, GREY)


def notes(c):
    page(c, 2, 1, 13, 14, 0)
    c.rect(4, 2, 11, 7, CYAN)
    text_lines(c, 4, 9, 11, 3)


def animation_view(c):
    c.rect(1, 2, 14, 13, BLACK)
    for x in (3, 6, 9, 12):
        c.rect(x, 3, x, 3, WHITE, None)
        c.rect(x, 12, x, 12, WHITE, None)
    c.rect(2, 5, 7, 10, CYAN, None)
    c.rect(9, 5, 13, 10, CYAN, None)


def timeline(c):
    c.line([(1, 13), (14, 13)], BLACK)
    for x in (1, 5, 9, 13):
        c.line([(x, 12), (x, 14)], BLACK)
    c.rect(2, 2, 8, 4, BLUE, None)
    c.rect(5, 6, 12, 8, RED, None)
    c.rect(3, 9, 6, 10, GREEN, None)


def properties(c):
    c.rect(2, 1, 13, 14, WHITE)
    for y in (4, 8, 12):
        c.rect(4, y - 1, 5, y, BLACK, None)
        c.line([(7, y - .5), (11, y - .5)], NAVY)


def slide_properties(c):
    slide(c, 1, 1, 11, 9)
    c.rect(6, 6, 14, 14, WHITE)
    text_lines(c, 8, 8, 12, 3)


def include_in_show(c):
    slide(c, 1, 1, 12, 10)
    c.line([(5, 10), (8, 13), (14, 5)], GREEN, 2)


def show_timings(c):
    slide(c, 1, 1, 12, 9)
    clock(c, 10, 10, 4.6)


def outline_move(direction):
    def draw(c):
        arrow(c, direction)
    return draw


def plain_font(c):
    letter(c, [[(1, 13), (5, 2), (9, 13)], [(2.5, 9), (7.5, 9)]], BLACK, 1)
    c.ellipse(12, 11, 2.2, 2.2, None, BLACK)
    c.line([(14.2, 8), (14.2, 13)], BLACK)


def go_to_start(c):
    bar(c, 2)
    triangle(c, 10, -1)
    triangle(c, 14, -1)


def step_backward(c):
    triangle(c, 10, -1)
    bar(c, 11)


def play_backward(c):
    triangle(c, 12, -1, GREEN, 5)


def stop(c):
    c.rect(3, 3, 12, 12, RED, None)


def play_forward(c):
    triangle(c, 3, 1, GREEN, 5)


def step_forward(c):
    bar(c, 3)
    triangle(c, 5, 1)


def go_to_end(c):
    triangle(c, 1, 1)
    triangle(c, 5, 1)
    bar(c, 12)


def screen(c):
    c.rect(1, 1, 14, 11, WHITE)
    c.line([(7.5, 11), (7.5, 14)], BLACK)
    c.line([(5, 14), (10, 14)], BLACK)


def run_show(c):
    screen(c)
    c.polygon([(5.5, 3), (11, 6), (5.5, 9)], GREEN, None)


def run_current_slide(c):
    screen(c)
    c.rect(3, 3, 7, 8, CYAN, None)
    c.polygon([(8.5, 3.5), (12.5, 6), (8.5, 8.5)], GREEN, None)


def font_name(c):
    letter(c, [[(1, 13), (4.5, 3), (8, 13)], [(2.5, 9.5), (6.5, 9.5)]], BLACK, 1.4)
    c.ellipse(11.5, 11, 2.3, 2.3, None, BLACK)
    c.line([(14, 8.5), (14, 13)], BLACK)


def font_size(c):
    letter(c, [[(1, 13), (4.5, 3), (8, 13)], [(2.5, 9.5), (6.5, 9.5)]], BLACK, 1.4)
    c.polygon([(10, 6), (12.5, 2.5), (15, 6)], BLACK, None)
    c.polygon([(10, 9), (12.5, 12.5), (15, 9)], BLACK, None)


def handout(c):
    page(c, 2, 1, 13, 14, 0)
    for y in (3, 8):
        c.rect(4, y, 7, y + 3, CYAN, GREY)
        text_lines(c, 9, y + 1, 11, 2)


def insert_picture(c):
    c.rect(1, 2, 14, 13, WHITE)
    c.ellipse(10, 5.5, 1.6, 1.6, YELLOW, None)
    c.polygon([(1.5, 12.5), (5.5, 6), (9, 12.5)], GREEN, None)


def insert_object(c):
    c.rect(1, 2, 14, 13, WHITE)
    c.rect(3, 4, 7, 8, RED, None)
    c.ellipse(10, 9, 2.5, 2.5, BLUE, None)


def not_here(c):
    slide(c, 1, 3, 14, 12, FACE)
    c.ellipse(7.5, 7.5, 3.5, 3.5, RED, None)
    c.line([(5.5, 7.5), (9.5, 7.5)], WHITE, 1.2)


def go_to_time(c):
    clock(c, 7.5, 7.5, 5.5)
    c.line([(1, 14), (14, 14)], BLUE)


# The library shapes: polygons on the 16-unit grid.
LIBRARY_SHAPES = [
    [(1, 5), (9, 5), (9, 1.5), (14.5, 7.5), (9, 13.5), (9, 10), (1, 10)],                           # arrow right
    [(14, 5), (6, 5), (6, 1.5), (0.5, 7.5), (6, 13.5), (6, 10), (14, 10)],                          # arrow left
    [(5, 14), (5, 6), (1.5, 6), (7.5, 0.5), (13.5, 6), (10, 6), (10, 14)],                          # arrow up
    [(5, 1), (5, 9), (1.5, 9), (7.5, 14.5), (13.5, 9), (10, 9), (10, 1)],                           # arrow down
    [(0.5, 7.5), (4.5, 3), (4.5, 5.5), (10.5, 5.5), (10.5, 3), (14.5, 7.5), (10.5, 12), (10.5, 9.5), (4.5, 9.5),
     (4.5, 12)],                                                                                     # double arrow
    [(7.5, 1), (14.5, 14), (0.5, 14)],                                                              # triangle
    [(1, 1), (14, 14), (1, 14)],                                                                    # right triangle
    [(7.5, 0.5), (14.5, 7.5), (7.5, 14.5), (0.5, 7.5)],                                             # diamond
    regular(5, r=7.2),                                                                              # pentagon
    regular(6, r=7.2, turn=0),                                                                      # hexagon
    regular(8, r=7.2, turn=22.5),                                                                   # octagon
    [(4, 3), (14.5, 3), (11, 12), (0.5, 12)],                                                       # parallelogram
    [(4, 3), (11, 3), (14.5, 12), (0.5, 12)],                                                       # trapezoid
    [(5, 0.5), (10, 0.5), (10, 5), (14.5, 5), (14.5, 10), (10, 10), (10, 14.5), (5, 14.5), (5, 10), (0.5, 10),
     (0.5, 5), (5, 5)],                                                                              # cross
    regular(4, r=7.3, inner=2.5),                                                                   # four-point star
    regular(6, r=7.3, inner=4),                                                                     # six-point star
    regular(8, r=7.3, inner=4.5, turn=0),                                                           # seal
    [(0.5, 2), (14.5, 2), (14.5, 10), (6, 10), (3, 14), (3.5, 10), (0.5, 10)],                      # callout
    [(0.5, 2), (10, 2), (14.5, 7.5), (10, 13), (0.5, 13)],                                          # pointer
    [(0.5, 2), (10, 2), (14.5, 7.5), (10, 13), (0.5, 13), (4.5, 7.5)],                              # chevron tab
    [(3, 1), (12, 1), (14.5, 4), (14.5, 14), (0.5, 14), (0.5, 4)],                                  # cut corners
    [(0.5, 4), (7.5, 0.5), (14.5, 4), (14.5, 11), (7.5, 14.5), (0.5, 11)],                          # cube face
    [(0.5, 0.5), (14.5, 0.5), (14.5, 10), (10, 14.5), (0.5, 14.5)],                                 # note
    [(1, 0.5), (14.5, 0.5), (10.5, 4.5), (14.5, 8.5), (3, 8.5), (3, 14.5), (1, 14.5)],              # flag
]
LIBRARY_COLOURS = [YELLOW, CYAN, LIME, MAGENTA]


def library_shape(index):
    def draw(c):
        c.polygon(LIBRARY_SHAPES[index], LIBRARY_COLOURS[index % len(LIBRARY_COLOURS)])
    return draw


def neutral(c):
    """The mark of a cell that no command uses."""
    c.rect(6, 6, 9, 9, None, GREY)


# Cells (row, column) of the application strips and of the shared strips, with their pictograms.
APP_CELLS = {
    (0, 7): about, (0, 9): go_to_time, (3, 3): bezier,
    (4, 0): slide_view, (4, 1): sorter, (4, 2): outline_view, (4, 3): background_view, (4, 4): layouts,
    (4, 5): notes, (4, 6): animation_view, (4, 7): timeline, (4, 8): properties,
    (5, 0): slide_properties, (5, 1): include_in_show, (5, 3): show_timings,
    (5, 4): outline_move((-1, 0)), (5, 5): outline_move((1, 0)), (5, 6): outline_move((0, 1)),
    (5, 7): outline_move((0, -1)), (5, 8): plain_font,
    (6, 0): go_to_start, (6, 1): step_backward, (6, 2): play_backward, (6, 3): stop, (6, 4): play_forward,
    (6, 5): step_forward, (6, 6): go_to_end, (6, 7): run_show, (6, 8): run_current_slide,
    (7, 0): font_name, (7, 1): font_size, (7, 2): handout, (7, 3): insert_object, (7, 4): insert_picture,
    (7, 5): not_here,
}
APP_CELLS.update({(8 + i // 10, i % 10): library_shape(i) for i in range(len(LIBRARY_SHAPES))})

SHARED_CELLS = {
    (0, 0): select, (0, 1): shape_edit, (0, 2): rectangle, (0, 3): ellipse, (0, 4): freehand, (0, 5): text_tool,
    (0, 6): paragraph_text, (0, 7): zoom, (0, 8): zoom_in, (0, 9): zoom_out,
    (1, 0): zoom_actual, (1, 1): zoom_selection, (1, 2): zoom_all, (1, 3): zoom_page, (1, 4): outline_pen,
    (1, 6): no_outline, (1, 7): outline_width(0), (1, 8): outline_width(1), (1, 9): outline_width(3),
    (2, 0): outline_width(5), (2, 1): outline_width(7), (2, 2): outline_colour, (2, 3): outline_plain(WHITE),
    (2, 4): outline_plain(BLACK),
    (3, 0): fill_flyout, (3, 1): uniform_fill, (3, 2): no_fill, (3, 3): fill_plain(WHITE), (3, 4): fill_plain(BLACK),
    (3, 8): fill_plain(GREY),
    (5, 0): new, (5, 1): open_, (5, 2): save, (5, 4): import_, (5, 6): print_,
    (6, 1): cut, (6, 2): copy, (6, 3): paste, (9, 9): spelling,
    (11, 1): fountain_fill, (11, 2): pattern_fill, (11, 3): texture_fill, (11, 4): hatch_fill,
    (15, 0): bold, (15, 1): italic, (15, 2): underline,
    (15, 6): align("left"), (15, 7): align("centre"), (15, 8): align("right"), (15, 9): align("justify"),
    (16, 0): align("justify_last"), (16, 1): align("none"), (16, 5): bullets,
    (21, 6): context_help, (21, 7): insert_slides, (21, 8): star, (28, 5): launcher,
}


def cell_image(cells, size, row, column):
    cell = Cell(size)
    cells.get((row, column), neutral)(cell)
    return cell.pixels


def strip_file(cells, size, rows):
    width, height = 10 * size, rows * size
    images = [[cell_image(cells, size, r, col) for col in range(10)] for r in range(rows)]
    stride = (width * 4 + 31) // 32 * 4
    pixels = bytearray()
    for y in reversed(range(height)):  # bottom-up
        line = [images[y // size][x // size][y % size][x % size] for x in range(width)]
        packed = bytearray((line[x] << 4) | line[x + 1] for x in range(0, width, 2))
        pixels += packed + bytes(stride - len(packed))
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
    strips = {"barsapp16.bmp": (APP_CELLS, 16, 11), "barsapp24.bmp": (APP_CELLS, 24, 11),
              "barsshared16.bmp": (SHARED_CELLS, 16, 29), "barsshared24.bmp": (SHARED_CELLS, 24, 29)}
    for name, (cells, size, rows) in strips.items():
        with open(folder + "/" + name, "wb") as f:
            f.write(strip_file(cells, size, rows))
    for name, mark in (("barsitemmove.cur", None), ("barsitemcopy.cur", "plus"), ("barsitemnodrop.cur", "nodrop")):
        with open(folder + "/" + name, "wb") as f:
            f.write(cursor_file(mark))


if __name__ == "__main__":
    main()
