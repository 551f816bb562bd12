"""The game's pictures, drawn through cairo at the size the scenes show them, in canvas units (a
pixel of a 1080-pixel-high screen): flat shapes, strong outlines and big digits, so that every
thing reads at a glance on a phone."""

import math

from draw import Picture

INK = "1d1a17"
PAPER = "f3ead6"
GOLD, GOLD_DARK = "e8b64c", "9c7224"
WOOD, WOOD_DARK, WOOD_LIGHT = "8a5a36", "4e321f", "b07a4c"
RED, GREEN, BLUE, YELLOW = "d9463b", "3fae5a", "3b7dd8", "f2c230"
# Each level's own colours: wall top, wall bottom, floor, accent.
THEMES = {
    "study": ("2f3d55", "4b5d7e", "6b4a32", GOLD),
    "lab": ("234a48", "3d7a73", "4a5358", "7fe0c8"),
    "tower": ("3a2a4e", "5e4580", "4b3d5a", "f0a3ff"),
}


# --- backgrounds ------------------------------------------------------------------------------

def wall(theme):
    top, bottom, _, accent = THEMES[theme]

    def paint():
        p = Picture(8, 256)
        p.box(0, 0, 8, 256, p.vertical([(0, top), (1, bottom)]))
        return p
    return paint


def floor(theme):
    colour = THEMES[theme][2]

    def paint():
        p = Picture(480, 240)
        p.box(0, 0, 480, 240, p.vertical([(0, colour), (1, "1e1712")]))
        for x in range(0, 480, 120):
            p.line([(x, 0), (x - 40, 240)], ("000000", 0.25), 4)
        p.box(0, 0, 480, 16, ("000000", 0.35))
        return p
    return paint


def title_art():
    p = Picture(1920, 1080)
    p.box(0, 0, 1920, 1080, p.vertical([(0, "17213a"), (0.6, "33466e"), (1, "6a4c3a")]))
    for k, (x, y, r) in enumerate(((220, 140, 3), (480, 90, 2), (760, 200, 2.5), (1200, 120, 3),
                                   (1500, 220, 2), (1750, 100, 3), (1000, 60, 2), (320, 300, 2))):
        p.circle(x, y, r, (PAPER, 0.8))
    p.circle(1580, 230, 80, ("fff1c4", 0.95))
    p.circle(1615, 205, 70, "1f2b47")
    # A door ajar with warm light, the game's emblem.
    p.box(810, 360, 300, 560, WOOD_DARK, r=10)
    p.box(830, 380, 260, 540, p.vertical([(0, "fff5d0"), (1, "ffbf5c")], 380, 920))
    p.poly([(830, 380), (920, 420), (920, 880), (830, 920)], WOOD, line=WOOD_DARK, width=6)
    p.circle(905, 650, 10, GOLD)
    p.poly([(700, 1080), (830, 920), (1090, 920), (1220, 1080)], ("ffd27a", 0.35))
    return p


def select_art():
    p = Picture(1920, 1080)
    p.box(0, 0, 1920, 1080, p.vertical([(0, "1b2338"), (1, "3b3050")]))
    for x in range(0, 1920, 160):
        p.line([(x, 0), (x + 80, 1080)], ("ffffff", 0.03), 40)
    return p


def level_card(theme, number):
    top, bottom, floor_colour, accent = THEMES[theme]

    def paint():
        p = Picture(420, 500)
        p.box(0, 0, 420, 500, PAPER, r=28)
        p.box(20, 20, 380, 300, p.vertical([(0, top), (1, bottom)], 20, 320), r=16)
        p.box(20, 260, 380, 60, floor_colour)
        p.box(170, 120, 80, 150, WOOD, line=WOOD_DARK, width=6)
        p.circle(235, 200, 6, GOLD)
        p.circle(330, 90, 26, accent)
        p.text(210, 410, str(number), 120, INK)
        p.rounded(6, 6, 408, 488, 24)
        p.stroke(INK, 8)
        return p
    return paint


# --- user interface ---------------------------------------------------------------------------

def button(colour, w=420, h=120):
    def paint():
        p = Picture(w, h)
        p.box(0, 8, w, h - 8, ("000000", 0.35), r=h / 2 - 4)
        p.box(0, 0, w, h - 8, colour, r=h / 2 - 4, line=INK, width=6)
        p.box(18, 10, w - 36, (h - 8) / 3, ("ffffff", 0.22), r=(h - 8) / 6)
        return p
    return paint


def round_icon(symbol, colour="f3ead6"):
    def paint():
        p = Picture(128, 128)
        p.circle(64, 68, 58, ("000000", 0.35))
        p.circle(64, 62, 58, colour, line=INK, width=6)
        symbol(p)
        return p
    return paint


def sym_back(p):
    p.line([(82, 30), (46, 62), (82, 94)], INK, 14)


def sym_next(p):
    p.line([(48, 30), (84, 62), (48, 94)], INK, 14)


def sym_home(p):
    p.poly([(64, 26), (100, 60), (90, 60), (90, 98), (38, 98), (38, 60), (28, 60)], INK)
    p.box(56, 72, 16, 26, "f3ead6")


def sym_close(p):
    p.line([(40, 38), (88, 86)], INK, 14)
    p.line([(88, 38), (40, 86)], INK, 14)


def sym_gear(p):
    for k in range(8):
        a = k * math.pi / 4
        p.line([(64 + 22 * math.cos(a), 62 + 22 * math.sin(a)),
                (64 + 38 * math.cos(a), 62 + 38 * math.sin(a))], INK, 16)
    p.circle(64, 62, 26, INK)
    p.circle(64, 62, 10, "f3ead6")


def sym_sound(on):
    def s(p):
        p.poly([(30, 50), (48, 50), (70, 30), (70, 94), (48, 74), (30, 74)], INK)
        if on:
            for r in (16, 30):
                p.cr.arc(70, 62, r, -0.9, 0.9)
                p.stroke(INK, 7)
        else:
            p.line([(80, 46), (104, 78)], RED, 9)
            p.line([(104, 46), (80, 78)], RED, 9)
    return s


def sym_question(p):
    p.text(64, 64, "?", 84, INK)


def sym_star(p):
    pts = []
    for k in range(10):
        r = 40 if k % 2 == 0 else 17
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    p.poly(pts, GOLD, line=INK, width=4)


def panel(w, h, colour=PAPER):
    def paint():
        p = Picture(w, h)
        p.box(0, 10, w, h - 10, ("000000", 0.4), r=36)
        p.box(0, 0, w, h - 10, colour, r=36, line=INK, width=8)
        p.box(24, 24, w - 48, h - 58, None or ("ffffff", 0.0), r=24, line=("000000", 0.12), width=4)
        return p
    return paint


def bar():
    p = Picture(160, 880)
    p.box(0, 0, 160, 880, ("10131c", 0.82), r=30, line=(GOLD, 0.9), width=5)
    return p


def marker():
    p = Picture(132, 132)
    p.box(6, 6, 120, 120, ("ffe27a", 0.25), r=20, line=GOLD, width=10)
    return p


def card():
    p = Picture(520, 520)
    p.box(0, 0, 520, 520, PAPER, r=40, line=GOLD_DARK, width=14)
    p.box(30, 30, 460, 460, ("000000", 0.0), r=28, line=("000000", 0.15), width=4)
    return p


def glow():
    p = Picture(160, 160)
    p.circle(80, 80, 78, p.radial(80, 80, 78, ("fff0a0", 0.9), ("ffd040", 0.0)))
    p.ring(80, 80, 52, ("fff6c8", 0.95), 8)
    return p


def shade():
    p = Picture(4, 4)
    p.box(0, 0, 4, 4, ("05060a", 0.7))
    return p


def fade():
    p = Picture(4, 4)
    p.box(0, 0, 4, 4, "000000")
    return p


def badge(text, colour):
    def paint():
        p = Picture(260, 80)
        p.box(0, 0, 260, 80, colour, r=40, line=INK, width=5)
        p.text(130, 40, text, 28, INK)
        return p
    return paint


def confetti():
    p = Picture(1920, 1080)
    import random
    rng = random.Random(11)
    colours = (RED, GREEN, BLUE, YELLOW, "f08ce0", "ffffff")
    for _ in range(220):
        x, y = rng.uniform(0, 1920), rng.uniform(0, 1080)
        a = rng.uniform(0, math.pi)
        w, h = rng.uniform(14, 30), rng.uniform(8, 14)
        cr = p.cr
        cr.save()
        cr.translate(x, y)
        cr.rotate(a)
        p.box(-w / 2, -h / 2, w, h, rng.choice(colours), r=3)
        cr.restore()
    return p


def signal_bar(h):
    def paint():
        p = Picture(30, h)
        p.box(0, 0, 30, h, "ffffff", r=6)
        return p
    return paint


def digit(d):
    def paint():
        p = Picture(140, 170)
        p.box(0, 0, 140, 170, "fbf6ea", r=18, line=INK, width=8)
        p.text(70, 88, str(d), 118, INK)
        return p
    return paint


def key_cap(colour="e9e2d0"):
    def paint():
        p = Picture(150, 150)
        p.box(0, 8, 150, 142, ("000000", 0.35), r=24)
        p.box(0, 0, 150, 142, colour, r=24, line=INK, width=7)
        return p
    return paint


def lamp(on):
    def paint():
        p = Picture(90, 90)
        if on:
            p.circle(45, 45, 44, p.radial(45, 45, 44, ("b8ff9a", 1.0), ("3fae5a", 0.0)))
        p.circle(45, 45, 26, "7dff6a" if on else "3a3a3a", line=INK, width=6)
        return p
    return paint


# --- the study (level 1) ----------------------------------------------------------------------

def door(opened):
    def paint():
        p = Picture(320, 600)
        p.box(0, 0, 320, 600, WOOD_DARK, r=10)
        if opened:
            p.box(20, 20, 280, 580, p.vertical([(0, "fff6d8"), (1, "ffbf5c")], 20, 600))
            p.poly([(20, 20), (100, 64), (100, 556), (20, 600)], WOOD, line=WOOD_DARK, width=6)
            p.text(200, 300, "EXIT", 52, ("7a4a12", 0.85))
        else:
            p.box(20, 20, 280, 580, WOOD, line=WOOD_DARK, width=4)
            for y in (56, 320):
                p.box(54, y, 212, 220, WOOD_LIGHT, r=8, line=WOOD_DARK, width=6)
            p.circle(262, 310, 17, GOLD, line=GOLD_DARK, width=5)
        return p
    return paint


def keypad_plate():
    p = Picture(110, 160)
    p.box(0, 0, 110, 160, "2b2f38", r=14, line=INK, width=6)
    p.box(16, 16, 78, 40, "78e0a0", r=6)
    for r in range(2):
        for c in range(3):
            p.box(18 + c * 26, 72 + r * 36, 20, 26, "c8cdd6", r=4)
    return p


def desk():
    p = Picture(520, 280)
    p.box(0, 0, 520, 40, WOOD_LIGHT, r=8, line=WOOD_DARK, width=6)
    p.box(20, 36, 70, 244, WOOD, line=WOOD_DARK, width=6)
    p.box(430, 36, 70, 244, WOOD, line=WOOD_DARK, width=6)
    p.box(90, 36, 340, 110, WOOD_DARK)
    return p


def drawer(opened):
    def paint():
        p = Picture(340, 110)
        if opened:
            p.box(0, 20, 340, 90, "2a1b10", r=6)
            p.box(0, 60, 340, 50, WOOD, line=WOOD_DARK, width=6)
        else:
            p.box(0, 0, 340, 110, WOOD, r=6, line=WOOD_DARK, width=6)
            p.box(140, 44, 60, 16, GOLD, r=6, line=GOLD_DARK, width=3)
            p.circle(170, 80, 9, INK)
        return p
    return paint


def plant(moved):
    def paint():
        p = Picture(300, 340)
        x = 100 if moved else 150
        for k in range(7):
            a = -math.pi / 2 + (k - 3) * 0.38
            tip = (x + 130 * math.cos(a), 170 + 130 * math.sin(a))
            p.poly([(x - 10, 200), tip, (x + 10, 200)], "3f9a4a", line="1f5a28", width=5)
        p.poly([(x - 70, 200), (x + 70, 200), (x + 50, 330), (x - 50, 330)], "c2643c",
               line="6e3020", width=6)
        return p
    return paint


def painting():
    p = Picture(300, 230)
    p.box(0, 0, 300, 230, GOLD_DARK, r=10)
    p.box(12, 12, 276, 206, GOLD, r=6)
    p.box(28, 28, 244, 174, p.vertical([(0, "f6c27a"), (1, "e0705a")], 28, 140))
    p.box(28, 140, 244, 62, "2f6f8f")
    p.circle(200, 120, 30, "ffe2a0")
    # Three boats: the code of the door, read left to right.
    for k, (bx, n) in enumerate(((70, 4), (140, 1), (210, 7))):
        p.poly([(bx - 24, 160), (bx + 24, 160), (bx + 14, 176), (bx - 14, 176)], INK)
        p.text(bx, 146, str(n), 28, "ffffff", outline=INK, width=5)
    return p


def shelf():
    p = Picture(560, 640)
    p.box(0, 0, 560, 640, WOOD_DARK, r=8)
    colours = (RED, BLUE, GREEN, YELLOW, "8a4fd0", "e07a30")
    for row in range(3):
        y = 30 + row * 200
        p.box(20, y, 520, 180, "2a1b10")
        x = 30
        k = row * 2
        while x < 520:
            w = 26 + (k * 7) % 20
            h = 120 + (k * 13) % 50
            if row == 1 and 190 < x < 380:
                x += w + 4
                k += 1
                continue
            p.box(x, y + 180 - h, w, h, colours[k % len(colours)], line=INK, width=3)
            x += w + 4
            k += 1
        p.box(10, y + 176, 540, 16, WOOD_LIGHT)
    return p


def chest(opened):
    def paint():
        p = Picture(300, 220)
        if opened:
            p.box(10, 90, 280, 130, WOOD, r=10, line=WOOD_DARK, width=6)
            p.box(10, 0, 280, 80, WOOD_LIGHT, r=10, line=WOOD_DARK, width=6)
            p.box(30, 80, 240, 30, "1a120c")
        else:
            p.box(10, 60, 280, 160, WOOD, r=10, line=WOOD_DARK, width=6)
            p.box(10, 20, 280, 70, WOOD_LIGHT, r=20, line=WOOD_DARK, width=6)
            p.box(120, 70, 60, 60, GOLD, r=8, line=GOLD_DARK, width=5)
            for k in range(3):
                p.box(128 + k * 16, 90, 12, 20, INK, r=3)
        return p
    return paint


def clock():
    p = Picture(220, 220)
    p.circle(110, 110, 104, WOOD, line=WOOD_DARK, width=8)
    p.circle(110, 110, 84, PAPER, line=INK, width=5)
    for k in range(12):
        a = k * math.pi / 6
        p.line([(110 + 70 * math.cos(a), 110 + 70 * math.sin(a)),
                (110 + 78 * math.cos(a), 110 + 78 * math.sin(a))], INK, 5)
    # Hands at 3, 8 and the long one at 5: the chest's code, hour, minute, seconds.
    for value, length, width in ((3, 44, 10), (8, 62, 7), (5, 70, 3)):
        a = -math.pi / 2 + value * math.pi / 6
        p.line([(110, 110), (110 + length * math.cos(a), 110 + length * math.sin(a))], INK, width)
    p.circle(110, 110, 8, RED)
    return p


def note():
    p = Picture(420, 300)
    p.box(0, 0, 420, 300, PAPER, r=8, line="b9a880", width=5)
    for k in range(5):
        p.line([(30, 70 + k * 45), (390, 70 + k * 45)], ("6a8cc0", 0.5), 3)
    return p


# --- props ------------------------------------------------------------------------------------

def prop_frame(draw_it):
    def paint():
        p = Picture(160, 160)
        draw_it(p)
        return p
    return paint


def key_prop(p):
    p.ring(54, 80, 28, GOLD, 16)
    p.line([(80, 80), (140, 80)], GOLD, 16)
    p.line([(120, 80), (120, 104)], GOLD, 14)
    p.line([(138, 80), (138, 100)], GOLD, 14)
    p.ring(54, 80, 28, ("000000", 0.25), 3)


def card_prop(p):
    p.box(14, 36, 132, 88, BLUE, r=12, line=INK, width=6)
    p.box(30, 56, 36, 28, GOLD, r=4)
    p.line([(30, 102), (126, 102)], ("ffffff", 0.8), 6)


def coin_prop(colour, label):
    def d(p):
        p.circle(80, 80, 62, colour, line=INK, width=7)
        p.ring(80, 80, 46, ("000000", 0.2), 4)
        p.text(80, 82, label, 56, INK)
    return d


def gear_prop(p):
    for k in range(10):
        a = k * math.pi / 5
        p.line([(80 + 40 * math.cos(a), 80 + 40 * math.sin(a)),
                (80 + 66 * math.cos(a), 80 + 66 * math.sin(a))], "9aa4b0", 20)
    p.circle(80, 80, 46, "9aa4b0", line=INK, width=6)
    p.circle(80, 80, 16, INK)


def bulb_prop(lit):
    def d(p):
        p.circle(80, 66, 44, "fff07a" if lit else "d8d8d0", line=INK, width=6)
        p.box(60, 104, 40, 36, "8a8f98", r=6, line=INK, width=5)
    return d


def screwdriver_prop(p):
    p.line([(30, 130), (80, 80)], RED, 26)
    p.line([(80, 80), (136, 24)], "c0c6cc", 10)


# --- the laboratory (level 2) -----------------------------------------------------------------

STEEL, STEEL_DARK = "9aa7b4", "4c5866"


def locker(opened):
    def paint():
        p = Picture(260, 520)
        p.box(0, 0, 260, 520, STEEL_DARK, r=10)
        if opened:
            p.box(16, 16, 228, 488, "1d2530")
            p.box(24, 250, 212, 12, STEEL)
            p.poly([(16, 16), (-0.0, 40), (0, 480), (16, 504)], STEEL)
        else:
            p.box(16, 16, 228, 488, STEEL, line=STEEL_DARK, width=5)
            for y in (60, 80, 100):
                p.line([(60, y), (200, y)], STEEL_DARK, 6)
            p.box(190, 230, 30, 70, "2b3340", r=8)
        return p
    return paint


def arrow():
    p = Picture(160, 160)
    p.circle(80, 80, 76, "fbf6ea", line=INK, width=7)
    p.poly([(80, 22), (126, 78), (96, 78), (96, 136), (64, 136), (64, 78), (34, 78)], RED,
           line=INK, width=5)
    return p


def poster():
    p = Picture(300, 380)
    p.box(0, 0, 300, 380, PAPER, r=8, line="b9a880", width=6)
    p.text(150, 50, "SAFETY FIRST", 30, INK)
    for k, angle in enumerate((90, 180, 270)):
        cx, cy = 150, 120 + k * 85
        p.cr.save()
        p.cr.translate(cx, cy)
        p.cr.rotate(math.radians(angle))
        p.poly([(0, -34), (30, 4), (12, 4), (12, 34), (-12, 34), (-12, 4), (-30, 4)], RED,
               line=INK, width=4)
        p.cr.restore()
    return p


def vent(opened):
    def paint():
        p = Picture(240, 180)
        p.box(0, 0, 240, 180, STEEL_DARK, r=10)
        p.box(14, 14, 212, 152, "141a22" if opened else STEEL, r=6)
        if not opened:
            for y in range(34, 160, 26):
                p.line([(34, y), (206, y)], STEEL_DARK, 8)
            for x, y in ((26, 26), (214, 26), (26, 154), (214, 154)):
                p.circle(x, y, 8, GOLD_DARK)
        return p
    return paint


def machine(on):
    def paint():
        p = Picture(460, 420)
        p.box(0, 0, 460, 420, STEEL, r=18, line=STEEL_DARK, width=8)
        p.box(40, 40, 380, 150, "0d2a22" if on else "1b1f24", r=10, line=INK, width=5)
        if on:
            p.text(230, 115, "2  5  8  0", 64, "7dff9a")
        p.circle(130, 290, 56, "2b3340", line=INK, width=6)
        p.circle(330, 290, 56, "2b3340", line=INK, width=6)
        return p
    return paint


def cabinet(opened):
    def paint():
        p = Picture(380, 420)
        p.box(0, 0, 380, 420, WOOD_DARK, r=10)
        if opened:
            p.box(16, 16, 348, 388, "241810")
            p.box(24, 200, 332, 12, WOOD_LIGHT)
        else:
            p.box(16, 16, 170, 388, WOOD, line=WOOD_DARK, width=5)
            p.box(194, 16, 170, 388, WOOD, line=WOOD_DARK, width=5)
            p.box(150, 180, 80, 60, GOLD, r=8, line=GOLD_DARK, width=4)
        return p
    return paint


def chalkboard():
    p = Picture(420, 280)
    p.box(0, 0, 420, 280, WOOD, r=10)
    p.box(16, 16, 388, 248, "24382c")
    p.text(210, 110, "L  A  B", 90, ("f4f4ec", 0.9), bold=False)
    p.line([(60, 200), (360, 200)], ("f4f4ec", 0.6), 4)
    return p


def sticky(colours):
    def paint():
        p = Picture(220, 220)
        p.box(0, 0, 220, 220, "fff27a", r=6, line="c8b840", width=4)
        for k, colour in enumerate(colours):
            p.circle(50 + k * 60, 110, 24, colour, line=INK, width=4)
        return p
    return paint


def round_key(colour):
    def paint():
        p = Picture(140, 140)
        p.circle(70, 74, 62, ("000000", 0.35))
        p.circle(70, 68, 62, colour, line=INK, width=7)
        return p
    return paint


def bell():
    p = Picture(150, 150)
    p.poly([(30, 120), (40, 60), (75, 30), (110, 60), (120, 120)], GOLD, line=GOLD_DARK, width=6)
    p.box(20, 118, 110, 16, GOLD_DARK, r=6)
    p.circle(75, 24, 10, GOLD_DARK)
    return p


def socket():
    p = Picture(140, 140)
    p.circle(70, 70, 62, "2b3340", line=INK, width=6)
    p.ring(70, 70, 40, ("ffffff", 0.3), 4)
    return p


PICTURES = {
    "UI/title": title_art,
    "UI/select": select_art,
    "UI/card_study": level_card("study", 1),
    "UI/card_lab": level_card("lab", 2),
    "UI/card_tower": level_card("tower", 3),
    "UI/button_green": button(GREEN),
    "UI/button_gold": button(GOLD),
    "UI/button_blue": button("6fa0e8"),
    "UI/button_red": button(RED),
    "UI/button_small": button(PAPER, 260, 100),
    "UI/back": round_icon(sym_back),
    "UI/next": round_icon(sym_next),
    "UI/home": round_icon(sym_home),
    "UI/close": round_icon(sym_close),
    "UI/gear": round_icon(sym_gear),
    "UI/sound_on": round_icon(sym_sound(True)),
    "UI/sound_off": round_icon(sym_sound(False)),
    "UI/hint": round_icon(sym_question, GOLD),
    "UI/star": round_icon(sym_star, "fff6d8"),
    "UI/panel": panel(1000, 640),
    "UI/panel_wide": panel(1300, 760),
    "UI/bar": bar,
    "UI/marker": marker,
    "UI/card": card,
    "UI/glow": glow,
    "UI/shade": shade,
    "UI/fade": fade,
    "UI/confetti": confetti,
    "UI/badge_progress": badge("IN PROGRESS", YELLOW),
    "UI/signal_1": signal_bar(30),
    "UI/signal_2": signal_bar(50),
    "UI/signal_3": signal_bar(70),
    "UI/lamp_off": lamp(False),
    "UI/lamp_on": lamp(True),
    "UI/key_cap": key_cap(),
    "room/wall_study": wall("study"),
    "room/wall_lab": wall("lab"),
    "room/wall_tower": wall("tower"),
    "room/floor_study": floor("study"),
    "room/floor_lab": floor("lab"),
    "room/floor_tower": floor("tower"),
    "room/desk": desk,
    "room/painting": painting,
    "room/shelf": shelf,
    "room/clock": clock,
    "room/note": note,
    "room/keypad": keypad_plate,
    "mate1/door_closed": door(False),
    "mate1/door_open": door(True),
    "mate1/drawer_closed": drawer(False),
    "mate1/drawer_open": drawer(True),
    "mate1/plant": plant(False),
    "mate1/plant_moved": plant(True),
    "mate1/chest_closed": chest(False),
    "mate1/chest_open": chest(True),
    "mate1/key": prop_frame(key_prop),
    "mate1/keycard": prop_frame(card_prop),
    "mate1/item10": prop_frame(coin_prop(GOLD, "10")),
    "mate1/item14": prop_frame(coin_prop("c0c6cc", "14")),
    "mate1/gear": prop_frame(gear_prop),
    "mate1/bulb": prop_frame(bulb_prop(False)),
    "mate1/bulb_lit": prop_frame(bulb_prop(True)),
    "mate1/screwdriver": prop_frame(screwdriver_prop),
    "mate1/locker_closed": locker(False),
    "mate1/locker_open": locker(True),
    "mate1/vent_closed": vent(False),
    "mate1/vent_open": vent(True),
    "mate1/machine_off": machine(False),
    "mate1/machine_on": machine(True),
    "mate1/cabinet_closed": cabinet(False),
    "mate1/cabinet_open": cabinet(True),
    "UI/arrow": arrow,
    "UI/key_red": round_key(RED),
    "UI/key_green": round_key(GREEN),
    "UI/key_blue": round_key(BLUE),
    "room/poster": poster,
    "room/chalkboard": chalkboard,
    "room/sticky": sticky((GREEN, RED, BLUE)),
    "room/bell": bell,
    "room/socket": socket,
}
PICTURES.update({f"mate1/_{d}": digit(d) for d in range(10)})
