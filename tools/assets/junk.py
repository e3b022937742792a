"""Rubbish and toys, each drawn in a 100 x 100 box (y down) and scaled by
the room to the item's size. Outlines are a little heavier than usual
because the items are drawn at about 0.6 of this size.

Rubbish goes in the bin, toys and furniture go back to their places, so the
two must never be mistaken for each other: rubbish is always spent, torn,
crushed, bitten or broken, in duller colours, with crease lines; toys are
whole, round and bright."""
import math

from svgkit import rect, circle, ellipse, path, poly, line, group, gloss, star, blob, fitted, INK, f

S = 6   # outline width in the 100 x 100 box
CREASE = 3


class _Fixed:
    """Fixed pseudo-random source for the few wobbly shapes here; a fresh one
    per shape, so a picture does not depend on what was drawn before it."""
    def __init__(self):
        self.i = 0

    def random(self):
        self.i += 1
        return (math.sin(self.i * 12.9898) * 43758.5453) % 1

    def uniform(self, a, b):
        return a + (b - a) * self.random()



def crumbs(pts, colour="#c9a05a"):
    return "".join(poly([(x - 3, y + 2), (x, y - 3), (x + 3, y + 1)], colour, INK, 2.5) for x, y in pts)


# ===================================================================== rubbish
def crushed_can(d, c1="#e86a5a", c2="#a8392c"):
    """A drink can lying on its side, crushed in the middle."""
    body = [(14, 30), (38, 32), (44, 42), (50, 34), (56, 44), (62, 32), (86, 30),
            (86, 70), (62, 68), (56, 58), (50, 66), (44, 56), (38, 68), (14, 70)]
    o = (poly(body, d.lin(c1, c2), INK, S)
         + path("M24,31 L24,69 M76,31 L76,69", "none", "#ffffff", 6, 'opacity="0.5"')
         + path("M38,32 L44,56 M50,34 L50,66 M62,32 L56,58 M44,42 L38,68 M56,44 L62,68", "none", INK, CREASE)
         + ellipse(86, 50, 8, 20, "#c5ccd6", INK, S - 1)
         + ellipse(87, 44, 2.5, 5, INK, None, 0)
         + ellipse(14, 50, 7, 20, "#aab2bd", INK, S - 1)
         + gloss(30, 40, 6, 3, 0.5))
    return group(o, "rotate(-25 50 50)")


def banana_peel(d):
    """An empty peel, its three strips flopped down round the stalk."""
    skin = d.lin("#f7d54a", "#d9a520")
    return (path("M40,40 Q20,46 10,74 Q8,84 18,80 Q30,62 46,52 Z", skin, INK, S)
            + path("M60,40 Q80,46 90,74 Q92,84 82,80 Q70,62 54,52 Z", skin, INK, S)
            + path("M43,46 Q40,72 46,90 Q54,96 57,88 Q58,68 57,46 Z", skin, INK, S)
            + path("M40,48 Q26,56 18,72 M60,48 Q74,56 82,72 M50,54 Q49,70 51,84", "none", "#fff3c0", 4)
            + path("M36,46 Q36,28 50,26 Q64,28 64,46 Q50,52 36,46 Z", "#e9b830", INK, S)
            + path("M50,27 L50,12", "none", INK, 11) + path("M50,27 L50,12", "none", "#7a5420", 5)
            + circle(24, 68, 2.8, "#8a5a1a", None, 0) + circle(78, 64, 2.8, "#8a5a1a", None, 0)
            + circle(52, 78, 2.4, "#8a5a1a", None, 0) + circle(44, 36, 2.2, "#8a5a1a", None, 0))


def crumpled_paper(d, colour="#f4f1ea", shade="#d6d0c2"):
    """A scrunched-up ball of paper: facets, creases and a shaded side."""
    pts = [(22, 30), (36, 16), (52, 22), (68, 12), (86, 30), (80, 46), (90, 64), (72, 86), (54, 80),
           (36, 90), (14, 72), (20, 52)]
    return (poly(pts, colour, INK, S)
            + poly([(52, 22), (58, 48), (86, 30)], shade, None, 0)
            + poly([(58, 48), (90, 64), (72, 86), (54, 80)], shade, None, 0)
            + poly([(20, 52), (40, 56), (36, 90), (14, 72)], shade, None, 0, 'opacity="0.6"')
            + path("M36,16 L40,36 L22,30 M40,36 L58,48 L52,22 M40,36 L40,56 L58,48 L54,80 "
                   "M40,56 L20,52 M58,48 L80,46", "none", "#9c9484", CREASE)
            + poly(pts, "none", INK, S))


def crushed_bottle(d, c1="#d6eef8", c2="#8cc3dc", cap="#3a8fd0"):
    """An empty plastic bottle crumpled flat, its cap fallen off beside it."""
    body = [(40, 20), (60, 20), (60, 30), (72, 38), (64, 48), (74, 58), (62, 68), (72, 80), (66, 94),
            (34, 94), (28, 80), (38, 68), (26, 58), (36, 48), (28, 38), (40, 30)]
    return (group(poly(body, d.lin(c1, c2, 0, 0, 1, 0), INK, S)
                  + path("M36,48 L64,48 M26,58 L52,62 L74,58 M38,68 L62,68 M28,80 L50,76 L72,80",
                         "none", "#6a9ab0", CREASE)
                  + poly([(30, 56), (48, 52), (70, 56), (64, 64), (34, 64)], "#e6a0b4", INK, 3, 'opacity="0.9"')
                  + gloss(36, 84, 3, 6, 0.5), "translate(-4,6) rotate(55 50 55) scale(0.92)")
            + group(rect(-10, -7, 20, 14, 4, cap, INK, S - 1), "translate(80,20) rotate(30)"))


def chip_bag(d):
    """An empty crisp packet, torn open along the top, crumbs spilling."""
    bag = [(22, 26), (30, 18), (36, 26), (44, 16), (52, 26), (60, 18), (66, 28), (78, 22), (72, 48),
           (80, 86), (56, 80), (22, 88), (28, 56)]
    return group(poly(bag, d.lin("#f0c45a", "#d9822a"), INK, S)
                 + path("M30,40 Q40,50 34,70 M62,40 Q54,58 66,76 M44,84 L50,60", "none", "#a85e18", CREASE)
                 + circle(50, 50, 12, "#d9584c", INK, 4) + path("M44,50 Q50,44 56,50", "none", "#ffffff", 3)
                 + ellipse(50, 27, 14, 4, "#6b3d12", None, 0, 'opacity="0.55"'), "rotate(-25 50 50)") \
        + crumbs(((80, 80), (90, 70), (86, 90), (72, 94)))


def juice_box(d):
    """A juice box squashed flat and bent, its straw bent over."""
    return group(poly([(28, 30), (66, 22), (76, 54), (70, 92), (30, 94), (24, 60)],
                      d.lin("#8fd08a", "#4e9a52", 0, 0, 1, 0), INK, S)
                 + poly([(28, 30), (40, 18), (76, 12), (66, 22)], "#c4e8be", INK, S - 1)
                 + path("M24,60 Q50,52 76,54", "none", "#2f6b34", CREASE)
                 + path("M40,40 L48,48 M56,70 L62,76", "none", "#2f6b34", CREASE)
                 + circle(48, 72, 10, "#f0a050", INK, 3.5)
                 + path("M60,18 L64,2 L82,-4", "none", INK, 8) + path("M60,18 L64,2 L82,-4", "none", "#e88aa8", 4),
                 "rotate(20 50 50)")


def apple_core(d):
    return (path("M34,14 Q48,20 44,30 Q36,40 42,50 Q36,62 44,70 Q48,80 32,86 Q50,78 68,86 Q52,80 56,70 "
                 "Q64,62 58,50 Q64,40 56,30 Q52,20 66,14 Q50,22 34,14 Z", "#fbeec8", INK, S)
            + path("M34,14 Q50,4 66,14 Q50,24 34,14 Z", "#c8463a", INK, S - 1)
            + path("M32,86 Q50,98 68,86 Q50,78 32,86 Z", "#c8463a", INK, S - 1)
            + path("M50,8 L52,-2", "none", "#6b4a1a", S)
            + ellipse(47, 46, 3, 5, "#5a3510", None, 0) + ellipse(53, 56, 3, 5, "#5a3510", None, 0)
            + path("M40,34 Q46,36 44,42 M58,60 Q54,64 56,70", "none", "#d9b980", CREASE))


def torn_wrapper(d, c="#9c7ad8"):
    """An empty sweet wrapper, scrunched up, a tear in its top edge."""
    body = [(28, 34), (40, 30), (46, 38), (52, 28), (60, 34), (72, 32), (70, 46), (74, 56), (70, 68),
            (56, 64), (44, 70), (30, 66), (32, 52)]
    return (poly([(30, 38), (8, 22), (16, 48), (6, 74), (30, 62)], c, INK, S)
            + poly([(70, 38), (94, 26), (86, 50), (92, 78), (70, 62)], c, INK, S)
            + poly(body, d.lin("#ffffff", c), INK, S)
            + poly([(46, 38), (52, 28), (56, 33), (52, 46)], "#3e3050", INK, 3)
            + path("M40,30 L44,50 L32,52 M44,50 L58,56 L70,46 M58,56 L56,64 M60,34 L58,56",
                   "none", "#6a4aa8", CREASE)
            + path("M14,36 L26,42 M12,62 L26,56 M88,40 L74,46 M88,66 L74,58", "none", "#5a3f94", CREASE))


def crushed_bottle_pink(d):
    return crushed_bottle(d, "#fbe0ea", "#e8a0bc", "#d8508a")


def crumpled_note(d):
    return crumpled_paper(d, "#f6e3a0", "#dcc47a")


def tissue(d):
    """A used tissue screwed up into a soft lump."""
    return (path(blob(_Fixed(), 50, 52, 38, 32, 10, 0.25), "#f7f7fa", INK, S)
            + path("M30,40 Q46,56 40,72 M56,30 Q60,50 74,58 M46,44 L58,62 M26,58 Q34,60 36,66",
                   "none", "#b9c0cc", CREASE)
            + path(blob(_Fixed(), 60, 66, 12, 8, 7, 0.3), "#dfe3ea", None, 0))


def roll_core(d):
    """The empty cardboard tube left when the paper roll is used up."""
    return group(path("M20,34 L76,34 Q90,50 76,66 L20,66 Z", d.lin("#d9a873", "#a8733f"), INK, S)
                 + path("M30,34 Q42,50 36,66 M50,34 Q62,50 56,66 M68,34 Q80,50 74,66", "none", "#8a5a2a", CREASE)
                 + ellipse(20, 50, 9, 16, "#c48f58", INK, S)
                 + ellipse(20, 50, 4, 10, "#5a3818", None, 0)
                 + path("M74,34 L82,24 L88,30 L80,36", "#f4f1ea", INK, 3.5)
                 + path("M40,60 Q44,64 40,66", "none", "#8a5a2a", 2), "rotate(-20 50 50)")


def empty_tube(d):
    """A toothpaste tube squeezed empty, rolled up from the end, cap gone."""
    return group(path("M16,34 Q44,26 70,32 L86,44 L70,58 Q44,66 16,60 Z", d.lin("#f4f7fb", "#c3d3e3"), INK, S)
                 + path("M32,32 L40,60 M50,30 L46,62 M62,31 L66,60", "none", "#8fa3b8", CREASE)
                 + path("M30,47 L62,44", "none", "#e07070", 7)
                 + ellipse(16, 47, 11, 16, "#dfe8f1", INK, S)
                 + ellipse(16, 47, 5, 8, "#8fa3b8", None, 0)
                 + rect(84, 40, 10, 8, 2, "#e8ecf2", INK, 3.5), "rotate(-20 50 50)")


def plaster(d):
    """A used sticking plaster, curled up at both ends."""
    return group(path("M8,52 Q6,36 20,38 L80,38 Q94,36 92,52 Q90,62 80,60 L20,60 Q10,62 8,52 Z",
                      d.lin("#f0caa0", "#d7a574"), INK, S)
                 + rect(36, 38, 28, 22, 3, "#f6efe4", INK, 3)
                 + ellipse(50, 49, 8, 5, "#c9a88a", None, 0)
                 + path("M14,40 Q4,30 16,26 M86,58 Q98,68 86,72", "none", INK, 4)
                 + circle(24, 48, 1.8, "#b07a4a", None, 0) + circle(74, 48, 1.8, "#b07a4a", None, 0)
                 + circle(28, 54, 1.8, "#b07a4a", None, 0) + circle(70, 54, 1.8, "#b07a4a", None, 0),
                 "rotate(-20 50 50)")


def pizza_crust(d):
    """What is left of a slice: the crust and a bitten stump of cheese."""
    return (path("M12,24 Q52,8 92,26 L72,52 Q66,46 60,52 Q56,60 50,58 Q44,62 40,56 Q34,58 32,50 "
                 "Q26,48 28,42 Z", "#f0cf78", INK, S)
            + path("M10,22 Q52,4 94,24 L90,34 Q52,16 14,32 Z", "#c7863a", INK, S - 1)
            + circle(44, 38, 4, "#c8463a", INK, 2.5) + circle(66, 38, 3.5, "#c8463a", INK, 2.5)
            + crumbs(((34, 74), (56, 80), (74, 68)), "#e0b060"))


def snapped_pencil(d, c="#f2c440"):
    """A pencil broken in two, splinters at the break, its point snapped."""
    a = group(rect(-36, -11, 36, 22, 2, c, INK, S) + rect(-48, -11, 14, 22, 3, "#e890a8", INK, S - 1)
              + poly([(0, -11), (8, -5), (2, 0), (9, 6), (0, 11)], "#f0d4a4", INK, 3.5),
              "translate(48,32) rotate(-25)")
    b = group(poly([(-5, -11), (3, -6), (-3, 0), (4, 5), (-5, 11), (26, 11), (42, 2), (42, -2), (26, -11)],
                   c, INK, S)
              + poly([(26, -11), (42, -2), (42, 2), (26, 11)], "#f0d4a4", INK, 3.5), "translate(48,70) rotate(15)")
    return a + b + crumbs(((66, 44), (74, 52)), "#f0d4a4")


def broken_crayon(d, c="#5aa0d8"):
    """A crayon snapped in two, its paper sleeve torn."""
    return (group(rect(-34, -12, 34, 24, 3, c, INK, S) + poly([(0, -12), (7, -5), (1, 1), (7, 7), (0, 12)], c, INK, 3)
                  + rect(-26, -12, 16, 24, 0, "#ffffff", None, 0, 'opacity="0.55"')
                  + poly([(-34, -12), (-46, -2), (-34, 12)], c, INK, S - 1), "translate(50,34) rotate(20)")
            + group(poly([(-7, -12), (0, -5), (-6, 1), (0, 7), (-7, 12), (22, 12), (22, -12)], c, INK, S)
                    + rect(3, -12, 14, 24, 0, "#ffffff", None, 0, 'opacity="0.55"'), "translate(58,72) rotate(-35)"))


def snapped_ruler(d):
    """A ruler broken in two with a jagged break."""
    def piece(x0, jag_at_right):
        pts = ([(x0, -9), (x0 + 34, -9), (x0 + 40, -3), (x0 + 34, 2), (x0 + 41, 9), (x0, 9)] if jag_at_right
               else [(x0 + 6, -9), (x0 + 40, -9), (x0 + 40, 9), (x0 + 5, 9), (x0, 2), (x0 + 7, -3)])
        ticks = "".join(f"M{x0 + 6 + k * 6},-9 L{x0 + 6 + k * 6},{-3 if k % 2 else 0}" for k in range(6))
        return poly(pts, "#e8d27a", INK, S) + path(ticks, "none", "#8a6a1a", 2.5)
    return (group(piece(-40, True), "translate(44,40) rotate(-20)")
            + group(piece(0, False), "translate(40,66) rotate(10)"))


def shavings(d):
    o = ""
    for (x, y, a) in ((34, 44, 0), (64, 38, 40), (50, 66, -30)):
        o += group(path("M0,-18 Q22,-14 20,0 Q16,14 0,18 Q10,0 0,-18 Z", "#f0d4a4", INK, S - 1)
                   + path("M0,-18 Q6,-14 8,-8", "none", "#d9584c", 5), f"translate({x},{y}) rotate({a})")
    return o


def gum(d):
    """Chewed gum, dented by teeth."""
    return (path(blob(_Fixed(), 50, 54, 36, 26, 9, 0.3), d.lin("#f0a6c6", "#d86a98"), INK, S)
            + path("M34,44 Q38,50 34,56 M48,42 Q52,48 48,54 M62,46 Q66,52 62,58", "none", "#b04a78", CREASE)
            + gloss(40, 44, 8, 4, 0.5))


# ===================================================================== toys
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


# ===================================================================== pictures
def rubbish(fn, turn=0):
    """A picture of rubbish: the drawing, turned by `turn` degrees (a long
    one lies aslant so that it fills a square), filling the whole box, which
    is all the finger has to hit."""
    return lambda d, r, w, h: fitted(fn, w, h, turn=turn)(d)


def piece(fn, drawn, frame=(100, 100)):
    """A picture of something put back in its place (a toy, a chair): the
    drawing at `drawn` size in the middle of a larger box. The piece and
    its place share the picture, so the box is where the piece is picked up
    and also where it is let go to land in its place."""
    return lambda d, r, w, h: fitted(fn, w, h, frame=frame, drawn=drawn)(d)
