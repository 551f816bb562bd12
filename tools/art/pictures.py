"""The sample room's pictures: flat shapes and gradients, sized in canvas units (a pixel of a
1080-pixel-high screen), so they are sharp on phones."""

import math

from raster import Image, hexc, mix

GOLD, GOLD_DARK = hexc("e0b04a"), hexc("9c7224")
WOOD, WOOD_DARK, WOOD_LIGHT = hexc("7a5233"), hexc("4a3020"), hexc("9a6a42")
PAPER, INK = hexc("f1e9d6"), hexc("2a2622")


def gradient(top, bottom, w=4, h=128):
    img = Image(w, h)
    img.vertical_gradient(top, bottom)
    return img


def wall():
    return gradient(hexc("2f3b4c"), hexc("4a5870"))


def wainscot():
    return gradient(hexc("5e4230"), hexc("45301f"), h=64)


def floor():
    return gradient(hexc("6b4a32"), hexc("35241a"), h=64)


def window():
    img = Image(240, 280)
    img.rect(0, 0, 240, 280, hexc("d9d2c3"), radius=6)
    sky = lambda x, y: mix(hexc("141c36"), hexc("34457a"), y / 280)
    img.rect(16, 16, 208, 248, sky, radius=3)
    img.circle(160, 70, 24, hexc("f5efd6"))
    img.circle(170, 62, 22, sky)
    for x, y, r in ((50, 50, 2.2), (90, 110, 1.6), (190, 150, 1.8), (60, 190, 1.5), (120, 40, 1.4)):
        img.circle(x, y, r, hexc("f5efd6", 220))
    img.rect(114, 16, 12, 248, hexc("d9d2c3"))
    img.rect(16, 134, 208, 12, hexc("d9d2c3"))
    img.rect(0, 262, 240, 18, hexc("b9b0a0"), radius=4)
    return img


def painting():
    img = Image(300, 220)
    img.rect(0, 0, 300, 220, GOLD_DARK, radius=8)
    img.rect(8, 8, 284, 204, GOLD, radius=6)
    sky = lambda x, y: mix(hexc("f6c27a"), hexc("e0705a"), y / 130)
    img.rect(22, 22, 256, 176, sky)
    img.circle(190, 120, 34, hexc("ffe2a0"))
    sea = lambda x, y: mix(hexc("2f6f8f"), hexc("1d4660"), (y - 130) / 68)
    img.rect(22, 130, 256, 68, sea)
    for k in range(4):
        img.line(40 + k * 60, 150 + (k % 2) * 20, 80 + k * 60, 150 + (k % 2) * 20, 3, hexc("7fb3c8", 200))
    return img


def door_closed():
    img = Image(300, 560)
    img.rect(0, 0, 300, 560, WOOD_DARK, radius=6)
    img.rect(18, 18, 264, 542, WOOD)
    for y in (50, 300):
        img.rect(48, y, 204, 210, WOOD_DARK, radius=6)
        img.rect(56, y + 8, 188, 194, WOOD_LIGHT, radius=4)
    img.circle(244, 290, 16, GOLD_DARK)
    img.circle(244, 290, 12, GOLD)
    img.rect(236, 312, 16, 26, GOLD_DARK, radius=4)
    return img


def door_open():
    img = Image(300, 560)
    img.rect(0, 0, 300, 560, WOOD_DARK, radius=6)
    light = lambda x, y: mix(hexc("fff6d8"), hexc("ffcf7a"), y / 560)
    img.rect(18, 18, 264, 542, light)
    img.polygon([(18, 18), (92, 60), (92, 520), (18, 560)], hexc("5e3e26"))
    img.polygon([(28, 36), (82, 66), (82, 250), (28, 240)], WOOD)
    img.polygon([(28, 300), (82, 300), (82, 500), (28, 530)], WOOD)
    img.polygon([(120, 560), (282, 560), (240, 470), (150, 470)], hexc("fff0c0", 120))
    return img


def reader():
    img = Image(60, 100)
    img.rect(0, 0, 60, 100, hexc("23272e"), radius=8)
    img.rect(8, 10, 44, 30, hexc("3c4452"), radius=4)
    img.circle(30, 25, 6, hexc("e04848"))
    img.rect(12, 58, 36, 6, hexc("0e1014"), radius=3)
    return img


def desk():
    img = Image(480, 260)
    img.rect(0, 0, 480, 38, WOOD_LIGHT, radius=8)
    img.rect(0, 30, 480, 10, WOOD_DARK)
    img.rect(20, 40, 440, 120, WOOD)
    for x in (26, 424):
        img.rect(x, 150, 30, 110, WOOD_DARK, radius=4)
    return img


def drawer_closed():
    img = Image(360, 80)
    img.rect(0, 0, 360, 80, WOOD_DARK, radius=6)
    img.rect(6, 6, 348, 68, WOOD_LIGHT, radius=4)
    img.rect(135, 14, 90, 14, GOLD_DARK, radius=7)
    img.circle(180, 48, 8, INK)
    img.polygon([(176, 50), (184, 50), (187, 66), (173, 66)], INK)
    return img


def drawer_open():
    img = Image(400, 150)
    img.polygon([(40, 0), (360, 0), (400, 70), (0, 70)], hexc("3a2616"))
    img.polygon([(52, 6), (348, 6), (380, 66), (20, 66)], hexc("2a1b10"))
    img.rect(0, 70, 400, 80, WOOD_DARK, radius=6)
    img.rect(6, 76, 388, 68, WOOD_LIGHT, radius=4)
    img.rect(155, 86, 90, 14, GOLD_DARK, radius=7)
    return img


def lamp():
    img = Image(120, 200)
    img.polygon([(30, 10), (90, 10), (112, 80), (8, 80)], hexc("e8c27a"))
    img.polygon([(30, 10), (90, 10), (94, 22), (26, 22)], hexc("f6dca0"))
    img.rect(56, 80, 8, 100, hexc("3a3a3a"))
    img.ellipse(60, 186, 40, 12, hexc("2c2c2c"))
    return img


def plant(shift=0.0, tilt=0.0):
    img = Image(380, 300)
    base_x = 165 + shift
    c, s = math.cos(tilt), math.sin(tilt)

    def turn(x, y):
        # About the foot of the pot, so that a tilted plant still stands on the floor.
        dx, dy = x - base_x, y - 290
        return (base_x + dx * c - dy * s, 290 + dx * s + dy * c)

    def leaf(angle, length, width, color):
        pts = []
        for k in range(24):
            t = k / 23 * math.pi
            along, across = (1 - math.cos(t)) / 2 * length, math.sin(t) * width / 2
            pts.append((along, across))
        pts += [(a, -b) for a, b in reversed(pts)]
        ca, sa = math.cos(angle), math.sin(angle)
        return [turn(base_x + a * ca - b * sa, 196 + a * sa + b * ca) for a, b in pts]

    greens = [hexc("2f6e3c"), hexc("3f8f4f"), hexc("57a862")]
    for i, angle in enumerate((-2.6, -2.1, -1.57, -1.05, -0.5, -1.85, -1.3)):
        img.polygon(leaf(angle, 150 - (i % 3) * 20, 44, greens[i % 3]), greens[i % 3])
    pot = [turn(base_x - 60, 190), turn(base_x + 60, 190), turn(base_x + 45, 290), turn(base_x - 45, 290)]
    img.polygon(pot, hexc("b8613a"))
    rim = [turn(base_x - 66, 180), turn(base_x + 66, 180), turn(base_x + 66, 204), turn(base_x - 66, 204)]
    img.polygon(rim, hexc("cf7447"))
    return img


def key():
    img = Image(256, 256)
    img.ring(78, 128, 40, 20, GOLD_DARK)
    img.ring(78, 128, 40, 14, GOLD)
    img.rect(112, 118, 110, 20, GOLD_DARK, radius=6)
    img.rect(112, 121, 108, 14, GOLD, radius=5)
    for x in (176, 202):
        img.rect(x, 134, 14, 30, GOLD_DARK, radius=3)
        img.rect(x + 2, 134, 10, 26, GOLD, radius=3)
    img.ring(70, 116, 22, 4, hexc("fff0b0", 150))
    return img


def keycard():
    img = Image(256, 256)
    img.rect(26, 58, 212, 140, hexc("1d3f73", 120), radius=16)
    img.rect(22, 52, 212, 140, hexc("3a7bd5"), radius=16)
    img.rect(22, 80, 212, 26, hexc("f1f4fa"))
    img.rect(40, 126, 40, 32, GOLD, radius=5)
    img.line(50, 126, 50, 158, 2, GOLD_DARK)
    img.line(70, 126, 70, 158, 2, GOLD_DARK)
    for i, w in enumerate((110, 80)):
        img.rect(100, 130 + i * 18, w, 8, hexc("cfe0f6"), radius=4)
    return img


def bar():
    img = Image(150, 600)
    img.rect(0, 0, 150, 600, hexc("141a22", 215), radius=18)
    img.frame(0, 0, 150, 600, 3, hexc("8a7a5a", 230), radius=18)
    for y in (100, 233, 367, 500):
        img.rect(19, y - 56, 112, 112, hexc("232c38", 230), radius=12)
        img.frame(19, y - 56, 112, 112, 2, hexc("55627a"), radius=12)
    return img


def marker():
    img = Image(128, 128)
    img.frame(4, 4, 120, 120, 10, hexc("ffd25a", 90), radius=18)
    img.frame(8, 8, 112, 112, 5, hexc("ffd25a"), radius=14)
    return img


def glow():
    img = Image(128, 128)
    for r in range(56, 20, -4):
        img.circle(64, 64, r, hexc("ffe08a", 18))
    img.ring(64, 64, 46, 5, hexc("ffe08a", 235))
    return img


def shade():
    # Dark over the whole screen but for a soft window in the middle for the inspected picture.
    img = Image(240, 108)
    hw = hh = 23
    for y in range(img.h):
        for x in range(img.w):
            qx, qy = abs(x + 0.5 - 120) - (hw - 4), abs(y + 0.5 - 54) - (hh - 4)
            d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - 4
            a = max(0.0, min(1.0, d + 0.5))
            img.px[y * img.w + x] = [10, 12, 18, 200 * a]
    return img


def card():
    img = Image(240, 240)
    img.rect(0, 0, 240, 240, hexc("c9b68a"), radius=18)
    img.rect(5, 5, 230, 230, PAPER, radius=14)
    return img


def light():
    # Daylight falling through the open door onto the floor, fading away from it.
    img = Image(420, 90)
    fade = lambda x, y: hexc("ffe9b0", int(110 * (1 - y / 90)))
    img.polygon([(78, 0), (342, 0), (420, 90), (0, 90)], fade)
    return img


def panel():
    img = Image(900, 460)
    img.rect(0, 0, 900, 460, hexc("c9b68a"), radius=28)
    img.rect(8, 8, 884, 444, PAPER, radius=22)
    return img


def back():
    img = Image(96, 96)
    img.circle(48, 48, 44, hexc("e8e2d0"))
    img.polygon([(26, 48), (52, 24), (52, 38), (72, 38), (72, 58), (52, 58), (52, 72)], INK)
    return img


# Resource path (under data/Resources, without .png) -> painter.
PICTURES = {
    "room/wall": wall,
    "room/wainscot": wainscot,
    "room/floor": floor,
    "room/window": window,
    "room/painting": painting,
    "room/door_closed": door_closed,
    "room/door_open": door_open,
    "room/reader": reader,
    "room/desk": desk,
    "room/drawer_closed": drawer_closed,
    "room/drawer_open": drawer_open,
    "room/lamp": lamp,
    "room/panel": panel,
    "room/light": light,
    "UI/card": card,
    "mate1/plant": plant,
    "mate1/plant_moved": lambda: plant(shift=60, tilt=0.12),
    "mate1/key": key,
    "mate1/keycard": keycard,
    "UI/bar": bar,
    "UI/marker": marker,
    "UI/glow": glow,
    "UI/shade": shade,
    "UI/back": back,
}
