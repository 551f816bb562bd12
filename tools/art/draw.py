"""A thin layer over cairo for the game's pictures: a surface sized in canvas units (a pixel of a
1080-pixel-high screen), colours as hex strings, and the few shapes the pictures are made of."""

import math

import cairo

FONT = "DejaVu Sans"


def rgba(colour, alpha=1.0):
    c = colour.lstrip("#")
    return (int(c[0:2], 16) / 255, int(c[2:4], 16) / 255, int(c[4:6], 16) / 255, alpha)


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.cr = cairo.Context(self.surface)
        self.cr.set_antialias(cairo.ANTIALIAS_BEST)

    def paint(self, source):
        cr = self.cr
        if isinstance(source, tuple) and isinstance(source[0], str):
            cr.set_source_rgba(*rgba(*source))
        elif isinstance(source, str):
            cr.set_source_rgba(*rgba(source))
        else:
            cr.set_source(source)

    def fill(self, source):
        self.paint(source)
        self.cr.fill()

    def stroke(self, source, width):
        self.paint(source)
        self.cr.set_line_width(width)
        self.cr.set_line_cap(cairo.LINE_CAP_ROUND)
        self.cr.set_line_join(cairo.LINE_JOIN_ROUND)
        self.cr.stroke()

    def vertical(self, stops, y0=0, y1=None):
        g = cairo.LinearGradient(0, y0, 0, self.h if y1 is None else y1)
        for at, colour in stops:
            g.add_color_stop_rgba(at, *rgba(colour))
        return g

    def radial(self, x, y, r, inner, outer):
        g = cairo.RadialGradient(x, y, 0, x, y, r)
        g.add_color_stop_rgba(0, *rgba(*inner) if isinstance(inner, tuple) else rgba(inner))
        g.add_color_stop_rgba(1, *rgba(*outer) if isinstance(outer, tuple) else rgba(outer))
        return g

    def rounded(self, x, y, w, h, r):
        cr = self.cr
        r = min(r, w / 2, h / 2)
        cr.new_sub_path()
        cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
        cr.close_path()

    def box(self, x, y, w, h, source, r=0, line=None, width=0):
        self.rounded(x, y, w, h, r) if r else self.cr.rectangle(x, y, w, h)
        self.fill(source)
        if line:
            self.rounded(x + width / 2, y + width / 2, w - width, h - width, max(r - width / 2, 0))
            self.stroke(line, width)

    def circle(self, x, y, r, source, line=None, width=0):
        self.cr.arc(x, y, r, 0, 2 * math.pi)
        self.fill(source)
        if line:
            self.cr.arc(x, y, r - width / 2, 0, 2 * math.pi)
            self.stroke(line, width)

    def ring(self, x, y, r, source, width):
        self.cr.arc(x, y, r, 0, 2 * math.pi)
        self.stroke(source, width)

    def poly(self, points, source, line=None, width=0):
        cr = self.cr
        cr.move_to(*points[0])
        for p in points[1:]:
            cr.line_to(*p)
        cr.close_path()
        if line:
            self.paint(source)
            cr.fill_preserve()
            self.stroke(line, width)
        else:
            self.fill(source)

    def line(self, points, source, width):
        cr = self.cr
        cr.move_to(*points[0])
        for p in points[1:]:
            cr.line_to(*p)
        self.stroke(source, width)

    def text(self, x, y, words, size, source, bold=True, outline=None, width=0):
        """Centred on (x, y)."""
        cr = self.cr
        cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                            cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        cr.set_font_size(size)
        ext = cr.text_extents(words)
        cr.move_to(x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing)
        cr.text_path(words)
        if outline:
            self.paint(outline)
            cr.set_line_width(width)
            cr.stroke_preserve()
        self.fill(source)

    def save(self, path):
        self.surface.write_to_png(str(path))
