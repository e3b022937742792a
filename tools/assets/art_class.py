"""Classroom: blackboard, window, teacher's desk, pupils' desks; junk,
chairs (set pieces), spray stains and dust piles. Y() turns the room's y-up
points into SVG y-down. The chairs belong at (117, 228), (187, 231) and
(254, 291) by the left desk and at (748, 284) by the right one: the floor
line lies above their feet and the desk tops above their backs, so a chair
put back stands on the floor in front of its desk."""
import math

from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    blob, splat, rng, INK, WHITE, f)
import junk

H = 768


def Y(y):
    return H - y


FLOOR = Y(262)


@art("classBg.png", 1024, 768)
def _bg(d, r, w, h):
    o = [rect(0, 0, 1024, FLOOR, 0, d.lin("#fff0c2", "#ffd98a"), None, 0)]
    for x in range(0, 1024, 56):
        o.append(rect(x, 0, 28, FLOOR, 0, "#ffffff", None, 0, 'opacity="0.18"'))
    o.append(rect(0, FLOOR - 30, 1024, 30, 0, "#e8a86b", None, 0))
    o.append(rect(0, FLOOR, 1024, H - FLOOR, 0, d.lin("#d99a5a", "#b8763a"), None, 0))
    for y in range(int(FLOOR) + 34, H, 34):
        o.append(line(0, y, 1024, y, "#a8672e", 3))
    o.append(line(0, FLOOR, 1024, FLOOR, INK, 5))
    # window
    o.append(rect(36, 110, 220, 220, 12, "#ffffff", INK, 5))
    o.append(rect(50, 124, 192, 192, 6, d.lin("#7fd0ff", "#d8f3ff"), INK, 3))
    o.append(circle(200, 170, 24, "#ffe066", "#f5a623", 3))
    o.append(ellipse(110, 300, 90, 30, "#8ee07e", None, 0))
    o.append(line(146, 124, 146, 316, "#ffffff", 8)); o.append(line(50, 220, 242, 220, "#ffffff", 8))
    # blackboard with chalk pictures (no words)
    o.append(rect(300, 100, 480, 250, 14, "#b8763a", INK, 6))
    o.append(rect(316, 116, 448, 218, 8, d.lin("#3c8c5c", "#2a6b44"), INK, 4))
    o.append(path("M350,300 L400,230 L450,300 Z M380,300 L380,270 L420,270 L420,300", "none", "#ffffff", 5))
    o.append(circle(520, 200, 30, "none", "#ffe066", 5))
    for i in range(8):
        a = i * math.tau / 8
        o.append(line(520 + math.cos(a) * 40, 200 + math.sin(a) * 40, 520 + math.cos(a) * 52, 200 + math.sin(a) * 52, "#ffe066", 5))
    o.append(path("M600,290 Q640,240 680,290 Q720,330 740,280", "none", "#ff9ec7", 5))
    for (x, y) in ((610, 170), (660, 150), (720, 190)):
        o.append(star(x, y, 14, 6, "none", "#ffffff", 4))
    o.append(rect(330, 334, 420, 12, 4, "#a0642e", INK, 3))
    o.append(rect(360, 326, 30, 10, 3, "#ffffff", None, 0)); o.append(rect(400, 328, 22, 8, 3, "#ff9ec7", None, 0))
    # teacher's desk (a stain gets sprayed on its front)
    o.append(rect(430, 372, 270, 22, 6, "#c77f12", INK, 5))
    o.append(rect(446, 394, 238, 150, 8, d.lin("#e8a048", "#c47a26"), INK, 5))
    o.append(rect(640, 340, 40, 34, 6, "#ff5d5d", INK, 4))            # an apple-red box
    o.append(circle(480, 354, 18, "#3aa7ff", INK, 4))                 # globe
    o.append(path("M472,344 Q486,350 480,364", "none", "#5cc23f", 6))
    # pupils' desks where the chairs belong
    for (x0, x1, top) in ((60, 300, Y(352)), (680, 850, Y(344))):
        o.append(rect(x0, top, x1 - x0, 18, 5, "#6ec6ff", INK, 5))
        o.append(line(x0 + 14, top + 18, x0 + 14, FLOOR + 30, INK, 8)); o.append(line(x1 - 14, top + 18, x1 - 14, FLOOR + 30, INK, 8))
    o.append(rect(90, Y(352) - 14, 50, 14, 3, "#ff8fb3", INK, 3))     # a book on the desk
    # cupboard on the right (the third stain)
    o.append(rect(870, 230, 150, 330, 10, d.lin("#8ee07e", "#4fb848"), INK, 5))
    o.append(line(945, 240, 945, 550, INK, 4))
    o.append(circle(935, 400, 6, "#ffe066", INK, 3)); o.append(circle(955, 400, 6, "#ffe066", INK, 3))
    o.append(rect(880, 190, 130, 40, 6, "#ff8fb3", INK, 4)); o.append(rect(900, 160, 30, 30, 4, "#ffd23f", INK, 4))
    # a rug in front
    o.append(ellipse(560, 700, 200, 40, "#a56bff", INK, 4))
    o.append(ellipse(560, 700, 170, 28, "none", "#ffffff", 4, 'stroke-dasharray="12 10"'))
    return "".join(o)


for _i, (_fn, _turn) in enumerate(((junk.crumpled_paper, 0), (junk.shavings, -40), (junk.broken_crayon, 0),
                                   (junk.snapped_ruler, 25), (junk.crumpled_note, 0), (junk.gum, -25),
                                   (junk.snapped_pencil, 20), (junk.juice_box, 0), (junk.banana_peel, 0)), 1):
    art(f"class_obj_{_i}.png", 90, 90)(junk.rubbish(_fn, _turn))


def chair(d, c1, c2):
    return (rect(10, 4, 44, 36, 8, d.lin(c1, c2), INK, 4)
            + rect(16, 10, 32, 8, 4, "#ffffff", None, 0, 'opacity="0.4"')
            + line(14, 40, 14, 50, INK, 7)
            + line(50, 40, 50, 50, INK, 7)
            + rect(4, 48, 56, 12, 5, d.lin(c1, c2), INK, 4)
            + line(10, 60, 8, 80, INK, 7) + line(54, 60, 56, 80, INK, 7)
            + line(10, 60, 8, 80, "#c5ccd6", 3) + line(54, 60, 56, 80, "#c5ccd6", 3))


# A chair and its place share one picture: the chair in the middle of a box
# half as large again each way, which takes it over its place. Chairs 3 and
# 4 stand 33 points apart, so 64 points is as wide as a box can be and leave
# the other's middle outside it: the chairs are drawn 42 wide, all four alike.
for _i, (_a, _b) in enumerate((("#ff8a8a", "#e03c3c"), ("#7fd0ff", "#2f86d6"), ("#8ee07e", "#2fa84f"),
                               ("#ffe066", "#f5a623")), 1):
    art(f"class_set_{_i}.png", 64, 90)(junk.piece(lambda d, a=_a, b=_b: chair(d, a, b), (42, 60), (64, 84)))


def scribble(r, w, h, colours):
    o = []
    for c in colours:
        pts = []
        x = r.uniform(14, 24)
        for i in range(7):
            pts.append((x, r.uniform(12, h - 12)))
            x += (w - 30) / 7
        d = "M" + " L".join(f"{f(px)},{f(py)}" for px, py in pts)
        o.append(path(d, "none", INK, 11, 'opacity="0.6"'))
        o.append(path(d, "none", c, 8))
    o.append(path(blob(r, w * 0.7, h * 0.6, 16, 12), "#2a2a6a", None, 0, 'opacity="0.85"'))   # ink blot
    o.append(circle(w * 0.7 + 20, h * 0.6 - 14, 4, "#2a2a6a", None, 0))
    return "".join(o)


for _i, _cols in enumerate((("#a56bff", "#ff5d8f"), ("#3aa7ff", "#e8402f"), ("#2fa84f", "#ff8a1f")), 1):
    art(f"class_SparayD_{_i}.png", 110, 90)(lambda d, r, w, h, c=_cols: scribble(r, w, h, c))


def dust_pile(r, w, h):
    o = [path(blob(r, w / 2, h * 0.58, w * 0.44, h * 0.34, 11, 0.2), "#a39482", "#6b5e50", 3, 'opacity="0.95"'),
         path(blob(r, w * 0.45, h * 0.5, w * 0.26, h * 0.2, 8, 0.25), "#8a7b6a", None, 0, 'opacity="0.8"')]
    for _ in range(22):
        o.append(circle(r.uniform(12, w - 12), r.uniform(h * 0.3, h - 10), r.uniform(1.5, 4),
                        r.choice(("#5e5246", "#c9bba8", "#7a6b5a", "#ffffff")), None, 0))
    for _ in range(3):
        x, y = r.uniform(20, w - 20), r.uniform(14, h * 0.5)
        o.append(path(f"M{f(x)},{f(y)} q8,-10 16,-2 t12,-4", "none", "#6b5e50", 2.5))
    return "".join(o)


for _i in (1, 2):
    art(f"class_wallD_{_i}.png", 140, 80)(lambda d, r, w, h: dust_pile(r, w, h))
