"""Title screen: the room behind the title, the title and its dust, props,
buttons and the two hands."""
import math

from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    blob, word, rng, INK, WHITE, f)
from art_common import tool_spray

H = 768


def flip(y):
    """Game points are y-up; SVG is y-down."""
    return H - y


@art("main_bg.png", 1024, 768)
def _main_bg(d, r, w, h):
    o = [rect(0, 0, 1024, 768, 0, d.lin("#bfe8ff", "#fff4d6"), None, 0)]
    # wallpaper dots and stripes
    for x in range(0, 1024, 64):
        o.append(rect(x, 0, 32, 600, 0, "#ffffff", None, 0, 'opacity="0.18"'))
    for i in range(60):
        x, y = r.uniform(0, 1024), r.uniform(0, 580)
        o.append(star(x, y, r.uniform(5, 9), None, "#ffffff", None, 0))
    # skirting and wooden floor
    o.append(rect(0, 600, 1024, 168, 0, d.lin("#e0a35f", "#b06a2e"), None, 0))
    for x in range(-40, 1100, 90):
        o.append(line(x, 600, x - 60, 768, "#99582a", 3, 'opacity="0.5"'))
    o.append(rect(0, 588, 1024, 18, 0, "#ffffff", INK, 4))
    # window on the right (the waving hand cleans it)
    wx, wy = 850, flip(520)
    o.append(rect(wx - 140, wy - 130, 280, 260, 18, "#ffffff", INK, 6))
    o.append(rect(wx - 122, wy - 112, 244, 224, 8, d.lin("#7fd0ff", "#d8f3ff"), INK, 4))
    o.append(ellipse(wx - 50, wy + 70, 90, 30, "#8ee07e", None, 0))          # hills outside
    o.append(ellipse(wx + 70, wy + 80, 110, 40, "#6fcf6a", None, 0))
    o.append(circle(wx + 70, wy - 60, 26, "#ffe066", "#f5a623", 3))
    o.append(line(wx, wy - 112, wx, wy + 112, "#ffffff", 10))
    o.append(line(wx - 122, wy, wx + 122, wy, "#ffffff", 10))
    o.append(path(f"M{wx - 100},{wy - 90} L{wx - 60},{wy - 100} M{wx - 104},{wy - 70} L{wx - 84},{wy - 74}",
                  "none", "#ffffff", 6, 'opacity="0.8"'))
    for s in (-1, 1):   # curtains
        cx = wx + s * 150
        o.append(path(f"M{cx - 34},{wy - 150} L{cx + 34},{wy - 150} Q{cx + s * 10},{wy} {cx + 30 * s},{wy + 140} "
                      f"L{cx - 30 * s},{wy + 140} Q{cx - s * 40},{wy} {cx - 34},{wy - 150} Z",
                      d.lin("#ff8fb3", "#e8578c"), INK, 4))
    o.append(rect(wx - 200, wy - 160, 400, 14, 7, "#c77f12", INK, 4))
    o.append(rect(wx - 150, wy + 128, 300, 20, 6, "#ffffff", INK, 4))      # sill
    # a rug and the steaming bucket of hot water (the smoke sits on it)
    o.append(ellipse(470, 700, 300, 46, "#7bd1c4", INK, 4))
    o.append(ellipse(470, 700, 250, 34, "none", "#ffffff", 6, 'stroke-dasharray="18 14" opacity="0.8"'))
    bx, by = 728, flip(60)
    o.append(shadow(bx, by + 40, 70, 12))
    o.append(path(f"M{bx - 62},{by - 36} L{bx + 62},{by - 36} L{bx + 50},{by + 38} Q{bx},{by + 50} {bx - 50},{by + 38} Z",
                  d.lin("#6ec6ff", "#2f86d6", 0, 0, 1, 0), INK, 5))
    o.append(ellipse(bx, by - 36, 62, 14, "#bfe9ff", INK, 5))
    o.append(path(f"M{bx - 56},{by - 34} Q{bx - 60},{by - 100} {bx},{by - 104} Q{bx + 60},{by - 100} {bx + 56},{by - 34}",
                  "none", INK, 5))
    # a shelf with bottles at the left, under the title
    o.append(rect(40, 500, 260, 16, 6, "#c77f12", INK, 4))
    for i, (c, hh) in enumerate((("#ff7aa8", 60), ("#ffd23f", 44), ("#6ec6ff", 70), ("#8ee07e", 50))):
        x = 70 + i * 60
        o.append(rect(x, 500 - hh, 34, hh, 10, c, INK, 4))
        o.append(rect(x + 10, 500 - hh - 12, 14, 14, 3, "#ffffff", INK, 3))
        o.append(gloss(x + 10, 500 - hh / 2, 4, hh / 3, 0.5))
    return "".join(o)


# The title: two lines of chunky letters on a cloud. The dust picture uses
# the very same shapes so it lies exactly on the title.
def _title_shapes(d, dusty):
    o = []
    cloud = ("M40,150 Q8,150 10,120 Q4,92 30,84 Q26,40 70,40 Q92,8 140,18 Q186,2 214,28 "
             "Q262,14 290,44 Q344,40 346,86 Q370,100 362,126 Q362,152 330,152 Z")
    if not dusty:
        o.append(path(cloud, "#000000", None, 0, 'opacity="0.2" transform="translate(4,6)"'))
        o.append(path(cloud, d.lin("#ffffff", "#dff3ff"), INK, 5))
        a, _ = word("ROOM", 88, 16, 4.6, ["#ff5d8f", "#ffb020", "#3ecf6e", "#3aa7ff"], rot_seed="room")
        b, _ = word("CLEAN", 28, 84, 4.6, ["#3aa7ff", "#ff5d8f", "#ffb020", "#3ecf6e", "#a56bff"], rot_seed="clean")
        o += [a, b]
    else:
        dust = "#9c8466"
        o.append(path(cloud, dust, "#6f5a43", 5, 'opacity="0.78"'))
        a, _ = word("ROOM", 88, 16, 4.6, ["#8a7356"], outline="#5e4a36", rot_seed="room")
        b, _ = word("CLEAN", 28, 84, 4.6, ["#8a7356"], outline="#5e4a36", rot_seed="clean")
        o += [a, b]
        r = rng("dust")
        for _ in range(140):   # specks and fluff
            x, y = r.uniform(20, 352), r.uniform(26, 146)
            o.append(circle(x, y, r.uniform(1, 3.2), r.choice(("#5e4a36", "#c4b096", "#7a6449")), None, 0,
                            f'opacity="{f(r.uniform(0.4, 0.9))}"'))
        for _ in range(9):
            x, y = r.uniform(40, 330), r.uniform(40, 130)
            o.append(path(blob(r, x, y, r.uniform(10, 18), r.uniform(6, 10)), "#b39d80", None, 0, 'opacity="0.7"'))
    return "".join(o)


@art("title_clean.png", 372, 164)
def _title(d, r, w, h):
    return _title_shapes(d, False)


@art("title_dust.png", 372, 164)
def _title_dust(d, r, w, h):
    return _title_shapes(d, True)


@art("title_obj_1.png", 90, 80)
def _duck(d, r, w, h):
    return (ellipse(46, 56, 36, 20, d.lin("#ffe45c", "#ffb800"), INK, 4)
            + path("M14,52 Q4,36 18,40 Q24,46 28,48 Z", "#ffb800", INK, 4)
            + circle(60, 30, 20, d.lin("#ffe45c", "#ffc107"), INK, 4)
            + path("M76,30 Q90,28 88,36 Q84,42 74,38 Z", "#ff8a1f", INK, 3.5)
            + circle(64, 25, 3.5, INK, None, 0) + circle(65, 24, 1.2, WHITE, None, 0)
            + path("M34,56 Q46,66 58,56", "none", "#e09b00", 3.5)
            + gloss(52, 20, 6, 4, 0.6))


@art("title_obj_2.png", 100, 100)
def _bucket(d, r, w, h):
    o = [path("M18,46 L82,46 L74,94 Q50,100 26,94 Z", d.lin("#ff7aa8", "#d9417a", 0, 0, 1, 0), INK, 4)]
    for (x, y, rr) in ((26, 42, 14), (42, 34, 17), (60, 36, 16), (76, 42, 13), (50, 24, 12), (34, 22, 9)):
        o.append(circle(x, y, rr, d.rad("#ffffff", "#cfefff", 0.35, 0.35, 0.7), "#6aa9d6", 3))
        o.append(gloss(x - rr * 0.35, y - rr * 0.35, rr * 0.25, rr * 0.18, 0.9))
    o.append(path("M12,50 Q50,4 88,50", "none", INK, 5))
    o.append(gloss(30, 70, 4, 14, 0.4))
    return "".join(o)


@art("title_obj_3.png", 70, 110)
def _small_spray(d, r, w, h):
    return group(tool_spray(d, 1.4), "translate(1,1) scale(0.32)")


@art("title_obj_4.png", 96, 72)
def _sponge(d, r, w, h):
    o = [path("M8,22 Q8,10 20,10 L78,8 Q90,8 90,20 L88,58 Q88,66 78,66 L18,66 Q8,66 8,56 Z",
              d.lin("#ffe45c", "#ffb020"), INK, 4),
         path("M8,30 L90,28", "none", "#3ecf6e", 9), path("M8,30 L90,28", "none", INK, 2)]
    for (x, y, rr) in ((26, 46, 5), (46, 52, 4), (66, 44, 6), (80, 56, 3), (36, 58, 3), (58, 58, 3)):
        o.append(circle(x, y, rr, "#e39a12", None, 0))
    o.append(star(84, 10, 10, 4, "#ffffff", INK, 2.5))
    return "".join(o)


@art("main_play.png", 160, 160)
def _play(d, r, w, h):
    return (circle(80, 84, 72, "#000000", None, 0, 'opacity="0.22"')
            + circle(80, 78, 72, d.lin("#7ef07a", "#1fa83a"), INK, 6)
            + circle(80, 78, 60, "none", "#ffffff", 5, 'opacity="0.6"')
            + path("M62,46 L114,78 L62,110 Z", "#ffffff", INK, 6)
            + gloss(58, 34, 26, 10, 0.45, -20))


@art("videoBtn.png", 150, 110)
def _video(d, r, w, h):
    return (rect(8, 14, 134, 90, 24, "#000000", None, 0, 'opacity="0.2"')
            + rect(6, 8, 136, 90, 24, d.lin("#ffa24d", "#f0620f"), INK, 5)
            + rect(22, 24, 76, 58, 12, "#ffffff", INK, 4)
            + path("M52,38 L76,53 L52,68 Z", "#ff6a2a", INK, 3.5)
            + path("M102,42 L128,28 L128,78 L102,64 Z", "#ffffff", INK, 4)
            + star(124, 16, 13, 6, "#ffe066", INK, 3)
            + gloss(44, 16, 28, 5, 0.45))


@art("more-apps.png", 84, 84)
def _more(d, r, w, h):
    o = [circle(42, 45, 38, "#000000", None, 0, 'opacity="0.2"'),
         circle(42, 41, 38, d.lin("#c08cff", "#7a3fe0"), INK, 4)]
    for (x, y, c) in ((22, 21, "#ffd23f"), (44, 21, "#3ecf6e"), (22, 43, "#3aa7ff"), (44, 43, "#ff5d8f")):
        o.append(rect(x, y, 18, 18, 5, c, INK, 3))
    o.append(gloss(30, 16, 14, 5, 0.4, -20))
    return "".join(o)


def glove(d, open_hand, k=1.0):
    s = 4 * k
    col = d.lin("#ffe45c", "#f5b800")
    o = [path("M40,150 L44,112 L96,112 L100,150 Z", "#ff8fb3", INK, s)]        # cuff
    if open_hand:
        for (x, y, a) in ((36, 58, -22), (56, 40, -8), (78, 38, 6), (98, 50, 20)):
            o.append(group(rect(-10, -34, 20, 56, 10, col, INK, s), f"translate({x},{y + 10}) rotate({a})"))
        o.append(group(rect(-10, -26, 20, 46, 10, col, INK, s), "translate(24,96) rotate(-55)"))
        o.append(path("M32,70 Q28,120 50,124 L92,124 Q112,118 108,70 Z", col, INK, s))
        o.append(gloss(52, 84, 8, 14, 0.5))
    else:
        o.append(path("M28,70 Q26,40 52,40 L92,40 Q116,42 114,70 L112,100 Q108,124 84,126 L56,126 "
                      "Q30,124 28,100 Z", col, INK, s))
        for x in (50, 70, 90):
            o.append(path(f"M{x},42 Q{x + 4},58 {x},70", "none", "#d99a00", 3.5 * k))
        o.append(path("M30,76 Q52,66 70,80 Q64,96 40,94", col, INK, s))
        # squeezed sponge and bubbles
        o.append(rect(54, 84, 60, 32, 8, "#3ecf6e", INK, s * 0.9, 'transform="rotate(-8 84 100)"'))
        for (x, y, rr) in ((118, 74, 8), (126, 56, 6), (112, 46, 4)):
            o.append(circle(x, y, rr, "#e9f8ff", "#6aa9d6", 2.5))
    return "".join(o)


@art("hand_1.png", 140, 150)
def _hand_closed(d, r, w, h):
    return glove(d, False)


@art("hand_2.png", 140, 150)
def _hand_open(d, r, w, h):
    return glove(d, True)


def waving(d, ang):
    col = d.lin("#ffd7b5", "#f4b183")
    inner = (path("M40,140 L44,108 L84,108 L88,140 Z", "#3aa7ff", INK, 4)
             + path("M34,64 Q32,110 60,112 Q96,112 94,64 Z", col, INK, 4)
             + "".join(rect(x - 8, 22 + abs(x - 62) * 0.3, 16, 52, 8, col, INK, 4) for x in (42, 56, 70, 84))
             + group(rect(-8, -24, 16, 44, 8, col, INK, 4), "translate(26,84) rotate(-50)")
             + path("M40,92 Q62,84 86,92", "none", "#e09a6a", 3)
             + rect(58, 78, 50, 34, 10, "#ffffff", INK, 4, 'transform="rotate(14 83 95)"')     # cloth
             + path("M64,86 L100,94 M62,96 L98,104", "none", "#7fd3ff", 3))
    return group(inner, f"rotate({ang} 64 120)")


@art("windowHand_1.png", 120, 140)
def _wave1(d, r, w, h):
    return waving(d, -12)


@art("windowHand_2.png", 120, 140)
def _wave2(d, r, w, h):
    return waving(d, 12)
