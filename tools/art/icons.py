"""The page's own pictures: the home-screen icon (the title's door ajar on its night sky, kept
inside the middle 80 % so that a launcher's round or rounded mask never cuts it) and the
turn-your-phone picture, drawn in a 512-unit square and scaled to each size."""

import math

from draw import Picture
from pictures import GOLD, PAPER, WOOD, WOOD_DARK

NIGHT = [(0, "17213a"), (0.6, "33466e"), (1, "6a4c3a")]


def icon(size):
    p = Picture(size, size)
    p.cr.scale(size / 512, size / 512)
    p.box(0, 0, 512, 512, p.vertical([(at, c) for at, c in NIGHT], 0, 512))
    p.circle(380, 120, 34, ("fff1c4", 0.95))
    p.circle(395, 108, 30, "1f2b47")
    p.box(176, 110, 160, 300, WOOD_DARK, r=8)
    p.box(188, 122, 136, 288, p.vertical([(0, "fff5d0"), (1, "ffbf5c")], 122, 410))
    p.poly([(188, 122), (236, 144), (236, 388), (188, 410)], WOOD, line=WOOD_DARK, width=4)
    p.circle(226, 266, 6, GOLD)
    p.poly([(120, 470), (188, 410), (324, 410), (392, 470)], ("ffd27a", 0.35))
    return p


def turn_phone(size):
    """A phone held upright, the arrow that turns it, and the phone on its side."""
    p = Picture(size, size)
    cr = p.cr
    cr.scale(size / 512, size / 512)
    # Upright, faint: where the phone is now.
    p.box(72, 96, 150, 280, ("f3ead6", 0.25), r=22)
    p.box(86, 124, 122, 224, ("17213a", 0.6), r=6)
    # On its side, bright: where it goes, the title's door on its screen.
    p.box(200, 300, 280, 150, PAPER, r=22)
    p.box(228, 314, 224, 122, p.vertical([(at, c) for at, c in NIGHT], 314, 436), r=6)
    p.box(322, 338, 36, 80, WOOD_DARK, r=3)
    p.box(326, 342, 28, 76, "ffbf5c")
    # The quarter turn between them.
    cr.arc(300, 230, 120, math.radians(200), math.radians(290))
    p.stroke(GOLD, 18)
    tip = (300 + 120 * math.cos(math.radians(290)), 230 + 120 * math.sin(math.radians(290)))
    p.poly([(tip[0] + 30, tip[1]), (tip[0] - 16, tip[1] - 30), (tip[0] - 16, tip[1] + 30)], GOLD)
    return p


PAGE_PICTURES = {
    "icon-192": lambda: icon(192),
    "icon-512": lambda: icon(512),
    "turn": lambda: turn_phone(256),
}


