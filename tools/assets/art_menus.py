"""Room selection, watch-video pop-up, exit pop-up and the settings buttons."""
import math

from art_common import tapping_hand
from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    blob, word, rng, INK, WHITE, f)

H = 768


# ------------------------------------------------------------ room selection
@art("lvl_bg.png", 1024, 768)
def _lvl_bg(d, r, w, h):
    o = [rect(0, 0, 1024, 768, 0, d.lin("#8fd8ff", "#e3f7ff"), None, 0)]
    for (x, y, s) in ((140, 90, 1.0), (520, 60, 1.3), (880, 110, 0.9), (700, 400, 0.7), (330, 420, 0.8)):
        cl = (f"M{x - 60 * s},{y + 20 * s} Q{x - 70 * s},{y - 10 * s} {x - 30 * s},{y - 14 * s} "
              f"Q{x - 20 * s},{y - 44 * s} {x + 14 * s},{y - 30 * s} Q{x + 50 * s},{y - 46 * s} {x + 60 * s},{y - 6 * s} "
              f"Q{x + 84 * s},{y + 10 * s} {x + 60 * s},{y + 20 * s} Z")
        o.append(path(cl, "#ffffff", "#a8d8f0", 4, 'opacity="0.9"'))
    # rolling hills and a winding path that links the four rooms
    o.append(path("M0,600 Q200,520 420,580 Q700,650 1024,540 L1024,768 L0,768 Z", "#7ed957", INK, 5))
    o.append(path("M0,660 Q300,600 560,660 Q800,720 1024,650 L1024,768 L0,768 Z", "#5cc23f", None, 0))
    o.append(path("M0,430 Q240,380 500,450 Q760,520 1024,430 L1024,620 Q700,660 500,600 Q260,540 0,620 Z",
                  "#a6e87a", None, 0, 'opacity="0.9"'))
    o.append(path("M90,720 C260,640 200,470 420,420 C650,360 760,300 900,220", "none", "#fff1c2", 40))
    o.append(path("M90,720 C260,640 200,470 420,420 C650,360 760,300 900,220", "none", "#e9cf8a", 6,
                  'stroke-dasharray="2 26"'))
    for i in range(40):
        x, y = r.uniform(0, 1024), r.uniform(560, 768)
        c = r.choice(("#ff5d8f", "#ffd23f", "#ffffff", "#a56bff"))
        o.append(circle(x, y, 6, c, INK, 2))
        o.append(circle(x, y, 2.2, "#ffb020", None, 0))
    o.append(circle(930, 70, 44, d.rad("#fff7b0", "#ffc83a"), "#f5a623", 4))
    return "".join(o)


def frame(d, inner, c1, c2, w=300, h=220):
    clip = d.clip(rect(22, 22, w - 44, h - 44, 14, "#000", None, 0))
    return (rect(8, 12, w - 12, h - 14, 28, "#000000", None, 0, 'opacity="0.22"')
            + rect(4, 4, w - 12, h - 14, 28, d.lin(c1, c2), INK, 6)
            + group(inner, extra=f'clip-path="{clip}"')
            + rect(22, 22, w - 44, h - 44, 14, "none", INK, 4)
            + gloss(80, 14, 50, 5, 0.5))


def room_wash(d):
    o = [rect(0, 0, 300, 220, 0, "#bfe9ff", None, 0)]
    for x in range(22, 280, 28):
        o.append(line(x, 0, x, 150, "#8fd0f0", 2))
    for y in range(22, 150, 28):
        o.append(line(0, y, 300, y, "#8fd0f0", 2))
    o.append(rect(0, 150, 300, 80, 0, "#7fb8d8", None, 0))
    o.append(path("M50,110 L250,110 L236,170 Q150,186 64,170 Z", "#ffffff", INK, 4))
    for (x, y, rr) in ((80, 104, 14), (104, 96, 18), (134, 100, 14), (200, 102, 16), (224, 106, 11), (170, 98, 12)):
        o.append(circle(x, y, rr, "#ffffff", "#6aa9d6", 3))
    o.append(ellipse(150, 88, 18, 12, "#ffe45c", INK, 3))
    o.append(circle(162, 76, 9, "#ffe45c", INK, 3))
    o.append(path("M169,76 L178,78 L170,81 Z", "#ff8a1f", INK, 2))
    o.append(path("M60,176 L64,196 M236,176 L232,196", "none", INK, 6))
    return "".join(o)


def room_play(d):
    o = [rect(0, 0, 300, 220, 0, d.lin("#7fd0ff", "#d8f3ff"), None, 0),
         circle(240, 56, 22, "#ffe066", "#f5a623", 3),
         rect(0, 140, 300, 80, 0, "#7ed957", None, 0),
         path("M0,140 Q150,120 300,140", "none", INK, 3)]
    o.append(path("M60,170 L60,70 M100,170 L100,70", "none", INK, 5))
    o.append(path("M60,70 L100,70", "none", "#ff5d8f", 10))
    for y in range(86, 170, 18):
        o.append(line(60, y, 100, y, "#ffb020", 4))
    o.append(path("M100,72 Q140,80 160,130 Q176,166 230,172 L230,186 Q160,184 142,140 Q126,100 100,92 Z",
                  "#ffd23f", INK, 4))
    for x in (40, 250, 270):
        o.append(circle(x, 178, 8, "#ff5d8f", INK, 2))
    return "".join(o)


def room_class(d):
    o = [rect(0, 0, 300, 220, 0, "#ffe9b8", None, 0),
         rect(40, 36, 220, 100, 8, "#2f7d4f", "#8a5a2b", 8),
         path("M70,110 L100,70 L130,110 Z", "none", "#ffffff", 3),
         circle(200, 76, 16, "none", "#ffffff", 3),
         path("M160,112 Q180,96 200,112 Q220,128 240,112", "none", "#ffe066", 3),
         rect(0, 160, 300, 60, 0, "#d99a5a", None, 0),
         rect(60, 140, 180, 16, 4, "#c77f12", INK, 4),
         path("M74,156 L74,196 M226,156 L226,196", "none", INK, 6)]
    o.append(group(star(0, 0, 10, 4, "#ffd23f", INK, 2), "translate(262,150)"))
    return "".join(o)


def room_bed(d):
    o = [rect(0, 0, 300, 220, 0, "#d9c6ff", None, 0),
         rect(190, 30, 80, 70, 8, "#2a3a7a", "#ffffff", 6),
         path("M236,48 Q222,64 236,82 Q216,80 216,64 Q218,48 236,48 Z", "#ffe066", None, 0),
         rect(0, 160, 300, 60, 0, "#b08060", None, 0),
         rect(40, 90, 24, 100, 8, "#8a5a2b", INK, 4),
         path("M56,126 L250,126 Q262,126 262,140 L262,176 L56,176 Z", "#ff8fb3", INK, 4),
         rect(70, 108, 56, 26, 12, "#ffffff", INK, 4),
         path("M120,128 L262,128 L262,176 L120,176 Z", "#3aa7ff", INK, 4),
         star(170, 150, 9, 4, "#ffe066", INK, 2), star(220, 146, 7, 3, "#ffffff", INK, 2),
         path("M60,176 L60,196 M256,176 L256,196", "none", INK, 6)]
    return "".join(o)


ROOMS = [(room_wash, "#6ec6ff", "#2f86d6"), (room_play, "#8ee07e", "#2fa84f"),
         (room_class, "#ffcf5a", "#f08c1a"), (room_bed, "#d4a8ff", "#8c4fe0")]
for _i, (_fn, _c1, _c2) in enumerate(ROOMS, 1):
    art(f"lvl_icon_{_i}.png", 300, 220)(lambda d, r, w, h, fn=_fn, c1=_c1, c2=_c2: frame(d, fn(d), c1, c2))


def lock(d, body):
    return (path("M22,44 L22,30 Q22,8 40,8 Q58,8 58,30 L58,44", "none", INK, 14)
            + path("M22,44 L22,30 Q22,8 40,8 Q58,8 58,30 L58,44", "none", "#c5ccd6", 7)
            + rect(8, 40, 64, 48, 12, body, INK, 5)
            + circle(40, 60, 7, INK, None, 0) + rect(37, 62, 6, 14, 3, INK, None, 0)
            + gloss(24, 52, 6, 10, 0.5))


@art("lock_1.png", 80, 92)
def _lock1(d, r, w, h):
    return lock(d, d.lin("#ffe066", "#f5a623"))


@art("lock_2.png", 80, 92)
def _lock2(d, r, w, h):
    return lock(d, d.lin("#ffe066", "#f5a623"))


def board_sign(d, c1, c2, pict):
    # a board on a post; the picture's anchor is its bottom centre, so the
    # post's foot is at the bottom middle of the picture
    return (rect(52, 60, 16, 48, 4, "#a0642e", INK, 4)
            + rect(6, 8, 108, 62, 16, d.lin(c1, c2), INK, 5)
            + rect(14, 16, 92, 46, 10, "none", "#ffffff", 3, 'opacity="0.7"')
            + pict)


BOARD_PICTS = [
    ("#6ec6ff", "#2f86d6",   # washroom: a drop of water
     path("M60,20 Q78,42 76,50 Q74,60 60,60 Q46,60 44,50 Q42,42 60,20 Z", "#ffffff", INK, 3.5)),
    ("#8ee07e", "#2fa84f",   # playground: a ball
     circle(60, 39, 18, "#ff5d8f", INK, 3.5) + path("M42,39 Q60,28 78,39 M60,21 Q50,39 60,57", "none", "#ffffff", 3.5)),
    ("#ffcf5a", "#f08c1a",   # classroom: a pencil
     group(rect(-30, -8, 50, 16, 3, "#ffd23f", INK, 3.5) + poly([(20, -8), (34, 0), (20, 8)], "#ffd6a5", INK, 3)
           + rect(-36, -8, 8, 16, 2, "#ff8fb3", INK, 3), "translate(60,39) rotate(-20)")),
    ("#d4a8ff", "#8c4fe0",   # bedroom: a moon and a star
     path("M62,20 Q44,28 48,46 Q54,60 72,56 Q54,52 54,38 Q56,26 62,20 Z", "#ffe066", INK, 3.5)
     + star(78, 28, 8, 3.5, "#ffffff", INK, 2.5)),
]
for _i, (_c1, _c2, _p) in enumerate(BOARD_PICTS, 1):
    art(f"lvl_bord_{_i}.png", 120, 110)(lambda d, r, w, h, c1=_c1, c2=_c2, p=_p: board_sign(d, c1, c2, p))


# ------------------------------------------------------------ round buttons (84 x 84, 90 apart)
def round_btn(d, c1, c2, inner):
    return (circle(42, 45, 38, "#000000", None, 0, 'opacity="0.2"')
            + circle(42, 41, 38, d.lin(c1, c2), INK, 4)
            + circle(42, 41, 32, "none", "#ffffff", 2.5, 'opacity="0.6"')
            + inner + gloss(30, 18, 14, 5, 0.45, -20))


def gear(cx, cy, ro, ri, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = i * math.tau / (teeth * 4)
        rr = ro if (i % 4) in (1, 2) else ri
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts


@art("Setting_1.png", 84, 84)
def _gear(d, r, w, h):
    return round_btn(d, "#9aa8ba", "#56657a",
                     poly(gear(42, 41, 27, 20), "#ffffff", INK, 3.5) + circle(42, 41, 9, "#56657a", INK, 3.5))


def home_icon():
    return (poly([(42, 16), (66, 38), (60, 38), (60, 62), (24, 62), (24, 38), (18, 38)], "#ffffff", INK, 3.5)
            + rect(36, 46, 12, 16, 2, "#ff8a1f", INK, 3))


@art("Setting_2.png", 84, 84)
def _home(d, r, w, h):
    return round_btn(d, "#7ef07a", "#1fa83a", home_icon())


@art("Setting_3.png", 84, 84)
def _rooms(d, r, w, h):
    # the room list: four little room pictures in a grid, and a hand tapping
    # them, the way on to the next room once this one is clean. The hand
    # stays inside the button, so that the gear hides it while the row is
    # folded under it.
    o = ""
    for (x, y, c) in ((17, 16, "#6ec6ff"), (39, 16, "#8ee07e"), (17, 36, "#ffcf5a"), (39, 36, "#d4a8ff")):
        o += rect(x, y, 19, 17, 4, c, INK, 3) + poly([(x + 4, y + 13), (x + 9.5, y + 6), (x + 15, y + 13)], "#ffffff", None, 0)
    return round_btn(d, "#ffb347", "#f06a0f", o + tapping_hand(d, (46, 41), -40, 0.25, marks=False))


@art("Setting_4.png", 84, 84)
def _more4(d, r, w, h):
    o = ""
    for (x, y, c) in ((22, 21, "#ffd23f"), (44, 21, "#3ecf6e"), (22, 43, "#3aa7ff"), (44, 43, "#ff5d8f")):
        o += rect(x, y, 18, 18, 5, c, INK, 3)
    return round_btn(d, "#c08cff", "#7a3fe0", o)


@art("NextBtn.png", 100, 100)
def _next(d, r, w, h):
    return (circle(50, 54, 44, "#000000", None, 0, 'opacity="0.2"')
            + circle(50, 49, 44, d.lin("#7ef07a", "#1fa83a"), INK, 5)
            + poly([(30, 38), (54, 38), (54, 24), (78, 49), (54, 74), (54, 60), (30, 60)], "#ffffff", INK, 4)
            + gloss(36, 24, 18, 6, 0.45, -20))


# ------------------------------------------------------------ watch-video pop-up
@art("VidPop_Land_Bg.png", 1024, 768)
def _vid_bg(d, r, w, h):
    return rect(0, 0, 1024, 768, 0, d.rad("#1b2a4a", "#0b1226", stops=[(0, "#24365e", 0.45), (1, "#0b1226", 0.75)]),
                None, 0)


@art("VidPop_Por_Pop.png", 560, 380)
def _vid_pop(d, r, w, h):
    o = [rect(10, 16, 540, 356, 40, "#000000", None, 0, 'opacity="0.25"'),
         rect(6, 6, 540, 356, 40, d.lin("#fff7dc", "#ffe0a0"), INK, 7),
         rect(22, 22, 508, 324, 28, "none", "#ffb020", 5, 'stroke-dasharray="18 12"')]
    # a screen with a play sign, and an open padlock: watch to unlock
    o.append(rect(120, 44, 210, 140, 20, d.lin("#6ec6ff", "#2f86d6"), INK, 6))
    o.append(path("M200,82 L254,114 L200,146 Z", "#ffffff", INK, 5))
    o.append(rect(200, 184, 50, 14, 4, "#9aa4b2", INK, 4))
    o.append(group(path("M22,44 L22,20 Q22,0 40,0 Q58,0 58,14", "none", INK, 14)
                   + path("M22,44 L22,20 Q22,0 40,0 Q58,0 58,14", "none", "#c5ccd6", 7)
                   + rect(8, 40, 64, 48, 12, d.lin("#ffe066", "#f5a623"), INK, 5)
                   + circle(40, 60, 7, INK, None, 0), "translate(360,70)"))
    for (x, y, s) in ((96, 70, 16), (456, 62, 14), (350, 190, 12), (100, 180, 10)):
        o.append(star(x, y, s, s * 0.45, "#ffd23f", INK, 3))
    return "".join(o)


def pill(d, c1, c2, inner):
    # 343 x 125: the game draws it at 0.7 x 0.6, about 240 x 75
    return (rect(10, 18, 326, 100, 50, "#000000", None, 0, 'opacity="0.22"')
            + rect(6, 8, 330, 104, 52, d.lin(c1, c2), INK, 8)
            + rect(24, 18, 294, 30, 15, "#ffffff", None, 0, 'opacity="0.3"')
            + inner)


@art("VidPop_Btn_1.png", 343, 125)
def _close(d, r, w, h):
    return pill(d, "#ff8a8a", "#d62f2f",
                path("M140,32 L200,88 M200,32 L140,88", "none", INK, 26)
                + path("M140,32 L200,88 M200,32 L140,88", "none", "#ffffff", 14))


@art("VidPop_Btn_2.png", 343, 125)
def _watch(d, r, w, h):
    return pill(d, "#7ef07a", "#1fa83a",
                rect(112, 28, 84, 64, 12, "#ffffff", INK, 6)
                + path("M144,42 L172,60 L144,78 Z", "#1fa83a", INK, 4)
                + path("M200,46 L232,28 L232,92 L200,74 Z", "#ffffff", INK, 6))


# ------------------------------------------------------------ exit pop-up
def potted_plant(d, x, base):
    """A bushy plant in a clay pot standing on the floor at (x, base)."""
    o = [shadow(x, base, 56, 8, 0.2)]
    # leaves, back to front: (angle from upright, length, width, colour)
    leaves = ((-62, 92, 22, "#3f9e3a"), (58, 96, 22, "#3f9e3a"), (-34, 118, 26, "#4fb848"),
              (30, 122, 26, "#4fb848"), (-8, 132, 26, "#5cc95a"), (-80, 70, 18, "#5cc95a"),
              (78, 74, 18, "#5cc95a"), (12, 100, 22, "#6fd66a"), (-20, 92, 20, "#6fd66a"))
    stem_y = base - 72
    flowers = ((x - 34, stem_y - 96, "#ff8fb3"), (x + 40, stem_y - 84, "#ffd23f"), (x + 4, stem_y - 132, "#ff8fb3"))
    for (fx, fy, c) in flowers:
        o.append(path(f"M{x},{stem_y} Q{(x + fx) / 2},{stem_y - 30} {fx},{fy}", "none", INK, 6))
        o.append(path(f"M{x},{stem_y} Q{(x + fx) / 2},{stem_y - 30} {fx},{fy}", "none", "#3f9e3a", 3))
    for (a, length, wd, c) in leaves:
        blade = (f"M0,0 Q{-wd},{-length * 0.45} 0,{-length} Q{wd},{-length * 0.45} 0,0 Z")
        o.append(group(path(blade, c, INK, 4) + path(f"M0,-6 Q2,{-length * 0.5} 0,{-length + 8}", "none",
                                                        "#2f7a2c", 2.5, 'opacity="0.7"'),
                       f"translate({x},{stem_y}) rotate({a})"))
    for (fx, fy, c) in flowers:
        for i in range(5):
            ang = math.radians(i * 72 - 90)
            o.append(circle(fx + math.cos(ang) * 7, fy + math.sin(ang) * 7, 6, c, INK, 2.5))
        o.append(circle(fx, fy, 5, "#ffffff", INK, 2.5))
    # the pot: a rim over a tapered body, a stripe and a shine
    o.append(path(f"M{x - 42},{base - 70} L{x + 42},{base - 70} L{x + 32},{base - 4} Q{x},{base + 2} {x - 32},{base - 4} Z",
                  d.lin("#ff9a6b", "#d8582e", 0, 0, 1, 0), INK, 4))
    o.append(rect(x - 50, base - 84, 100, 20, 8, d.lin("#ffb38a", "#e86a3e"), INK, 4))
    o.append(path(f"M{x - 38},{base - 40} L{x + 38},{base - 40}", "none", "#ffd6a5", 5, 'opacity="0.8"'))
    o.append(gloss(x - 24, base - 50, 5, 14, 0.35))
    return "".join(o)


@art("loading_LandScape_background.png", 1024, 768)
def _exit_bg(d, r, w, h):
    o = [rect(0, 0, 1024, 768, 0, d.lin("#ffd6e7", "#c9b8ff"), None, 0)]
    for i in range(26):
        x, y, s = r.uniform(0, 1024), r.uniform(0, 768), r.uniform(8, 20)
        o.append(star(x, y, s, s * 0.45, "#ffffff", None, 0, 5, r.uniform(0, 60)))
    for i in range(14):
        x, y, rr = r.uniform(0, 1024), r.uniform(260, 768), r.uniform(14, 40)
        o.append(circle(x, y, rr, "#ffffff", "#ffffff", 3, 'opacity="0.35" fill-opacity="0.25"'))
    # a friendly door the child would walk out through, with a welcome mat
    o.append(rect(402, 360, 220, 360, 18, d.lin("#ffb347", "#d9770f"), INK, 6))
    o.append(rect(424, 382, 176, 140, 12, "none", "#a85a0a", 5))
    o.append(rect(424, 544, 176, 150, 12, "none", "#a85a0a", 5))
    o.append(circle(582, 560, 12, "#ffe066", INK, 4))
    o.append(rect(0, 716, 1024, 52, 0, "#b98de8", None, 0))
    o.append(rect(372, 712, 280, 30, 14, "#ff8fb3", INK, 5))
    o.append(potted_plant(d, 300, 716))
    return "".join(o)


@art("exit_title_3_2.png", 380, 100)
def _quit(d, r, w, h):
    txt, wd = word("QUIT?", 0, 0, 5.0, ["#ff5d8f", "#ffb020", "#3ecf6e", "#3aa7ff", "#a56bff"], rot_seed="quit")
    return (rect(8, 10, 364, 84, 42, "#000000", None, 0, 'opacity="0.18"')
            + rect(4, 4, 364, 84, 42, d.lin("#ffffff", "#e8f6ff"), INK, 5)
            + group(txt, f"translate({f((372 - wd) / 2)},12)"))


def exit_btn(d, c1, c2, inner):
    return (rect(8, 12, 168, 76, 34, "#000000", None, 0, 'opacity="0.22"')
            + rect(4, 4, 170, 76, 34, d.lin(c1, c2), INK, 6)
            + rect(20, 12, 138, 22, 11, "#ffffff", None, 0, 'opacity="0.3"')
            + inner)


@art("exit_yes.png", 180, 90)
def _yes(d, r, w, h):
    return exit_btn(d, "#7ef07a", "#1fa83a",
                    path("M64,44 L84,64 L120,26", "none", INK, 20) + path("M64,44 L84,64 L120,26", "none", "#ffffff", 10))


@art("exit_no.png", 180, 90)
def _no(d, r, w, h):
    return exit_btn(d, "#ff8a8a", "#d62f2f",
                    path("M68,22 L112,64 M112,22 L68,64", "none", INK, 20)
                    + path("M68,22 L112,64 M112,22 L68,64", "none", "#ffffff", 10))


@art("exit_more.png", 180, 90)
def _exit_more(d, r, w, h):
    o = ""
    for (x, y, c) in ((66, 16, "#ffd23f"), (92, 16, "#3ecf6e"), (66, 42, "#3aa7ff"), (92, 42, "#ff5d8f")):
        o += rect(x, y, 22, 22, 6, c, INK, 3.5)
    return exit_btn(d, "#c08cff", "#7a3fe0", o)


@art("exit_LandsacpeBg.png", 700, 460)
def _exit_panel(d, r, w, h):
    return (rect(10, 16, 680, 436, 44, "#000000", None, 0, 'opacity="0.22"')
            + rect(6, 6, 680, 436, 44, d.lin("#fff7dc", "#ffe0a0"), INK, 7)
            + rect(24, 24, 644, 400, 30, "none", "#ffb020", 5, 'stroke-dasharray="18 12"'))
