"""The pictures around the rooms: the level select's finished mark and the more-games panel's
pictures of the studio's other games (each its own scene, not one of this game's rooms)."""

import math

from draw import Picture
from pictures import GOLD, GREEN, INK, PAPER


def badge_done():
    p = Picture(200, 200)
    p.circle(100, 106, 88, ("000000", 0.35))
    p.circle(100, 100, 88, GREEN, line=INK, width=7)
    p.ring(100, 100, 70, ("ffffff", 0.5), 4)
    p.line([(58, 104), (88, 134), (146, 70)], INK, 22)
    p.line([(58, 104), (88, 134), (146, 70)], PAPER, 12)
    return p


def game_frame(p, top, bottom):
    p.box(0, 0, 230, 274, PAPER, r=22, line=INK, width=6)
    p.box(14, 14, 202, 246, p.vertical([(0, top), (1, bottom)], 14, 260), r=14)


def game_lighthouse():
    """Lighthouse Keeper: a striped tower on a rock, its beam over a night sea."""
    p = Picture(230, 274)
    game_frame(p, "12203c", "2c4f7c")
    p.poly([(118, 92), (216, 50), (216, 120)], ("fff1b0", 0.45))
    p.box(14, 200, 202, 60, "1b3a5c", r=0)
    for y in (212, 228, 244):
        p.line([(24, y), (206, y)], ("8fc3ff", 0.35), 3)
    p.poly([(40, 214), (80, 186), (160, 186), (196, 214)], "3b3430", line=INK, width=4)
    p.poly([(92, 190), (100, 100), (136, 100), (144, 190)], PAPER, line=INK, width=5)
    for y0, y1 in ((118, 136), (154, 172)):
        p.poly([(100 - (y0 - 100) * 0.09 + 0.5, y0), (136 + (y0 - 100) * 0.09, y0),
                (136 + (y1 - 100) * 0.09, y1), (100 - (y1 - 100) * 0.09, y1)], "d9463b")
    p.box(96, 80, 44, 22, "fff1b0", line=INK, width=4)
    p.poly([(92, 82), (118, 58), (144, 82)], "d9463b", line=INK, width=4)
    for x, y in ((40, 40), (70, 66), (184, 150), (36, 120)):
        p.circle(x, y, 2.5, (PAPER, 0.8))
    return p


def game_garden():
    """Clockwork Garden: a brass gear flower with leaves on green."""
    p = Picture(230, 274)
    game_frame(p, "1f4a2e", "5e8f3a")
    p.line([(115, 250), (115, 150)], "2d6b2f", 10)
    p.poly([(115, 210), (60, 180), (70, 214)], "4fa84a", line=INK, width=4)
    p.poly([(115, 196), (170, 166), (162, 204)], "4fa84a", line=INK, width=4)
    teeth = []
    for k in range(24):
        a = k * math.pi / 12
        r = 62 if k % 2 == 0 else 48
        teeth.append((115 + r * math.cos(a), 110 + r * math.sin(a)))
    p.poly(teeth, GOLD, line=INK, width=5)
    p.circle(115, 110, 26, "f2c230", line=INK, width=5)
    p.circle(115, 110, 9, INK)
    return p


def game_library():
    """The Quiet Library: shelves of coloured books under a lamp."""
    p = Picture(230, 274)
    game_frame(p, "3a2418", "6a4630")
    colours = ("d9463b", "3b7dd8", "3fae5a", "f2c230", "b06fd8", "e8894c")
    for shelf, y in enumerate((120, 200)):
        p.box(24, y, 182, 12, "4e321f")
        x = 30
        k = shelf * 3
        while x < 196:
            w = 16 + (k * 7) % 12
            h = 54 + (k * 13) % 20
            p.box(x, y - h, w, h, colours[k % len(colours)], line=INK, width=3)
            x += w + 3
            k += 1
    p.poly([(96, 44), (134, 44), (146, 62), (84, 62)], GOLD, line=INK, width=4)
    p.line([(115, 14), (115, 44)], INK, 3)
    p.poly([(84, 62), (146, 62), (190, 230), (40, 230)], ("fff1b0", 0.12))
    return p


MENU_PICTURES = {
    "UI/badge_done": badge_done,
    "UI/game_lighthouse": game_lighthouse,
    "UI/game_garden": game_garden,
    "UI/game_library": game_library,
}
