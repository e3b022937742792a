"""Washroom: tiled walls, tub, sink and shelves; junk, set pieces and dirt.

The background is drawn y-down; Y() turns the room's y-up points into it.
The two small shelves on the left wall are where the toothbrush cup
(110, 363) and the soap pump (54, 316) belong."""
from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    blob, splat, cobweb, crack, INK, WHITE, f)
import junk

H = 768


def Y(y):
    return H - y


FLOOR = Y(208)


@art("wash_bg.png", 1024, 768)
def _bg(d, r, w, h):
    o = [rect(0, 0, 1024, FLOOR, 0, d.lin("#cdeeff", "#9fd8f5"), None, 0)]
    for x in range(0, 1024, 48):
        o.append(line(x, 0, x, FLOOR, "#7cc3e6", 3))
    for y in range(0, int(FLOOR), 48):
        o.append(line(0, y, 1024, y, "#7cc3e6", 3))
    o.append(rect(0, FLOOR - 64, 1024, 24, 0, "#ffffff", None, 0, 'opacity="0.55"'))   # tile border stripe
    # floor: checker tiles
    o.append(rect(0, FLOOR, 1024, H - FLOOR, 0, "#f4f0ff", None, 0))
    for j, y in enumerate(range(int(FLOOR), H, 40)):
        for i, x in enumerate(range(0, 1024, 64)):
            if (i + j) % 2 == 0:
                o.append(rect(x, y, 64, 40, 0, "#c9b8ff", None, 0))
    o.append(line(0, FLOOR, 1024, FLOOR, INK, 5))
    # shelves for the set pieces
    for (x0, x1, y) in ((70, 150, Y(323)), (14, 94, Y(271))):
        o.append(rect(x0, y, x1 - x0, 12, 5, "#ffffff", INK, 4))
        o.append(path(f"M{x0 + 10},{y + 12} L{x0 + 18},{y + 26} L{x0 + 26},{y + 12}", "#ffffff", INK, 3))
    # towel ring
    o.append(circle(200, 300, 26, "none", INK, 8)); o.append(circle(200, 300, 26, "none", "#c5ccd6", 4))
    o.append(path("M176,306 L224,306 L218,400 L182,400 Z", "#ff8fb3", INK, 4))
    o.append(path("M182,380 L218,380", "none", "#ffffff", 5))
    # mirror and sink
    o.append(rect(236, 120, 128, 170, 60, "#ffffff", INK, 5))
    o.append(rect(248, 132, 104, 146, 50, d.lin("#e9fbff", "#9edcf5"), INK, 3))
    o.append(path("M268,170 L300,146 M272,196 L324,152", "none", "#ffffff", 7, 'opacity="0.8"'))
    o.append(path("M284,400 L316,400 L326,560 L274,560 Z", "#ffffff", INK, 5))
    o.append(path("M226,336 L374,336 Q370,396 300,400 Q230,396 226,336 Z", d.lin("#ffffff", "#d9e3ee"), INK, 5))
    o.append(rect(292, 312, 16, 26, 4, "#c5ccd6", INK, 4))
    o.append(path("M300,314 Q300,300 318,302", "none", INK, 8)); o.append(path("M300,314 Q300,300 318,302", "none", "#c5ccd6", 4))
    # shower on the right wall, curtain rail, tub
    o.append(line(600, 70, 1024, 70, INK, 10)); o.append(line(600, 70, 1024, 70, "#c5ccd6", 5))
    for x in (620, 650, 680):
        o.append(path(f"M{x},70 Q{x - 12},200 {x + 6},380", "none", "#ff8fb3", 26))
    o.append(path("M930,150 L930,110 L980,110", "none", INK, 10)); o.append(path("M930,150 L930,110 L980,110", "none", "#c5ccd6", 5))
    o.append(path("M900,150 L960,150 L950,176 L910,176 Z", "#dfe6ee", INK, 4))
    top = Y(368)
    o.append(path(f"M590,{top + 14} L1024,{top + 14} L1024,{FLOOR + 10} Q800,{FLOOR + 30} 620,{FLOOR + 6} Q590,{FLOOR - 20} 590,{top + 14} Z",
                  d.lin("#ffffff", "#dfe8f2"), INK, 5))
    o.append(rect(578, top, 460, 24, 12, "#ffffff", INK, 5))
    for (x, y, rr) in ((640, top - 6, 18), (690, top - 16, 24), (760, top - 8, 20), (830, top - 18, 26),
                       (900, top - 8, 18), (960, top - 14, 22), (1010, top - 4, 16)):
        o.append(circle(x, y, rr, d.rad("#ffffff", "#d4efff", 0.35, 0.35, 0.7), "#6aa9d6", 3))
    # round silver feet: pointed yellow ones read like the hint arrows
    for x in (640, 980):
        o.append(ellipse(x, FLOOR + 14, 16, 12, "#c5ccd6", INK, 4))
    o.append(ellipse(470, 700, 110, 26, "#7ed957", INK, 4))      # bath mat
    o.append(ellipse(470, 700, 86, 16, "none", "#ffffff", 4, 'stroke-dasharray="10 8"'))
    return "".join(o)


# Items 2, 3 and 4 lie almost on each other, so their boxes are as large as
# leaves each one's middle outside the others' (item 5 sits on the floor's
# edge); the rest have the whole 90 x 90.
for _i, (_fn, _turn, _w, _h) in enumerate(((junk.torn_wrapper, 40, 90, 90), (junk.empty_tube, -15, 90, 76),
                                           (junk.roll_core, -35, 60, 76), (junk.apple_core, 20, 60, 90),
                                           (junk.plaster, -20, 90, 72), (junk.crushed_bottle_pink, 0, 90, 90),
                                           (junk.crumpled_paper, 0, 90, 90), (junk.tissue, 0, 90, 90)), 1):
    art(f"wash_obj_{_i}.png", _w, _h)(junk.rubbish(_fn, _turn))


def cup(d):
    """The toothbrush cup, drawn for a 60 x 80 frame."""
    return (line(20, 40, 12, 6, INK, 9) + line(20, 40, 12, 6, "#3aa7ff", 5)
            + rect(4, 2, 14, 10, 4, "#ffffff", INK, 3)
            + line(40, 40, 48, 4, INK, 9) + line(40, 40, 48, 4, "#ff5d8f", 5)
            + rect(42, 0, 14, 10, 4, "#ffffff", INK, 3, 'transform="rotate(10 49 5)"')
            + path("M8,34 L52,34 L48,76 Q30,80 12,76 Z", d.lin("#8ee07e", "#2fa84f", 0, 0, 1, 0), INK, 4)
            + star(30, 56, 9, 4, "#ffffff", INK, 2) + gloss(16, 50, 3, 12, 0.5))


def pump(d):
    """The soap pump, drawn for a 60 x 90 frame."""
    return (path("M22,14 L44,14 L46,20", "none", INK, 8) + path("M22,14 L44,14 L46,20", "none", "#ffffff", 4)
            + rect(22, 8, 14, 26, 3, "#ffffff", INK, 4)
            + rect(16, 30, 26, 10, 3, "#ffffff", INK, 4)
            + path("M8,40 Q8,36 14,36 L46,36 Q52,36 52,40 L52,82 Q52,88 46,88 L14,88 Q8,88 8,82 Z",
                   d.lin("#ffb3d1", "#f0629a", 0, 0, 1, 0), INK, 4)
            + circle(30, 62, 12, "#ffffff", INK, 3) + circle(30, 62, 5, "#ff8fb3", None, 0)
            + gloss(16, 60, 3, 14, 0.5))


# Each piece at its old size in a box half as large again: the box is where
# it is picked up and where it is let go over its shelf.
art("wash_set_1.png", 90, 120)(junk.piece(cup, (54, 80), (60, 80)))
art("wash_set_2.png", 90, 120)(junk.piece(pump, (46, 80), (60, 90)))


@art("wash_WallD_1.png", 150, 140)
def _web1(d, r, w, h):
    return cobweb(r, 75, 70, 64)


@art("wash_WallD_2.png", 150, 140)
def _web2(d, r, w, h):
    return cobweb(r, 75, 70, 64, spokes=8)


BRUSH = [("#8b5a2b", "#5a3618"), ("#7fb23a", "#4d7a1c"), ("#9a8d7a", "#625646"), ("#8b5a2b", "#5a3618"),
         ("#6f9c3a", "#44691c"), ("#a07a4a", "#6b4a22"), ("#7d5226", "#4e2f12")]
for _i, (_c, _k) in enumerate(BRUSH, 1):
    art(f"class_brushD_{_i}.png", 100, 80)(
        lambda d, r, w, h, c=_c, k=_k: splat(r, 50, 40, 38, 28, c, k, 5))


def puddle(r, w, h, c1, c2):
    cx, cy = w / 2, h / 2
    return (path(blob(r, cx, cy, w * 0.45, h * 0.4, 12, 0.18), c1, c2, 3, 'opacity="0.92"')
            + path(blob(r, cx + 6, cy + 2, w * 0.3, h * 0.22, 9, 0.2), c2, None, 0, 'opacity="0.35"')
            + ellipse(cx - w * 0.18, cy - h * 0.12, w * 0.12, h * 0.08, "#ffffff", None, 0, 'opacity="0.55"')
            + ellipse(cx + w * 0.2, cy + h * 0.1, w * 0.05, h * 0.05, "#ffffff", None, 0, 'opacity="0.45"'))


@art("wash_waterD_1.png", 180, 80)
def _puddle(d, r, w, h):
    return puddle(r, w, h, "#9c8a6e", "#5e4e38")


@art("wash_crack_1.png", 110, 90)
def _c1(d, r, w, h):
    # across the floor tiles; the chips show the grey cement under them
    return crack(r, [(8, 46), (22, 40), (34, 50), (50, 42), (62, 52), (78, 44), (92, 52), (104, 46)],
                 branches=([(34, 50), (38, 64), (32, 76)], [(62, 52), (58, 34), (64, 22)], [(78, 44), (86, 30)]),
                 chips=((30, 44, 6), (62, 50, 5), (90, 50, 4)), under="#a8a29a")


@art("wash_crack_2.png", 110, 110)
def _c2(d, r, w, h):
    # down the tub's side from its rim; the chips show the metal under the enamel
    return crack(r, [(30, 34), (40, 46), (36, 58), (50, 68), (46, 80), (62, 90), (60, 102), (72, 108)],
                 branches=([(36, 58), (22, 64), (16, 74)], [(50, 68), (66, 64), (76, 70)], [(62, 90), (80, 93)]),
                 chips=((38, 44, 6), (50, 66, 5), (61, 95, 4)), under="#9aa4b0")
