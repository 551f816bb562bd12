"""A tiny RGBA painter: anti-aliased shapes from signed distances, PNG and WAV writers.

Standard library only, so that anyone can re-run the art tool with a plain python3.
"""

import math
import struct
import wave
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def hexc(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Image:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, color, cover):
        a = color[3] / 255.0 * cover
        if a <= 0:
            return
        p = self.px[y * self.w + x]
        da = p[3] / 255.0
        out_a = a + da * (1 - a)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (color[i] * a + p[i] * da * (1 - a)) / out_a
        p[3] = out_a * 255

    def paint(self, sdf, box, color):
        """Fills where sdf(x, y) < 0, with a one-pixel soft edge; color may be f(x, y)."""
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(x0) - 1), max(0, int(y0) - 1)
        x1, y1 = min(self.w, int(x1) + 2), min(self.h, int(y1) + 2)
        flat = not callable(color)
        for y in range(y0, y1):
            for x in range(x0, x1):
                px, py = x + 0.5, y + 0.5
                cover = clamp(0.5 - sdf(px, py))
                if cover > 0:
                    self.blend(x, y, color if flat else color(px, py), cover)

    # Shapes, in pixels, y down.
    def rect(self, x, y, w, h, color, radius=0.0):
        cx, cy, hw, hh = x + w / 2, y + h / 2, w / 2, h / 2
        r = min(radius, hw, hh)

        def sdf(px, py):
            qx, qy = abs(px - cx) - (hw - r), abs(py - cy) - (hh - r)
            out = math.hypot(max(qx, 0), max(qy, 0))
            return out + min(max(qx, qy), 0) - r

        self.paint(sdf, (x, y, x + w, y + h), color)

    def frame(self, x, y, w, h, thickness, color, radius=0.0):
        cx, cy, hw, hh = x + w / 2, y + h / 2, w / 2, h / 2
        r = min(radius, hw, hh)

        def sdf(px, py):
            qx, qy = abs(px - cx) - (hw - r), abs(py - cy) - (hh - r)
            d = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
            return abs(d + thickness / 2) - thickness / 2

        self.paint(sdf, (x, y, x + w, y + h), color)

    def circle(self, cx, cy, r, color):
        self.paint(lambda px, py: math.hypot(px - cx, py - cy) - r,
                   (cx - r, cy - r, cx + r, cy + r), color)

    def ring(self, cx, cy, r, thickness, color):
        self.paint(lambda px, py: abs(math.hypot(px - cx, py - cy) - r) - thickness / 2,
                   (cx - r - thickness, cy - r - thickness, cx + r + thickness, cy + r + thickness),
                   color)

    def ellipse(self, cx, cy, rx, ry, color):
        k = min(rx, ry)
        self.paint(lambda px, py: (math.hypot((px - cx) / rx, (py - cy) / ry) - 1) * k,
                   (cx - rx, cy - ry, cx + rx, cy + ry), color)

    def line(self, x0, y0, x1, y1, thickness, color):
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1

        def sdf(px, py):
            t = clamp(((px - x0) * dx + (py - y0) * dy) / ll)
            return math.hypot(px - x0 - t * dx, py - y0 - t * dy) - thickness / 2

        m = thickness
        self.paint(sdf, (min(x0, x1) - m, min(y0, y1) - m, max(x0, x1) + m, max(y0, y1) + m), color)

    def polygon(self, points, color):
        n = len(points)

        def sdf(px, py):
            inside, best = False, 1e9
            for i in range(n):
                ax, ay = points[i]
                bx, by = points[(i + 1) % n]
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    inside = not inside
                ex, ey = bx - ax, by - ay
                t = clamp(((px - ax) * ex + (py - ay) * ey) / ((ex * ex + ey * ey) or 1))
                best = min(best, math.hypot(px - ax - t * ex, py - ay - t * ey))
            return -best if inside else best

        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.paint(sdf, (min(xs), min(ys), max(xs), max(ys)), color)

    def vertical_gradient(self, top, bottom):
        for y in range(self.h):
            c = mix(top, bottom, y / max(1, self.h - 1))
            for x in range(self.w):
                self.px[y * self.w + x] = list(c)

    def save_png(self, path):
        opaque = all(p[3] >= 254.5 for p in self.px)
        channels = 3 if opaque else 4
        raw = bytearray()
        prev = bytes(self.w * channels)
        for y in range(self.h):
            row = bytearray()
            for p in self.px[y * self.w:(y + 1) * self.w]:
                row.extend(int(round(clamp(v / 255.0) * 255)) for v in p[:channels])
            # Rows of flat shapes repeat: the "up" filter turns them into zeros.
            up = bytes((row[i] - prev[i]) & 0xFF for i in range(len(row)))
            if sum(min(b, 256 - b) for b in up) < sum(min(b, 256 - b) for b in row):
                raw.append(2)
                raw.extend(up)
            else:
                raw.append(0)
                raw.extend(row)
            prev = bytes(row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6 if channels == 4 else 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                    chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def save_wav(path, samples, rate):
    """Mono 16-bit; samples are floats in -1..1."""
    data = bytearray()
    for s in samples:
        data.extend(struct.pack("<h", int(round(clamp(s, -1.0, 1.0) * 32767))))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(data))
