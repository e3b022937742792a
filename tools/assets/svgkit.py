"""Small helpers for writing the game's SVG art as text.

Every picture is a function that returns an Art(name, w, h, body, defs).
Coordinates are SVG ones (origin top-left, y down). Randomness always comes
from a Random seeded with the picture's name, so a rerun draws the same art.
"""
import math
import os
import random
import subprocess
import tempfile

import pngread

INK = "#3b2a20"          # the dark outline every shape shares
INK_SOFT = "#5a4636"
WHITE = "#ffffff"


class Art:
    def __init__(self, name, w, h, body, defs=""):
        self.name, self.w, self.h, self.body, self.defs = name, w, h, body, defs

    def svg(self):
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">\n'
            f"<defs>{self.defs}</defs>\n{self.body}\n</svg>\n"
        )


def rng(name):
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))


def f(v):
    """Compact number formatting."""
    return ("%.2f" % v).rstrip("0").rstrip(".")


# ---------------------------------------------------------------- gradients
class Defs:
    """Collects gradient / filter definitions with unique ids per picture."""

    def __init__(self, prefix):
        self.prefix, self.items, self.n = prefix, [], 0

    def _id(self):
        self.n += 1
        return f"{self.prefix}{self.n}"

    def lin(self, c1, c2, x1=0, y1=0, x2=0, y2=1, stops=None):
        gid = self._id()
        st = stops or [(0, c1), (1, c2)]
        s = "".join(f'<stop offset="{f(o)}" stop-color="{c}"/>' for o, c in st)
        self.items.append(
            f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, c1, c2, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, stops=None, o1=1, o2=1):
        gid = self._id()
        st = stops or [(0, c1, o1), (1, c2, o2)]
        s = "".join(
            f'<stop offset="{f(x[0])}" stop-color="{x[1]}" stop-opacity="{f(x[2] if len(x) > 2 else 1)}"/>' for x in st)
        fxy = f' fx="{f(fx)}" fy="{f(fy)}"' if fx is not None else ""
        self.items.append(
            f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}>{s}</radialGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        gid = self._id()
        self.items.append(
            f'<filter id="{gid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{f(sd)}"/></filter>')
        return f"url(#{gid})"

    def clip(self, inner):
        gid = self._id()
        self.items.append(f'<clipPath id="{gid}">{inner}</clipPath>')
        return f"url(#{gid})"

    def text(self):
        return "".join(self.items)


# ---------------------------------------------------------------- primitives
def _st(fill, stroke, sw, extra):
    s = f' fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"'
    return s + (" " + extra if extra else "")


def path(d, fill="none", stroke=INK, sw=4, extra=""):
    return f'<path d="{d}"{_st(fill, stroke, sw, extra)}/>'


def circle(cx, cy, r, fill="none", stroke=INK, sw=4, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{_st(fill, stroke, sw, extra)}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=INK, sw=4, extra=""):
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{_st(fill, stroke, sw, extra)}/>'


def rect(x, y, w, h, rx=0, fill="none", stroke=INK, sw=4, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}"'
            f'{_st(fill, stroke, sw, extra)}/>')


def line(x1, y1, x2, y2, stroke=INK, sw=4, extra=""):
    return (f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{stroke}" '
            f'stroke-width="{f(sw)}" stroke-linecap="round" {extra}/>')


def poly(pts, fill="none", stroke=INK, sw=4, closed=True, extra=""):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts) + (" Z" if closed else "")
    return path(d, fill, stroke, sw, extra)


def group(inner, transform="", extra=""):
    t = f' transform="{transform}"' if transform else ""
    return f"<g{t} {extra}>{inner}</g>"


def shadow(cx, cy, rx, ry, op=0.25):
    return ellipse(cx, cy, rx, ry, fill="#000000", stroke=None, extra=f'opacity="{f(op)}"')


def gloss(cx, cy, rx, ry, op=0.45, rot=0):
    t = f'transform="rotate({f(rot)} {f(cx)} {f(cy)})" ' if rot else ""
    return ellipse(cx, cy, rx, ry, fill=WHITE, stroke=None, extra=f'{t}opacity="{f(op)}"')


# ---------------------------------------------------------------- curves
def smooth_closed(pts):
    """Catmull-Rom through the points, as a closed cubic Bezier path."""
    n = len(pts)
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}"
    return d + " Z"


def smooth_open(pts):
    n = len(pts)
    d = f"M{f(pts[0][0])},{f(pts[0][1])}"
    for i in range(n - 1):
        p0 = pts[i - 1] if i > 0 else pts[i]
        p1, p2 = pts[i], pts[i + 1]
        p3 = pts[i + 2] if i + 2 < n else pts[i + 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{f(c1[0])},{f(c1[1])} {f(c2[0])},{f(c2[1])} {f(p2[0])},{f(p2[1])}"
    return d


def blob(r, cx, cy, rx, ry, n=9, jitter=0.22):
    pts = []
    off = r.random() * math.tau
    for i in range(n):
        a = off + i * math.tau / n
        k = 1 + r.uniform(-jitter, jitter)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return smooth_closed(pts)


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        rr = ro if i % 2 == 0 else ri
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts


def rounded_star(cx, cy, ro, ri, n=5, rot=-90):
    return smooth_closed(star_pts(cx, cy, ro, ri, n, rot))


def star(cx, cy, ro, ri=None, fill="#ffd23f", stroke=INK, sw=4, n=5, rot=-90):
    ri = ri if ri is not None else ro * 0.5
    return poly(star_pts(cx, cy, ro, ri, n, rot), fill, stroke, sw)


# ---------------------------------------------------------------- dirt
def splat(r, cx, cy, rx, ry, fill, dark, drops=5, op=0.92):
    """A muddy splash: a wobbly blob, darker core and a few droplets."""
    out = [path(blob(r, cx, cy, rx, ry, n=11, jitter=0.28), fill, dark, 3, f'opacity="{f(op)}"')]
    out.append(path(blob(r, cx - rx * 0.1, cy + ry * 0.05, rx * 0.55, ry * 0.5, n=8, jitter=0.3),
                    dark, None, 0, 'opacity="0.35"'))
    for _ in range(drops):
        a = r.random() * math.tau
        d = r.uniform(1.05, 1.3)
        rr = r.uniform(0.07, 0.14) * min(rx, ry)
        out.append(circle(cx + math.cos(a) * rx * d, cy + math.sin(a) * ry * d, rr, fill, dark, 2,
                          f'opacity="{f(op)}"'))
    # dull highlight so it reads as wet mud, not a hole
    out.append(ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.22, ry * 0.12, "#ffffff", None, 0,
                       'opacity="0.18"'))
    return "".join(out)


def spider(sx, sy, hang_from):
    """A little spider dangling on its thread, so children see it is a web."""
    out = [line(sx, hang_from, sx, sy - 6, "#4f5660", 1.6),
           ellipse(sx, sy, 7, 8, "#3b3540", INK, 2), circle(sx, sy - 9, 5, "#3b3540", INK, 2)]
    for s in (-1, 1):
        for k in range(3):
            out.append(path(f"M{f(sx)},{f(sy - 2 + k * 4)} q{f(s * 7)},{f(-4)} {f(s * 11)},{f(3)}", "none", INK, 1.6))
    out.append(circle(sx - 2, sy - 10, 1.4, WHITE, None, 0))
    out.append(circle(sx + 2, sy - 10, 1.4, WHITE, None, 0))
    return "".join(out)


def _threads(d):
    return path(d, "none", "#4f5660", 3) + path(d, "none", "#ffffff", 1.1, 'opacity="0.7"')


def cobweb(r, cx, cy, R, spokes=9, rings=5, color="#7d8590", arc=None, with_spider=True):
    """A grey cobweb: radial threads, sagging rings and a faint haze. With
    arc=(a0, a1) (degrees, clockwise from the right) it is a web spun into a
    corner or along an edge, its threads fanning from (cx, cy) over the arc."""
    if arc is None:
        out = [circle(cx, cy, R * 0.95, "#dfe3e8", None, 0, 'opacity="0.28"')]
        angs = [i * math.tau / spokes + r.uniform(-0.15, 0.15) for i in range(spokes)]
        pairs = [(i, (i + 1) % spokes) for i in range(spokes)]
    else:
        a0, a1 = (math.radians(v) for v in arc)
        angs = [a0 + (a1 - a0) * i / (spokes - 1) + (r.uniform(-0.08, 0.08) if 0 < i < spokes - 1 else 0)
                for i in range(spokes)]
        haze = [(cx, cy)] + [(cx + math.cos(a) * R * 0.95, cy + math.sin(a) * R * 0.95) for a in angs]
        out = [poly(haze, "#dfe3e8", None, 0, extra='opacity="0.28"')]
        pairs = [(i, i + 1) for i in range(spokes - 1)]
    ends = [(cx + math.cos(a) * R * r.uniform(0.9, 1.0), cy + math.sin(a) * R * r.uniform(0.9, 1.0)) for a in angs]
    for (x, y) in ends:
        out.append(line(cx, cy, x, y, "#4f5660", 3.2))
        out.append(line(cx, cy, x, y, "#ffffff", 1.2, 'opacity="0.7"'))
    for k in range(1, rings + 1):
        t = k / (rings + 0.5)
        d = ""
        for n, (i, j) in enumerate(pairs):
            p0 = (cx + (ends[i][0] - cx) * t, cy + (ends[i][1] - cy) * t)
            p1 = (cx + (ends[j][0] - cx) * t, cy + (ends[j][1] - cy) * t)
            mx, my = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
            # sag toward the centre
            mx += (cx - mx) * 0.18
            my += (cy - my) * 0.18
            if n == 0:
                d += f"M{f(p0[0])},{f(p0[1])}"
            d += f" Q{f(mx)},{f(my)} {f(p1[0])},{f(p1[1])}"
        out.append(_threads(d))
    if with_spider:
        out.append(spider(cx + R * 0.35, cy + R * 0.55, cy + R * 0.1))
    return "".join(out)


def leaf(cx, cy, size, rot, colour="#c98a2e"):
    """A dry leaf, caught in a web."""
    return group(path("M-1,0 Q-0.5,-0.6 0,-0.5 Q0.6,-0.45 1,0 Q0.6,0.45 0,0.5 Q-0.5,0.6 -1,0 Z",
                      colour, INK, 3 / size)
                 + path("M-0.9,0 L0.85,0", "none", "#7a4a12", 1.6 / size),
                 f"translate({f(cx)},{f(cy)}) rotate({f(rot)}) scale({f(size)})")


def dust_flecks(r, x0, y0, x1, y1, n=10):
    return "".join(circle(r.uniform(x0, x1), r.uniform(y0, y1), r.uniform(1.2, 2.6),
                          r.choice(("#8a7b6a", "#b3a38e", "#6b5e50")), None, 0) for _ in range(n))


def _jagged(r, pts, amount):
    """The line with every segment broken twice more, a little off course."""
    out = [pts[0]]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        dx, dy = x1 - x0, y1 - y0
        L = math.hypot(dx, dy) or 1
        for t in (1 / 3, 2 / 3):
            k = r.uniform(-amount, amount)
            out.append((x0 + dx * t - dy / L * k, y0 + dy * t + dx / L * k))
        out.append((x1, y1))
    return out


def crack(r, pts, w=3.4, branches=(), chips=(), under="#cdbb98", gap="#3a2a22"):
    """A crack in a hard surface, to lie over the surface itself: a narrow
    dark gap wider in the middle, its lower edge in shadow and its upper edge
    catching the light, fine side cracks, and chips broken out of the
    surface beside it (showing `under`, what lies beneath the surface).

    pts: the crack's main line; branches: lines (lists of points) of the
    side cracks; chips: (x, y, size) of the broken-out flakes."""
    pts = _jagged(r, pts, 2.2)
    n = len(pts) - 1
    left, right = [], []
    for i, (x, y) in enumerate(pts):
        ww = w * (0.12 + math.sin(math.pi * i / n) * 0.88) * r.uniform(0.7, 1.15)
        a, b = pts[max(i - 1, 0)], pts[min(i + 1, n)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        L = math.hypot(dx, dy) or 1
        left.append((x - dy / L * ww, y + dx / L * ww))
        right.append((x + dy / L * ww, y - dx / L * ww))
    shape = left + right[::-1]
    out = []
    for (cx, cy, sz) in chips:
        # a notch broken out of one edge: three corners on the crack, two out in the surface
        flake = [(cx - sz, cy + sz * 0.1), (cx - sz * 0.4, cy - sz * r.uniform(0.8, 1.1)),
                 (cx + sz * 0.5, cy - sz * r.uniform(0.9, 1.2)), (cx + sz, cy - sz * 0.1), (cx, cy + sz * 0.3)]
        out.append(poly([(x + 0.8, y + 1.2) for x, y in flake], "#000000", None, 0, 'opacity="0.2"'))
        out.append(poly(flake, under, gap, 1.4))
        out.append(path(f"M{f(flake[0][0] + 1)},{f(flake[0][1])} L{f(flake[1][0] + 0.6)},{f(flake[1][1] + 1.4)} "
                        f"L{f(flake[2][0])},{f(flake[2][1] + 1.4)}", "none", "#000000", 1.4, 'opacity="0.25"'))
    out.append(poly([(x + 1.2, y + 1.8) for x, y in shape], "#000000", "#000000", 2.0, extra='opacity="0.2"'))
    for br in branches:
        br = _jagged(r, br, 1.4)
        d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in br)
        out.append(path(d, "none", "#ffffff", 1.2, 'opacity="0.6" transform="translate(-0.7,-1.1)"'))
        out.append(path(d, "none", gap, 1.5))
    out.append(poly(shape, gap, gap, 1.0))
    hi = "M" + " L".join(f"{f(x - 0.7)},{f(y - 1.5)}" for x, y in right)
    out.append(path(hi, "none", "#ffffff", 1.2, 'opacity="0.7"'))
    return "".join(out)


# ---------------------------------------------------------------- letters
# Chunky cartoon letters as stroke skeletons on a 10 x 14 cell.
GLYPHS = {
    "R": ["M1,14 L1,1 L6,1 Q10,1 10,4.5 Q10,8 6,8 L1,8", "M5.5,8 L10,14"],
    "O": ["M5.5,1 Q10,1 10,7.5 Q10,14 5.5,14 Q1,14 1,7.5 Q1,1 5.5,1 Z"],
    "M": ["M1,14 L1,1 L5.5,8 L10,1 L10,14"],
    "C": ["M10,3 Q8.5,1 5.8,1 Q1,1 1,7.5 Q1,14 5.8,14 Q8.5,14 10,12"],
    "L": ["M1.5,1 L1.5,14 L9.5,14"],
    "E": ["M9.5,1 L1.5,1 L1.5,14 L9.5,14", "M1.5,7.5 L8,7.5"],
    "A": ["M1,14 L5.5,1 L10,14", "M2.8,9.5 L8.2,9.5"],
    "N": ["M1.5,14 L1.5,1 L9.5,14 L9.5,1"],
    "Q": ["M5.5,1 Q10,1 10,7.5 Q10,14 5.5,14 Q1,14 1,7.5 Q1,1 5.5,1 Z", "M7,11 L10.5,14.5"],
    "U": ["M1.5,1 L1.5,9.5 Q1.5,14 5.5,14 Q9.5,14 9.5,9.5 L9.5,1"],
    "I": ["M5.5,1 L5.5,14"],
    "T": ["M1,1 L10,1", "M5.5,1 L5.5,14"],
    "?": ["M1.5,4 Q1.5,1 5.5,1 Q9.5,1 9.5,4.5 Q9.5,7 5.5,8.5 L5.5,10"],
    "D": ["M1.5,1 L1.5,14 L5,14 Q10,14 10,7.5 Q10,1 5,1 Z"],
}
GLYPH_W = {"I": 5, "?": 10, "M": 11}


def word(text, x, y, scale, colors, outline=INK, thick=3.3, rot_seed=None, tilt=6):
    """Draws a word with bubbly letters; returns (svg, width)."""
    r = rng(rot_seed or text)
    out, cx = [], x
    for i, ch in enumerate(text):
        if ch == " ":
            cx += 5 * scale
            continue
        w = GLYPH_W.get(ch, 11) * scale
        c = colors[i % len(colors)]
        ang = r.uniform(-tilt, tilt)
        bob = r.uniform(-1, 1) * scale * 0.5
        offx = cx - (2 if ch == "I" else 0) * scale
        t = f"translate({f(offx)},{f(y + bob)}) rotate({f(ang)} {f(5.5 * scale)} {f(7.5 * scale)}) scale({f(scale)})"
        strokes = GLYPHS[ch]
        layer = ""
        for d in strokes:
            layer += path(d, "none", "#000000", thick + 1.6, 'opacity="0.25" transform="translate(0.5,0.7)"')
        for d in strokes:
            layer += path(d, "none", outline, thick + 1.3)
        for d in strokes:
            layer += path(d, "none", c, thick)
        for d in strokes:
            layer += path(d, "none", "#ffffff", thick * 0.28, 'opacity="0.55" transform="translate(-0.35,-0.45)"')
        if ch == "?":
            layer += circle(5.5, 13.2, 1.1, c, outline, 0.65)
        out.append(group(layer, t))
        cx += w + 1.5 * scale
    return "".join(out), cx - x


# ---------------------------------------------------------------- registry
REG = {}


def art(name, w, h):
    """Registers a picture: fn(d: Defs, r: Random, w, h) -> SVG body text."""
    def deco(fn):
        REG[name] = (w, h, fn)
        return fn
    return deco


def build(name):
    w, h, fn = REG[name]
    d = Defs("g")
    body = fn(d, rng(name), w, h)
    return Art(name, w, h, body, d.text())


# ---------------------------------------------------------------- measuring
_EXTENTS = {}


def turned(fn, turn, frame):
    """fn(d) turned by `turn` degrees about the middle of its frame."""
    if not turn:
        return fn
    return lambda d: group(fn(d), f"rotate({f(turn)} {f(frame[0] / 2)} {f(frame[1] / 2)})")


def extent(fn, frame=(100, 100), turn=0, px_per_unit=2):
    """What a drawing fn(d), drawn for a frame of w x h and turned by `turn`,
    really covers: the box (x0, y0, x1, y1) around its pixels that are not
    fully transparent, found by rendering it once (cached), with room round
    the frame for what sticks out of it."""
    key = (fn, frame, turn)
    if key not in _EXTENTS:
        fw, fh = frame
        mx, my = fw / 2, fh / 2
        vw, vh = fw + 2 * mx, fh + 2 * my
        d = Defs("m")
        body = turned(fn, turn, frame)(d)
        svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{f(vw)}" height="{f(vh)}" '
               f'viewBox="{f(-mx)} {f(-my)} {f(vw)} {f(vh)}"><defs>{d.text()}</defs>{body}</svg>')
        with tempfile.TemporaryDirectory() as tmp:
            src, dst = os.path.join(tmp, "a.svg"), os.path.join(tmp, "a.png")
            with open(src, "w") as out:
                out.write(svg)
            subprocess.run(["rsvg-convert", "-w", str(round(vw * px_per_unit)), "-h", str(round(vh * px_per_unit)),
                            "-o", dst, src], check=True)
            box = pngread.opaque_box(dst)
        k = 1 / px_per_unit
        _EXTENTS[key] = (0, 0, fw, fh) if box is None else (
            box[0] * k - mx, box[1] * k - my, box[2] * k - mx, box[3] * k - my)
    return _EXTENTS[key]


def fitted(fn, w, h, frame=(100, 100), turn=0, drawn=None, pad=1):
    """fn(d), drawn for `frame`, turned by `turn` degrees and scaled (keeping
    its shape) so that what it covers fills `drawn` (w x h less `pad` all
    round when not given), centred in w x h: a picture whose drawing fills
    its box, or a drawing with a margin of empty box round it."""
    dw, dh = drawn or (w - 2 * pad, h - 2 * pad)

    def draw(d):
        x0, y0, x1, y1 = extent(fn, frame, turn)
        s = min(dw / (x1 - x0), dh / (y1 - y0))
        tx, ty = w / 2 - (x0 + x1) / 2 * s, h / 2 - (y0 + y1) / 2 * s
        return group(turned(fn, turn, frame)(d), f"translate({f(tx)},{f(ty)}) scale({f(s)})")
    return draw
