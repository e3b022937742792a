"""Loose junk, toys and props, each drawn in a 100 x 100 box (y down) and
scaled by the room to the item's size. Outlines are a little heavier than
usual because the items are drawn at about 0.6 of this size."""
import math

from svgkit import (rect, circle, ellipse, path, poly, line, group, gloss, star, blob, INK, WHITE, f)

S = 6   # outline width in the 100 x 100 box


def can(d):
    return (group(rect(28, 14, 44, 74, 10, d.lin("#ff6b6b", "#c92a2a", 0, 0, 1, 0), INK, S)
                  + ellipse(50, 16, 22, 6, "#d0d6de", INK, S - 1)
                  + path("M30,44 Q50,56 70,40 L70,60 Q50,70 30,62 Z", "#ffffff", None, 0, 'opacity="0.85"')
                  + gloss(38, 50, 4, 22, 0.4), "rotate(-35 50 52)"))


def banana(d):
    return (path("M14,58 Q30,86 70,78 Q90,72 92,56 Q74,70 50,66 Q28,62 20,46 Z", d.lin("#ffe45c", "#f5b800"), INK, S)
            + path("M20,46 L12,34 L22,36", "#8a6a2b", INK, S - 2)
            + path("M44,64 Q30,40 40,24 Q52,40 54,62 Z", "#ffe45c", INK, S - 1)
            + path("M64,68 Q80,46 96,42 Q90,62 72,74 Z", "#f7d23a", INK, S - 1)
            + circle(58, 72, 3, "#8a6a2b", None, 0) + circle(30, 62, 2.5, "#8a6a2b", None, 0))


def paper(d, color="#ffffff"):
    pts = [(20, 30), (36, 14), (56, 22), (74, 12), (88, 34), (80, 52), (90, 72), (66, 88), (46, 80), (24, 88), (12, 66), (22, 50)]
    return (poly(pts, color, INK, S)
            + path("M36,14 L46,44 L22,50 M56,22 L46,44 L66,60 L90,72 M66,60 L46,80 M74,12 L66,60",
                   "none", "#b8c0ca", 3))


def bottle(d):
    return group(path("M40,8 L60,8 L60,22 Q74,30 74,46 L74,86 Q74,94 66,94 L34,94 Q26,94 26,86 L26,46 Q26,30 40,22 Z",
                      d.lin("#c9f0ff", "#6ec6ff", 0, 0, 1, 0), INK, S)
                 + rect(36, 2, 28, 12, 4, "#3aa7ff", INK, S - 1)
                 + rect(26, 50, 48, 22, 0, "#ff8fb3", INK, S - 2)
                 + gloss(36, 60, 4, 24, 0.55), "rotate(50 50 50)")


def apple_core(d):
    return (path("M34,14 Q50,24 66,14 Q60,34 62,50 Q60,70 68,86 Q50,78 32,86 Q40,70 38,50 Q40,34 34,14 Z",
                 "#fff5d6", INK, S)
            + path("M34,14 Q50,4 66,14 Q50,24 34,14 Z", "#e8402f", INK, S - 1)
            + path("M32,86 Q50,98 68,86 Q50,78 32,86 Z", "#e8402f", INK, S - 1)
            + path("M50,8 L52,-2", "none", "#7a4a1a", S) + ellipse(60, 2, 8, 4, "#5cc23f", INK, 3)
            + ellipse(46, 44, 3, 6, "#6b3d12", None, 0) + ellipse(54, 56, 3, 6, "#6b3d12", None, 0))


def wrapper(d, c="#a56bff"):
    return (path("M28,34 L72,34 L72,66 L28,66 Z", d.lin("#ffffff", c), INK, S)
            + poly([(28, 34), (8, 22), (14, 50), (8, 78), (28, 66)], c, INK, S)
            + poly([(72, 34), (92, 22), (86, 50), (92, 78), (72, 66)], c, INK, S)
            + circle(50, 50, 9, "#ffd23f", INK, 3))


def chips(d):
    return group(path("M22,14 L78,14 L74,24 L80,86 L20,86 L26,24 Z", d.lin("#ffd23f", "#ff8a1f"), INK, S)
                 + path("M20,20 L30,14 L40,20 L50,14 L60,20 L70,14 L80,20", "none", INK, 3)
                 + circle(50, 52, 16, "#ff5d5d", INK, 4) + path("M42,52 Q50,44 58,52", "none", "#ffffff", 4),
                 "rotate(-20 50 50)")


def juice(d):
    return group(rect(26, 22, 48, 70, 6, d.lin("#7ef07a", "#2fa84f", 0, 0, 1, 0), INK, S)
                 + poly([(26, 22), (36, 10), (64, 10), (74, 22)], "#b6f5b0", INK, S - 1)
                 + path("M58,12 L66,-4 L76,-2", "none", "#ff5d8f", 5)
                 + circle(50, 58, 14, "#ff8a1f", INK, 4) + ellipse(50, 44, 6, 3, "#5cc23f", None, 0),
                 "rotate(15 50 50)")


def sock(d):
    return (path("M34,6 L62,6 L62,56 Q64,70 80,74 Q96,80 90,92 Q84,100 60,94 Q34,88 34,62 Z",
                 d.lin("#ffffff", "#ffd6e7"), INK, S)
            + rect(34, 6, 28, 14, 2, "#ff5d8f", INK, S - 1)
            + path("M34,30 L62,30 M34,42 L62,42", "none", "#ff5d8f", 5)
            + path("M70,74 Q78,82 72,94", "none", "#a0a0a0", 3)
            + circle(48, 70, 4, "#c8b08a", None, 0) + circle(70, 86, 3, "#c8b08a", None, 0))


def pizza(d):
    return (poly([(14, 20), (88, 30), (40, 92)], "#ffd27a", INK, S)
            + path("M12,18 Q52,10 90,30 L86,38 Q50,22 16,28 Z", "#d98a3a", INK, S - 1)
            + circle(50, 42, 7, "#e8402f", INK, 3) + circle(40, 62, 6, "#e8402f", INK, 3)
            + circle(62, 50, 5, "#5cc23f", None, 0))


def tissue(d):
    return (path(blob(_R, 50, 52, 38, 32, 10, 0.25), "#ffffff", INK, S)
            + path("M30,40 Q46,56 40,72 M56,30 Q60,50 74,58 M46,44 L58,62", "none", "#c5ccd6", 3.5))


class _Fixed:
    """Fixed pseudo-random source for the few wobbly shapes here."""
    def __init__(self):
        self.i = 0

    def random(self):
        self.i += 1
        return (math.sin(self.i * 12.9898) * 43758.5453) % 1

    def uniform(self, a, b):
        return a + (b - a) * self.random()


_R = _Fixed()


def soap(d):
    return (rect(14, 30, 72, 44, 20, d.lin("#ffc2e0", "#ff7ab8"), INK, S)
            + ellipse(40, 42, 16, 6, "#ffffff", None, 0, 'opacity="0.6"')
            + circle(80, 26, 8, "#e9f8ff", "#6aa9d6", 3) + circle(90, 14, 5, "#e9f8ff", "#6aa9d6", 3))


def toothpaste(d):
    return group(path("M14,38 L74,30 L90,42 L74,56 L14,62 Z", d.lin("#ffffff", "#cfe8ff"), INK, S)
                 + rect(4, 36, 12, 28, 3, "#3aa7ff", INK, S - 1, 'transform="rotate(-5 10 50)"')
                 + path("M30,44 L62,40", "none", "#ff5d5d", 7)
                 + path("M90,42 Q96,36 92,28", "none", "#ffffff", 6), "rotate(-15 50 50)")


def paper_roll(d):
    return (ellipse(72, 50, 14, 30, "#e8edf2", INK, S)
            + path("M28,20 L72,20 M28,80 L72,80", "none", INK, S)
            + rect(28, 20, 44, 60, 0, "#ffffff", None, 0)
            + ellipse(28, 50, 14, 30, "#ffffff", INK, S)
            + ellipse(28, 50, 6, 13, "#c9a27a", INK, 3)
            + path("M72,80 Q86,90 80,98 L60,96", "#ffffff", INK, S - 2))


def comb(d):
    o = rect(10, 34, 80, 18, 6, d.lin("#ffd23f", "#ff8a1f"), INK, S)
    for x in range(18, 88, 9):
        o += rect(x - 2.5, 50, 5, 20, 2, "#ffb020", INK, 2.5)
    return group(o, "rotate(-20 50 50)")


def sponge(d):
    return (rect(14, 26, 72, 48, 10, d.lin("#ffe45c", "#ffb020"), INK, S)
            + rect(14, 26, 72, 14, 6, "#3ecf6e", INK, S - 1)
            + circle(34, 56, 5, "#e39a12", None, 0) + circle(56, 62, 4, "#e39a12", None, 0)
            + circle(70, 52, 5, "#e39a12", None, 0))


def shampoo(d):
    return group(path("M30,30 L70,30 L74,88 Q74,94 66,94 L34,94 Q26,94 26,88 Z", d.lin("#b6f5b0", "#3ecf6e", 0, 0, 1, 0), INK, S)
                 + rect(38, 14, 24, 18, 4, "#ff5d8f", INK, S - 1)
                 + circle(50, 62, 12, "#ffffff", INK, 3.5) + gloss(36, 60, 4, 18, 0.5), "rotate(-70 50 55)")


def pencil(d, c="#ffd23f"):
    return group(rect(-38, -9, 64, 18, 3, c, INK, S) + poly([(26, -9), (44, 0), (26, 9)], "#ffd6a5", INK, S - 1)
                 + poly([(38, -3), (44, 0), (38, 3)], INK, None, 0)
                 + rect(-46, -9, 10, 18, 3, "#ff8fb3", INK, S - 1), "translate(50,50) rotate(-30)")


def crayon(d, c="#3aa7ff"):
    return (group(rect(-30, -10, 34, 20, 3, c, INK, S) + poly([(4, -10), (20, 0), (4, 10)], c, INK, S - 1)
                  + rect(-22, -10, 12, 20, 0, "#ffffff", None, 0, 'opacity="0.5"'), "translate(40,40) rotate(20)")
            + group(rect(-14, -10, 28, 20, 3, c, INK, S), "translate(70,72) rotate(-40)"))


def eraser(d):
    return group(rect(14, 30, 72, 40, 8, "#ff8fb3", INK, S) + rect(50, 30, 36, 40, 0, "#3aa7ff", None, 0)
                 + rect(14, 30, 72, 40, 8, "none", INK, S) + line(50, 30, 50, 70, INK, 3), "rotate(-12 50 50)")


def shavings(d):
    o = ""
    for (x, y, a) in ((34, 44, 0), (64, 38, 40), (50, 66, -30)):
        o += group(path("M0,-18 Q22,-14 20,0 Q16,14 0,18 Q10,0 0,-18 Z", "#ffd6a5", INK, S - 1)
                   + path("M0,-18 Q6,-14 8,-8", "none", "#ff5d5d", 5), f"translate({x},{y}) rotate({a})")
    return o


def gum(d):
    return path(blob(_R, 50, 54, 36, 26, 9, 0.3), d.lin("#ff9ec7", "#f0629a"), INK, S) + gloss(40, 44, 10, 5, 0.6)


def teddy(d):
    c = d.lin("#d9a066", "#a86b32")
    return (circle(26, 22, 12, c, INK, S) + circle(74, 22, 12, c, INK, S)
            + ellipse(50, 72, 26, 24, c, INK, S)
            + circle(24, 66, 10, c, INK, S) + circle(76, 66, 10, c, INK, S)
            + circle(34, 92, 10, c, INK, S) + circle(66, 92, 10, c, INK, S)
            + circle(50, 38, 24, c, INK, S)
            + ellipse(50, 46, 11, 8, "#f1d3a8", INK, 3)
            + circle(50, 42, 3.5, INK, None, 0) + circle(41, 33, 3.5, INK, None, 0) + circle(59, 33, 3.5, INK, None, 0)
            + ellipse(50, 74, 12, 10, "#f1d3a8", None, 0))


def ball(d):
    return (circle(50, 52, 40, d.rad("#ffffff", "#ff5d8f", 0.35, 0.3, 0.8), INK, S)
            + path("M10,52 Q50,30 90,52", "none", "#ffd23f", 9) + path("M50,12 Q30,52 50,92", "none", "#3aa7ff", 9)
            + circle(50, 52, 40, "none", INK, S) + gloss(36, 34, 10, 6, 0.6, -30))


def car(d):
    return (path("M8,62 L8,50 Q10,40 22,40 L32,24 Q36,18 46,18 L66,18 Q74,18 78,26 L86,40 Q94,42 94,52 L94,62 Z",
                 d.lin("#ff6b6b", "#c92a2a"), INK, S)
            + path("M36,40 L42,26 L56,26 L56,40 Z M62,40 L62,26 L70,26 L78,40 Z", "#cfefff", INK, 3.5)
            + circle(28, 66, 12, "#3d4250", INK, S) + circle(74, 66, 12, "#3d4250", INK, S)
            + circle(28, 66, 4, "#c5ccd6", None, 0) + circle(74, 66, 4, "#c5ccd6", None, 0))


def duck(d):
    return (ellipse(48, 66, 38, 24, d.lin("#ffe45c", "#ffb800"), INK, S)
            + circle(62, 34, 20, d.lin("#ffe45c", "#ffc107"), INK, S)
            + path("M80,34 Q96,32 94,40 Q90,46 78,42 Z", "#ff8a1f", INK, S - 1)
            + circle(66, 29, 4, INK, None, 0)
            + path("M30,64 Q44,76 58,64", "none", "#e09b00", 4))


def robot(d):
    return (rect(26, 44, 48, 42, 8, d.lin("#b0bec5", "#78909c"), INK, S)
            + rect(30, 10, 40, 32, 8, d.lin("#cfd8dc", "#90a4ae"), INK, S)
            + circle(42, 26, 5, "#3aa7ff", INK, 3) + circle(58, 26, 5, "#3aa7ff", INK, 3)
            + line(50, 10, 50, 2, INK, 4) + circle(50, 2, 4, "#ff5d5d", INK, 3)
            + rect(38, 56, 24, 14, 3, "#ffd23f", INK, 3)
            + rect(14, 48, 12, 28, 5, "#90a4ae", INK, S - 1) + rect(74, 48, 12, 28, 5, "#90a4ae", INK, S - 1)
            + rect(32, 86, 14, 12, 3, "#546e7a", INK, S - 1) + rect(54, 86, 14, 12, 3, "#546e7a", INK, S - 1))


def rocket(d):
    return (path("M50,4 Q74,24 70,66 L30,66 Q26,24 50,4 Z", d.lin("#ffffff", "#cfd8dc", 0, 0, 1, 0), INK, S)
            + path("M30,50 L16,76 L32,70 Z M70,50 L84,76 L68,70 Z", "#ff5d5d", INK, S - 1)
            + circle(50, 36, 10, "#3aa7ff", INK, 4)
            + path("M38,66 L62,66 L56,80 L44,80 Z", "#ff5d5d", INK, S - 1)
            + path("M44,80 Q50,98 56,80 Z", "#ffb020", INK, 3))


def blocks(d):
    return (rect(10, 50, 40, 40, 6, "#3aa7ff", INK, S) + rect(50, 50, 40, 40, 6, "#ff5d8f", INK, S)
            + rect(30, 10, 40, 40, 6, "#ffd23f", INK, S)
            + star(30, 70, 10, 4, "#ffffff", None, 0) + circle(70, 70, 9, "#ffffff", None, 0)
            + poly([(50, 20), (60, 38), (40, 38)], "#ffffff", None, 0))


def scaled(fn, w, h, pad=2):
    """Fits a 100 x 100 drawing into w x h, centred."""
    def draw(d):
        s = min((w - pad * 2) / 100, (h - pad * 2) / 100)
        return group(fn(d), f"translate({f((w - 100 * s) / 2)},{f((h - 100 * s) / 2)}) scale({f(s)})")
    return draw
