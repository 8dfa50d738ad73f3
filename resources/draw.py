#!/usr/bin/env python3
"""Draws the program's own pictures: the two tiled wallpapers (GIF), the report designer's
icons and the program icon (ICO). Standard library only; the output is committed, so this
runs only when a picture changes:  python3 resources/draw.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.p = [[bg] * w for _ in range(h)]

    def px(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c if len(c) == 4 else c + (255,)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.px(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.px(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c, ring=False):
        for y in range(self.h):
            for x in range(self.w):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if d <= r * r and (not ring or d >= (r - 1.2) ** 2):
                    self.px(x, y, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(min(ys), max(ys) + 1):
            xs = []
            for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
                if (ya <= y < yb) or (yb <= y < ya):
                    xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(round(a)), int(round(b)) + 1):
                    self.px(x, y, c)


# ---------------------------------------------------------------- writers

def write_ico(cv, path):
    rows = bytearray()
    for y in reversed(range(cv.h)):
        for x in range(cv.w):
            r, g, b, a = cv.p[y][x]
            rows += bytes((b, g, r, a))
    stride = ((cv.w + 31) // 32) * 4
    mask = bytearray()
    for y in reversed(range(cv.h)):
        row = bytearray(stride)
        for x in range(cv.w):
            if cv.p[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    dib = struct.pack('<IiiHHIIiiII', 40, cv.w, cv.h * 2, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = dib + rows + bytes(mask)
    head = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', cv.w % 256, cv.h % 256, 0, 0, 1, 32, len(image), 22)
    with open(path, 'wb') as f:
        f.write(head + entry + image)


def write_gif(cv, path):
    colours = sorted({cv.p[y][x][:3] for y in range(cv.h) for x in range(cv.w)})
    assert len(colours) <= 256, path
    index = {c: i for i, c in enumerate(colours)}
    table = b''.join(bytes(c) for c in colours) + bytes(3 * (256 - len(colours)))
    # LZW at a fixed 9-bit code width: a clear code before the table would need wider codes.
    clear, stop = 256, 257
    codes, room = [clear], 0
    for y in range(cv.h):
        for x in range(cv.w):
            if room == 254:
                codes.append(clear)
                room = 0
            codes.append(index[cv.p[y][x][:3]])
            room += 1
    codes.append(stop)
    bits, nbits, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits)
    blocks = b''.join(bytes((len(data[i:i + 255]),)) + data[i:i + 255] for i in range(0, len(data), 255))
    out = b'GIF89a' + struct.pack('<HHBBB', cv.w, cv.h, 0xF7, 0, 0) + table
    out += b',' + struct.pack('<HHHHB', 0, 0, cv.w, cv.h, 0) + bytes((8,)) + blocks + b'\x00;'
    with open(path, 'wb') as f:
        f.write(out)


# ---------------------------------------------------------------- wallpapers

def noise(seed):
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        yield state >> 16


def main_back():
    cv = Canvas(96, 96)
    rnd = noise(7)
    for y in range(96):
        for x in range(96):
            v = next(rnd) % 6
            cv.px(x, y, (52 + v, 70 + v, 104 + v))
    for staff in (20, 68):
        for k in range(5):
            cv.line(0, staff + 3 * k, 95, staff + 3 * k, (78, 98, 134))
    ink = (92, 114, 150)
    cv.disc(30, 32, 2, ink)
    cv.line(32, 32, 32, 22, ink)
    cv.disc(70, 80, 2, ink)
    cv.line(72, 80, 72, 70, ink)
    cv.line(72, 70, 75, 73, ink)
    return cv


def win_back():
    cv = Canvas(64, 64)
    rnd = noise(11)
    for y in range(64):
        for x in range(64):
            v = next(rnd) % 5
            cv.px(x, y, (236 + v, 232 + v, 220 + v))
    for k in range(0, 64, 16):
        cv.line(0, k, 63, k, (230, 226, 214))
    return cv


# ---------------------------------------------------------------- icons

BLACK, GREY, DARK = (30, 30, 30), (150, 150, 150), (80, 80, 80)
BLUE, RED, GREEN = (40, 80, 200), (205, 40, 40), (30, 150, 50)
YELLOW, WHITE, PAPER = (240, 200, 40), (255, 255, 255), (250, 250, 245)


def icon():
    return Canvas(16, 16)


def text_lines(widths, align):
    cv = icon()
    for k, w in enumerate(widths):
        y = 2 + 3 * k
        x0 = {'left': 1, 'right': 15 - w, 'center': (16 - w) // 2}[align]
        cv.line(x0, y, x0 + w - 1, y, BLACK)
    return cv


def align_boxes(kind):
    cv = icon()
    if kind in ('top', 'bottom', 'middle'):
        guide = {'top': 1, 'bottom': 14, 'middle': 7}[kind]
        cv.line(0, guide, 15, guide, RED)
        for x0, h in ((2, 8), (9, 5)):
            y0 = {'top': 2, 'bottom': 14 - h, 'middle': 8 - h // 2}[kind]
            cv.rect(x0, y0, x0 + 4, y0 + h - 1, BLUE)
    else:
        guide = {'left': 1, 'right': 14, 'center': 7}[kind]
        cv.line(guide, 0, guide, 15, RED)
        for y0, w in ((2, 8), (9, 5)):
            x0 = {'left': 2, 'right': 14 - w, 'center': 8 - w // 2}[kind]
            cv.rect(x0, y0, x0 + w - 1, y0 + 4, BLUE)
    return cv


def align_spread():
    cv = icon()
    for x0 in (1, 6, 11):
        cv.rect(x0, 4, x0 + 3, 11, BLUE)
    cv.line(0, 14, 15, 14, RED)
    return cv


def border(side):
    cv = icon()
    cv.frame(2, 2, 13, 13, GREY)
    for k in range(4, 12, 2):
        cv.px(k, 7, GREY)
        cv.px(7, k, GREY)
    if side == 'top':
        cv.rect(2, 2, 13, 3, BLACK)
    if side == 'bottom':
        cv.rect(2, 12, 13, 13, BLACK)
    if side == 'left':
        cv.rect(2, 2, 3, 13, BLACK)
    if side == 'right':
        cv.rect(12, 2, 13, 13, BLACK)
    return cv


def colour_bar(cv, c):
    cv.rect(0, 13, 15, 15, c)
    return cv


def border_colour():
    cv = icon()
    cv.frame(3, 1, 12, 10, BLACK)
    cv.frame(4, 2, 11, 9, BLACK)
    return colour_bar(cv, RED)


def fill_colour():
    cv = icon()
    cv.poly([(2, 6), (7, 1), (12, 6), (7, 11)], GREY)
    cv.line(2, 6, 7, 1, BLACK)
    cv.line(7, 1, 12, 6, BLACK)
    cv.line(12, 6, 7, 11, BLACK)
    cv.line(7, 11, 2, 6, BLACK)
    cv.rect(13, 6, 14, 9, BLUE)
    return colour_bar(cv, BLUE)


def cross(c=RED):
    cv = icon()
    for d in (0, 1):
        cv.line(3 + d, 3, 12 + d, 12, c)
        cv.line(12 + d, 3, 3 + d, 12, c)
    return cv


def check():
    cv = icon()
    for d in (0, 1):
        cv.line(2, 8 + d, 6, 12 + d, GREEN)
        cv.line(6, 12 + d, 13, 3 + d, GREEN)
    return cv


def page(cv, x0, y0, x1, y1):
    cv.rect(x0, y0, x1, y1, PAPER)
    cv.frame(x0, y0, x1, y1, DARK)


def pencil():
    cv = icon()
    cv.poly([(3, 10), (10, 3), (13, 6), (6, 13)], YELLOW)
    cv.line(3, 10, 10, 3, BLACK)
    cv.line(6, 13, 13, 6, BLACK)
    cv.line(10, 3, 13, 6, BLACK)
    cv.poly([(3, 10), (6, 13), (1, 15)], DARK)
    return cv


def copy_pages():
    cv = icon()
    page(cv, 1, 1, 9, 11)
    page(cv, 6, 4, 14, 14)
    for y in (7, 9, 11):
        cv.line(8, y, 12, y, GREY)
    return cv


def scissors():
    cv = icon()
    cv.line(4, 1, 10, 10, DARK)
    cv.line(11, 1, 5, 10, DARK)
    cv.disc(4, 12, 2, RED, ring=True)
    cv.disc(11, 12, 2, RED, ring=True)
    return cv


def minus(c=RED):
    cv = icon()
    cv.rect(2, 6, 13, 9, c)
    return cv


def plus(c=GREEN):
    cv = icon()
    cv.rect(2, 6, 13, 9, c)
    cv.rect(6, 2, 9, 13, c)
    return cv


def field():
    cv = icon()
    cv.rect(0, 4, 15, 11, WHITE)
    cv.frame(0, 4, 15, 11, DARK)
    cv.line(3, 6, 3, 9, BLACK)
    cv.line(12, 6, 12, 9, GREY)
    cv.line(4, 6, 6, 6, BLACK)
    cv.line(4, 9, 6, 9, BLACK)
    return cv


def font():
    cv = icon()
    for d in (0, 1):
        cv.line(2 + d, 14, 7 + d, 1, BLACK)
        cv.line(8 + d, 1, 13 + d, 14, BLACK)
    cv.line(5, 9, 11, 9, BLACK)
    return cv


def mask():
    cv = icon()
    cv.rect(0, 4, 15, 11, WHITE)
    cv.frame(0, 4, 15, 11, DARK)
    for x in (3, 7, 11):
        cv.rect(x, 7, x + 1, 8, BLUE)
    return cv


def arrow(up):
    cv = icon()
    pts = [(8, 1), (14, 8), (10, 8), (10, 14), (6, 14), (6, 8), (2, 8)]
    if not up:
        pts = [(x, 15 - y) for x, y in pts]
    cv.poly(pts, BLUE)
    return cv


def new_file():
    cv = icon()
    cv.poly([(3, 1), (10, 1), (13, 4), (13, 14), (3, 14)], PAPER)
    cv.line(3, 1, 10, 1, DARK)
    cv.line(10, 1, 13, 4, DARK)
    cv.line(13, 4, 13, 14, DARK)
    cv.line(13, 14, 3, 14, DARK)
    cv.line(3, 14, 3, 1, DARK)
    cv.line(10, 1, 10, 4, DARK)
    cv.line(10, 4, 13, 4, DARK)
    return cv


def folder():
    cv = icon()
    cv.rect(1, 3, 6, 5, YELLOW)
    cv.rect(1, 5, 14, 13, YELLOW)
    cv.frame(1, 5, 14, 13, DARK)
    cv.line(1, 3, 6, 3, DARK)
    cv.line(1, 3, 1, 5, DARK)
    return cv


def clipboard():
    cv = icon()
    cv.rect(2, 2, 13, 15, (170, 120, 60))
    page(cv, 4, 4, 11, 13)
    cv.rect(5, 1, 10, 3, DARK)
    return cv


def printer():
    cv = icon()
    page(cv, 4, 1, 11, 6)
    cv.rect(1, 6, 14, 11, GREY)
    cv.frame(1, 6, 14, 11, DARK)
    page(cv, 4, 10, 11, 14)
    cv.px(12, 8, GREEN)
    return cv


def relation(left, right):
    cv = icon()
    cv.rect(0, 5, 4, 10, BLUE)
    cv.rect(11, 5, 15, 10, BLUE)
    cv.line(5, 7, 10, 7, BLACK)
    for end, x, d in ((left, 5, 1), (right, 10, -1)):
        if end == 'many':
            cv.line(x, 5, x + 2 * d, 7, BLACK)
            cv.line(x, 9, x + 2 * d, 7, BLACK)
    return cv


def root():
    cv = icon()
    cv.rect(5, 1, 10, 4, BLUE)
    cv.line(7, 5, 7, 8, BLACK)
    cv.line(2, 8, 13, 8, BLACK)
    for x in (2, 13):
        cv.line(x, 8, x, 10, BLACK)
    cv.rect(0, 11, 4, 14, GREEN)
    cv.rect(11, 11, 15, 14, GREEN)
    return cv


def floppy():
    cv = icon()
    cv.rect(1, 1, 14, 14, BLUE)
    cv.rect(4, 1, 11, 5, WHITE)
    cv.rect(9, 2, 10, 4, DARK)
    cv.rect(3, 9, 12, 14, PAPER)
    return cv


def magnifier():
    cv = icon()
    cv.disc(6, 6, 5, (200, 225, 250))
    cv.disc(6, 6, 5, DARK, ring=True)
    for d in (0, 1):
        cv.line(10 + d, 10, 14 + d, 14, DARK)
    return cv


def pointer():
    cv = icon()
    pts = [(3, 1), (3, 13), (6, 10), (9, 15), (11, 14), (8, 9), (12, 9)]
    cv.poly(pts, WHITE)
    for a, b in zip(pts, pts[1:] + pts[:1]):
        cv.line(*a, *b, BLACK)
    return cv


DESIGNER_ICONS = {
    'AlignBoth': lambda: text_lines([14, 14, 14, 14, 8], 'left'),
    'AlignBottom': lambda: align_boxes('bottom'),
    'AlignCenter': lambda: align_boxes('center'),
    'AlignLeft': lambda: align_boxes('left'),
    'AlignMiddle': lambda: align_boxes('middle'),
    'AlignRight': lambda: align_boxes('right'),
    'AlignSpread': align_spread,
    'AlignTop': lambda: align_boxes('top'),
    'BorderBottom': lambda: border('bottom'),
    'BorderColor': border_colour,
    'BorderLeft': lambda: border('left'),
    'BorderRight': lambda: border('right'),
    'BorderTop': lambda: border('top'),
    'Cancel': cross,
    'Change': pencil,
    'Copy': copy_pages,
    'Cut': scissors,
    'Delete': minus,
    'Field': field,
    'FillColor': fill_colour,
    'Font': font,
    'Insert': plus,
    'Mask': mask,
    'MoveDown': lambda: arrow(False),
    'MoveUp': lambda: arrow(True),
    'NewFile': new_file,
    'Ok': check,
    'OpenFile': folder,
    'Paste': clipboard,
    'Print': printer,
    'Relation': lambda: relation('one', 'one'),
    'Relation1M': lambda: relation('one', 'many'),
    'RelationM1': lambda: relation('many', 'one'),
    'Root': root,
    'SaveFile': floppy,
    'Search': magnifier,
    'Select': pointer,
}


def document(band):
    cv = icon()
    page(cv, 2, 0, 13, 15)
    for y in (3, 5, 7, 9, 11):
        cv.line(4, y, 11, y, GREY)
    if band:
        cv.rect(2, 10, 13, 14, band)
    return cv


# The output choice's buttons: the printer and the three output files, and its OK and Cancel.
OUTPUT_ICONS = {
    'EXP_PRI.ICO': printer,
    'EXP_TXT.ICO': lambda: document(None),
    'EXP_PDF.ICO': lambda: document(RED),
    'EXP_HTM.ICO': lambda: document(BLUE),
    'WAOk.ico': check,
    'WACancel.ico': cross,
}


def program_icon():
    cv = Canvas(32, 32)
    cv.disc(15.5, 15.5, 15, (52, 70, 104))
    ink = (250, 230, 160)
    cv.disc(10, 22, 3.5, ink)
    cv.disc(21, 19, 3.5, ink)
    cv.rect(13, 7, 14, 22, ink)
    cv.rect(24, 4, 25, 19, ink)
    cv.poly([(13, 7), (25, 4), (25, 8), (13, 11)], ink)
    return cv


def main():
    write_gif(main_back(), os.path.join(HERE, 'images', 'RBmainback.gif'))
    write_gif(win_back(), os.path.join(HERE, 'images', 'RBwinback.gif'))
    write_ico(program_icon(), os.path.join(HERE, 'icons', 'gigdates.ico'))
    for name, draw in DESIGNER_ICONS.items():
        write_ico(draw(), os.path.join(HERE, 'icons', 'b_' + name + '.ICO'))
    for name, draw in OUTPUT_ICONS.items():
        write_ico(draw(), os.path.join(HERE, 'icons', name))


if __name__ == '__main__':
    os.makedirs(os.path.join(HERE, 'images'), exist_ok=True)
    os.makedirs(os.path.join(HERE, 'icons'), exist_ok=True)
    main()
