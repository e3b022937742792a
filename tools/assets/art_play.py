"""Playground: the yard behind, play equipment, wall dirt, junk and flowers.

Game points are y-up; the background is drawn in SVG y-down (svg y = 768 - y).
Flower beds, the wall and the grass leave room where the room places its
sprites (see the layout table of the playground)."""
from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    blob, splat, cobweb, crack, spider, leaf, dust_flecks, rng, INK, WHITE, f)
import junk

H = 768


def Y(y):
    return H - y


@art("play_bg.png", 1024, 768)
def _bg(d, r, w, h):
    o = [rect(0, 0, 1024, 420, 0, d.lin("#6cc8ff", "#d6f2ff"), None, 0)]
    o.append(circle(90, 70, 46, d.rad("#fff7b0", "#ffc83a"), "#f5a623", 4))
    for (x, y, s) in ((300, 80, 1.1), (620, 50, 0.9), (880, 110, 1.2)):
        o.append(path(f"M{x - 60 * s},{y + 20 * s} Q{x - 70 * s},{y - 10 * s} {x - 30 * s},{y - 14 * s} "
                      f"Q{x - 20 * s},{y - 44 * s} {x + 14 * s},{y - 30 * s} Q{x + 50 * s},{y - 46 * s} {x + 60 * s},{y - 6 * s} "
                      f"Q{x + 84 * s},{y + 10 * s} {x + 60 * s},{y + 20 * s} Z", "#ffffff", "#a8d8f0", 4))
    # trees and bushes peeking over the wall
    for x in (40, 170, 360, 560, 700, 960):
        o.append(circle(x, 210, 70, "#4fb848", INK, 4))
        o.append(circle(x + 40, 180, 46, "#5cc95a", None, 0))
    o.append(rect(0, 200, 1024, 40, 0, "#4fb848", None, 0))
    # garden wall from game y 400 to 560: cream bricks with a coping
    top, base = Y(560), Y(400)
    o.append(rect(0, top, 1024, base - top, 0, d.lin("#fff1d0", "#f2d9a6"), None, 0))
    for row, y in enumerate(range(int(top) + 10, int(base), 32)):
        o.append(line(0, y, 1024, y, "#e0c187", 3))
        for x in range(-40 + (row % 2) * 40, 1024, 80):
            o.append(line(x, y, x, y + 32, "#e0c187", 3))
    o.append(rect(-10, top - 18, 1044, 24, 8, "#e8a86b", INK, 4))
    o.append(line(0, base, 1024, base, INK, 4))
    # grass and a sandy path
    o.append(rect(0, base, 1024, H - base, 0, d.lin("#8ee07e", "#4fbf45"), None, 0))
    o.append(path(f"M380,{base} Q520,{base + 120} 440,{H} L720,{H} Q660,{base + 140} 600,{base} Z", "#f6dfa0", INK, 4))
    for _ in range(90):
        x, y = r.uniform(0, 1024), r.uniform(base + 10, H)
        o.append(path(f"M{f(x)},{f(y)} l-4,-10 M{f(x)},{f(y)} l4,-12", "none", "#3e9e37", 3))
    # flower beds, empty until the can waters them
    for (x0, x1, y0, y1) in ((86, 372, 0, 56), (770, 1020, 0, 52), (606, 722, 120, 186), (858, 984, 130, 186)):
        o.append(rect(x0, Y(y1), x1 - x0, y1 - y0 + 20, 22, d.lin("#8a5a2b", "#6b3f16"), INK, 4))
        for k in range(int((x1 - x0) / 18)):
            o.append(ellipse(x0 + 12 + k * 18, Y(y1) + 14, 5, 3, "#a8743d", None, 0))
        o.append(rect(x0 - 4, Y(y1) - 6, x1 - x0 + 8, 14, 7, "#c9864a", INK, 4))
    return "".join(o)


@art("playG_tools_1.png", 230, 250)
def _house(d, r, w, h):
    return (shadow(115, 240, 105, 10)
            + rect(20, 66, 190, 174, 6, d.lin("#ffe88a", "#ffc94a"), INK, 5)
            + path("M6,74 L115,6 L224,74 Z", d.lin("#ff7a6b", "#d63f2f"), INK, 5)
            + path("M40,60 L115,14 L190,60", "none", "#ffffff", 4, 'opacity="0.35"')
            + rect(150, 140, 46, 98, 20, "#3aa7ff", INK, 5)
            + circle(186, 194, 4, "#ffe066", INK, 2)
            + rect(146, 108, 54, 26, 6, "#cfefff", INK, 4)
            + circle(115, 46, 13, "#cfefff", INK, 4)
            + rect(20, 232, 190, 10, 3, "#c9864a", INK, 4))


@art("playG_tools_2.png", 280, 300)
def _swing(d, r, w, h):
    o = [shadow(140, 292, 130, 8)]
    for (x0, x1) in ((40, 20), (60, 84), (240, 260), (220, 196)):
        o.append(line(x0 if x0 < 140 else x0, 30, x1, 290, INK, 14))
        o.append(line(x0, 30, x1, 290, "#ff7a6b", 8))
    o.append(rect(20, 18, 240, 22, 10, d.lin("#6ec6ff", "#2f86d6"), INK, 5))
    for cx in (100, 180):
        o.append(line(cx - 22, 40, cx - 22, 220, "#8a8f99", 4))
        o.append(line(cx + 22, 40, cx + 22, 220, "#8a8f99", 4))
        o.append(rect(cx - 32, 216, 64, 16, 6, "#ffd23f", INK, 4))
    return "".join(o)


@art("playG_tools_3.png", 300, 300)
def _slide(d, r, w, h):
    o = [shadow(160, 292, 140, 8)]
    o.append(line(40, 50, 30, 292, INK, 14))
    o.append(line(40, 50, 30, 292, "#3aa7ff", 8))
    o.append(line(110, 50, 110, 292, INK, 14))
    o.append(line(110, 50, 110, 292, "#3aa7ff", 8))
    for y in range(90, 290, 34):
        o.append(line(36, y, 110, y, INK, 9))
        o.append(line(36, y, 110, y, "#ffd23f", 5))
    o.append(rect(26, 40, 100, 20, 6, "#ff5d8f", INK, 5))
    o.append(path("M36,40 Q30,8 76,8 Q122,8 116,40", "none", INK, 10))
    o.append(path("M36,40 Q30,8 76,8 Q122,8 116,40", "none", "#ff5d8f", 5))
    # the chute
    o.append(path("M110,52 C170,60 170,150 220,220 C240,250 262,262 296,262 L296,290 C250,290 222,276 196,240 "
                  "C150,172 150,90 110,84 Z", d.lin("#ffe066", "#f5a623"), INK, 5))
    o.append(path("M116,62 C160,74 160,152 206,218", "none", "#ffffff", 5, 'opacity="0.55"'))
    return "".join(o)


@art("playG_tools_4.png", 140, 150)
def _rider(d, r, w, h):
    o = [shadow(70, 144, 60, 6), rect(30, 132, 80, 14, 6, "#8a8f99", INK, 4)]
    for y in range(96, 132, 9):
        o.append(ellipse(70, y, 16, 5, "none", INK, 6))
        o.append(ellipse(70, y, 16, 5, "none", "#c5ccd6", 3))
    o.append(path("M20,70 Q20,40 56,44 L96,40 Q120,36 122,56 Q126,78 96,86 L46,92 Q20,92 20,70 Z",
                  d.lin("#ffe45c", "#ffb800"), INK, 5))
    o.append(circle(104, 34, 22, d.lin("#ffe45c", "#ffc107"), INK, 5))
    o.append(path("M122,34 Q138,32 136,42 Q130,48 120,42 Z", "#ff8a1f", INK, 4))
    o.append(circle(108, 28, 4, INK, None, 0))
    o.append(rect(60, 28, 8, 22, 3, "#ff5d8f", INK, 3))
    o.append(rect(50, 22, 28, 10, 5, "#ff5d8f", INK, 3))
    return "".join(o)


@art("play_crack.png", 90, 120)
def _crack(d, r, w, h):
    # on the playhouse's painted wall, left of its door; the chips show the
    # plaster under the paint
    return crack(r, [(40, 36), (46, 50), (38, 62), (48, 76), (42, 90), (50, 102), (46, 114)],
                 branches=([(38, 62), (24, 68), (18, 80)], [(48, 76), (62, 81), (70, 79), (76, 90)],
                           [(42, 90), (32, 99)]),
                 chips=((44, 48, 6), (50, 74, 5), (41, 95, 4)), under="#e2cf9e")


# Stage 0's one muddy stain, for the sponge.
@art("Play_WallD_6.png", 150, 110)
def _stain0(d, r, w, h):
    return splat(r, 75, 55, 58, 38, "#8b5a2b", "#5a3618", 7)


# The duster's work: cobwebs spun over the equipment, dust and dry leaves
# caught in them.
@art("Play_WallD_1.png", 110, 100)
def _d1(d, r, w, h):
    return (cobweb(r, 6, 6, 100, spokes=6, rings=5, arc=(0, 90), with_spider=False)
            + leaf(52, 40, 14, 30) + dust_flecks(r, 10, 10, 70, 60) + spider(34, 76, 20))


@art("Play_WallD_2.png", 130, 130)
def _d2(d, r, w, h):
    return cobweb(r, 65, 62, 60)


@art("Play_WallD_3.png", 120, 90)
def _d3(d, r, w, h):
    return (cobweb(r, 60, 86, 62, spokes=7, rings=4, arc=(180, 360), with_spider=False)
            + leaf(34, 56, 14, -20, "#b5762a") + leaf(82, 44, 12, 60) + dust_flecks(r, 20, 40, 100, 84))


@art("Play_WallD_4.png", 100, 90)
def _d4(d, r, w, h):
    return cobweb(r, 50, 42, 40, spokes=8, rings=4) + leaf(26, 20, 13, -40, "#d9a040")


@art("Play_WallD_5.png", 120, 80)
def _d5(d, r, w, h):
    return (cobweb(r, 60, 76, 58, spokes=7, rings=4, arc=(180, 360), with_spider=False)
            + spider(84, 52, 20) + leaf(38, 50, 13, 15) + dust_flecks(r, 16, 30, 104, 74))


for _i, (_fn, _turn) in enumerate(((junk.crushed_can, -20), (junk.banana_peel, 0), (junk.crumpled_paper, 0),
                                   (junk.crushed_bottle, 0), (junk.chip_bag, 0), (junk.juice_box, 0),
                                   (junk.apple_core, -45), (junk.torn_wrapper, 40)), 1):
    art(f"play_obj_{_i}.png", 90, 90)(junk.rubbish(_fn, _turn))


def flower(d, petal, centre, kind):
    o = [path("M35,88 Q33,60 35,40", "none", INK, 9), path("M35,88 Q33,60 35,40", "none", "#3ecf6e", 5),
         path("M35,74 Q16,60 10,66 Q18,80 35,78 Z", "#5cc95a", INK, 3.5),
         path("M35,66 Q54,52 60,58 Q52,72 35,70 Z", "#5cc95a", INK, 3.5)]
    if kind == "tulip":
        o.append(path("M16,16 L26,28 L35,10 L44,28 L54,16 Q58,44 35,48 Q12,44 16,16 Z", petal, INK, 4))
        o.append(gloss(26, 30, 4, 8, 0.5))
    else:
        import math
        for i in range(8):
            a = i * math.tau / 8
            o.append(ellipse(35 + math.cos(a) * 16, 28 + math.sin(a) * 16, 10, 6, petal, INK, 3,
                             f'transform="rotate({f(math.degrees(a))} {f(35 + math.cos(a) * 16)} {f(28 + math.sin(a) * 16)})"'))
        o.append(circle(35, 28, 10, centre, INK, 3.5))
        o.append(gloss(32, 24, 3, 2, 0.7))
    return "".join(o)


@art("play_flower_1.png", 70, 90)
def _f1(d, r, w, h):
    return flower(d, d.lin("#ff7a8a", "#e8304f"), None, "tulip")


@art("play_flower_2.png", 70, 90)
def _f2(d, r, w, h):
    return flower(d, "#ffffff", "#ffd23f", "daisy")
