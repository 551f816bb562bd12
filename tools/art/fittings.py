"""Fittings of the rooms drawn as things rather than flat boxes: the laboratory's lever and the
tower's pedestals and scale pans."""

import math

from draw import Picture
from pictures import GOLD, GOLD_DARK, INK, PAPER, RED

STEEL, STEEL_DARK = "9aa7b4", "56616d"


def lever():
    p = Picture(100, 220)
    # The slot it moves in, the handle up and ready to be pulled.
    p.box(34, 70, 32, 140, "2b3340", r=14, line=INK, width=5)
    p.line([(50, 190), (50, 46)], STEEL_DARK, 16)
    p.line([(50, 190), (50, 46)], STEEL, 9)
    p.circle(50, 36, 28, RED, line=INK, width=6)
    p.circle(42, 28, 8, ("ffffff", 0.45))
    p.box(16, 196, 68, 20, STEEL_DARK, r=6, line=INK, width=4)
    return p


def pedestal(stone, symbol):
    def paint():
        p = Picture(200, 120)
        p.box(14, 96, 172, 20, ("000000", 0.3), r=8)
        p.box(10, 88, 180, 26, stone[1], r=8, line=INK, width=5)
        p.box(36, 34, 128, 58, stone[0], line=INK, width=5)
        p.box(20, 10, 160, 30, stone[1], r=8, line=INK, width=5)
        # The sign of what it stands for, carved on its front.
        symbol(p, 100, 63)
        return p
    return paint


def moon(p, x, y):
    p.circle(x, y, 18, PAPER)
    p.circle(x + 9, y - 6, 16, "7d8aa8")


def sun(p, x, y):
    for k in range(8):
        a = k * math.pi / 4
        p.line([(x + 16 * math.cos(a), y + 16 * math.sin(a)),
                (x + 25 * math.cos(a), y + 25 * math.sin(a))], "fff1b0", 4)
    p.circle(x, y, 12, "fff1b0")


def scale_pan():
    p = Picture(220, 120)
    # The chains from the beam, the pan hanging under them.
    p.line([(110, 6), (40, 70)], GOLD_DARK, 4)
    p.line([(110, 6), (180, 70)], GOLD_DARK, 4)
    p.circle(110, 8, 7, GOLD, line=INK, width=3)
    p.poly([(14, 70), (206, 70), (176, 108), (44, 108)], GOLD, line=INK, width=6)
    p.line([(32, 80), (188, 80)], ("ffffff", 0.35), 5)
    return p


FITTING_PICTURES = {
    "room/lever": lever,
    "room/pedestal_moon": pedestal(("7d8aa8", "5c6784"), moon),
    "room/pedestal_sun": pedestal(("d08a45", "a5652c"), sun),
    "room/scale_pan": scale_pan,
}
