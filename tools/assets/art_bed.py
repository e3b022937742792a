"""Bedroom: bed, toy shelf, window and wardrobe; junk, toys and their
places, cobwebs, wall stains, puddles, the bedsheet and the water drips.
The toy shelf on the left has a board under each toy's place; the bare
mattress lies exactly where the bedsheet (352, 319), 400 x 190, is laid."""
from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    blob, splat, cobweb, rng, INK, WHITE, f)
import junk
from art_wash import puddle

H = 768


def Y(y):
    return H - y


FLOOR = Y(205)


@art("bed_bg.png", 1024, 768)
def _bg(d, r, w, h):
    o = [rect(0, 0, 1024, FLOOR, 0, d.lin("#e6d9ff", "#cbb6ff"), None, 0)]
    for i in range(40):
        x, y = r.uniform(0, 1024), r.uniform(0, FLOOR - 40)
        o.append(star(x, y, r.uniform(6, 10), None, "#ffffff", None, 0, 5, r.uniform(0, 70)))
    o.append(rect(0, FLOOR - 26, 1024, 26, 0, "#ffffff", None, 0))
    o.append(rect(0, FLOOR, 1024, H - FLOOR, 0, d.lin("#c99a6b", "#a8784a"), None, 0))
    for x in range(-30, 1100, 110):
        o.append(line(x, FLOOR, x - 40, H, "#8f6238", 3))
    o.append(line(0, FLOOR, 1024, FLOOR, INK, 5))
    o.append(ellipse(600, 690, 230, 46, "#7bd1c4", INK, 4))
    o.append(ellipse(600, 690, 196, 32, "none", "#ffffff", 5, 'stroke-dasharray="14 10"'))
    # toy shelf with a board under each toy's place
    o.append(rect(0, 236, 136, 330, 8, d.lin("#f0b878", "#d38b45"), INK, 5))
    o.append(rect(8, 244, 120, 314, 4, "#b36f2e", None, 0))
    for gy in (481, 398, 318, 224):
        o.append(rect(2, Y(gy), 132, 12, 4, "#f0b878", INK, 4))
    # window (the right stain sits on its glass) and curtains
    o.append(rect(570, 110, 220, 220, 12, "#ffffff", INK, 5))
    o.append(rect(584, 124, 192, 192, 6, d.lin("#7fd0ff", "#d8f3ff"), INK, 3))
    o.append(circle(730, 170, 22, "#ffe066", "#f5a623", 3))
    o.append(line(680, 124, 680, 316, "#ffffff", 8)); o.append(line(584, 220, 776, 220, "#ffffff", 8))
    for x in (556, 804):
        o.append(path(f"M{x - 22},100 L{x + 22},100 Q{x + 10},220 {x + 24},340 L{x - 24},340 Q{x - 10},220 {x - 22},100 Z",
                      "#ff8fb3", INK, 4))
    o.append(rect(520, 92, 320, 12, 6, "#c77f12", INK, 4))
    # wardrobe
    o.append(rect(840, 140, 170, 420, 12, d.lin("#ffcf8a", "#e8a048"), INK, 5))
    o.append(line(925, 150, 925, 550, INK, 4))
    o.append(circle(912, 350, 7, "#ffe066", INK, 3)); o.append(circle(938, 350, 7, "#ffe066", INK, 3))
    o.append(rect(850, 560, 20, 18, 3, "#8a5a2b", INK, 3)); o.append(rect(980, 560, 20, 18, 3, "#8a5a2b", INK, 3))
    # bed: headboard, frame and the bare, crumpled mattress
    o.append(rect(140, 300, 36, 280, 14, d.lin("#b07ae8", "#7a48c0"), INK, 5))
    o.append(rect(150, Y(224) - 10, 410, 40, 10, d.lin("#b07ae8", "#7a48c0"), INK, 5))
    o.append(rect(158, Y(224) + 28, 16, 40, 4, "#7a48c0", INK, 4)); o.append(rect(536, Y(224) + 28, 16, 40, 4, "#7a48c0", INK, 4))
    o.append(rect(152, Y(414), 400, 190, 24, "#f7f3ea", INK, 5))
    for x in range(170, 552, 26):
        o.append(line(x, Y(414) + 8, x, Y(224) - 6, "#b9d7ee", 6))
    o.append(path(f"M200,{Y(360)} Q300,{Y(330)} 380,{Y(370)} Q460,{Y(400)} 540,{Y(350)} L540,{Y(240)} Q420,{Y(260)} 300,{Y(236)} "
                  f"Q230,{Y(226)} 200,{Y(250)} Z", "#d9d2c2", INK, 4, 'opacity="0.9"'))          # old crumpled sheet
    o.append(path(f"M230,{Y(330)} Q300,{Y(300)} 360,{Y(320)} M300,{Y(280)} Q380,{Y(300)} 460,{Y(280)}", "none", "#b3aa96", 4))
    o.append(rect(166, Y(404), 100, 56, 24, "#ffffff", INK, 4))                                  # pillow
    return "".join(o)


@art("bedsheet.png", 400, 190)
def _sheet(d, r, w, h):
    o = [rect(2, 2, 396, 186, 24, d.lin("#8fd3ff", "#3a9be0"), INK, 5),
         rect(14, 10, 104, 60, 26, "#ffffff", INK, 4),
         path("M110,4 L376,4 Q396,4 396,24 L396,44 L110,44 Z", "#ffffff", INK, 4)]
    for (x, y, s) in ((160, 90, 14), (240, 130, 12), (320, 96, 15), (200, 160, 9), (360, 150, 10),
                      (60, 130, 12), (280, 66, 8)):
        o.append(star(x, y, s, s * 0.45, "#ffe066", INK, 3))
    o.append(path("M10,80 Q200,100 392,80", "none", "#ffffff", 4, 'opacity="0.5"'))
    return "".join(o)


for _i, (_fn, _turn) in enumerate(((junk.chip_bag, 0), (junk.pizza_crust, 25), (junk.banana_peel, 0),
                                   (junk.crumpled_paper, 0), (junk.torn_wrapper, 40), (junk.juice_box, 0),
                                   (junk.tissue, 0)), 1):
    art(f"bed_obj_{_i}.png", 90, 90)(junk.rubbish(_fn, _turn))

# A toy and its place on the shelf share one picture: the toy at about its
# old size, in a box half as large again that takes it on the shelf.
for _i, _fn in enumerate((junk.teddy, junk.ball, junk.car, junk.duck, junk.robot, junk.rocket), 1):
    art(f"bed-_toy_{_i}.png", 90, 96)(junk.piece(_fn, (56, 62)))

for _i in (1, 2):
    art(f"bed_wallD_{_i}.png", 150, 140)(lambda d, r, w, h: cobweb(r, 75, 70, 64))

art("bed_wallD_3.png", 110, 100)(lambda d, r, w, h: splat(r, 55, 50, 40, 36, "#6b3d1f", "#3f220e", 6))
art("bed_wallD_4.png", 110, 100)(lambda d, r, w, h: splat(r, 55, 50, 40, 36, "#8a6a3a", "#55401c", 6))

for _i in (1, 2, 3):
    art(f"bed_waterD_{_i}.png", 150, 70)(lambda d, r, w, h: puddle(r, w, h, "#a9c4d6", "#5f7f96"))


def drop(cx, cy, s, stretch=1.0):
    hgt = 22 * s * stretch
    return (path(f"M{f(cx)},{f(cy - hgt)} Q{f(cx + 14 * s)},{f(cy - 2 * s)} {f(cx + 12 * s)},{f(cy + 6 * s)} "
                 f"Q{f(cx + 10 * s)},{f(cy + 16 * s)} {f(cx)},{f(cy + 16 * s)} Q{f(cx - 10 * s)},{f(cy + 16 * s)} "
                 f"{f(cx - 12 * s)},{f(cy + 6 * s)} Q{f(cx - 14 * s)},{f(cy - 2 * s)} {f(cx)},{f(cy - hgt)} Z",
                 "#7fd3ff", "#1f78c8", 3)
            + ellipse(cx - 5 * s, cy + 4 * s, 3 * s, 5 * s, "#ffffff", None, 0, 'opacity="0.8"'))


@art("Water.png", 40, 60)
def _water(d, r, w, h):
    return drop(20, 30, 1.0)


art("Water_Drop1_animation.png", 40, 60)(lambda d, r, w, h: ellipse(20, 6, 9, 5, "#7fd3ff", "#1f78c8", 3) + drop(20, 22, 0.7))
art("Water_Drop2_animation.png", 40, 60)(lambda d, r, w, h: ellipse(20, 6, 7, 4, "#7fd3ff", "#1f78c8", 3) + drop(20, 34, 0.85, 1.4))
art("Water_Drop3_animation.png", 40, 60)(lambda d, r, w, h: drop(20, 42, 1.0)
                                         + ellipse(20, 6, 5, 3, "#7fd3ff", "#1f78c8", 2.5))
