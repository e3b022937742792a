"""The room kit: tool panel, tool icons, dustbin, hint pictures and the tools.

Tools are drawn so that their working end sits where the finger is while
they are dragged. The game draws a tool at (finger + offset), centred, so
in a W x H picture (y down) the finger lands at (W/2 - ox, H/2 + oy):
  floor_tool_1_1 (+30,-140) -> (45, 30)    the feathers of the duster
  wlding_1       (+50, -50) -> (35, 35)    the torch tip
  waterCan       (+30, -50) -> (80, 45)    beside the spout; spray at (33,152) up from the bottom
  windowCleaner_1(-20, -80) -> (120, 90)   the trigger; mist leaves at (153,321) up from the bottom
  waterTool      (0, +140)  -> (70, 300)   the mop's head
  cleanerTool    (+40,+100) -> (60, 250)   the vacuum's floor nozzle
  wallCleaner    (0, 0)     -> centre      the sponge's scrubbing side leads on the left
"""
import math

from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    smooth_closed, blob, INK, WHITE, f)


# ===================================================================== tools
def tool_wiper(d, k=1.0):
    """Soapy sponge, 120 x 180: the green scrubbing side leads on the left,
    foam on it; the yellow sponge is what the hand holds."""
    s = 4 * k
    o = []
    o.append(rect(40, 14, 72, 152, 22, d.lin("#ffe26a", "#f2b01e", 0, 0, 1, 0), INK, s))      # sponge
    for (x, y, rr) in ((62, 40, 5), (86, 56, 4), (70, 84, 6), (94, 98, 4.5), (64, 120, 4), (88, 136, 5.5),
                       (74, 150, 3.5), (96, 30, 3.5), (58, 100, 3)):
        o.append(ellipse(x, y, rr, rr * 0.8, "#d99a12", None, 0, 'opacity="0.8"'))
    o.append(rect(22, 14, 28, 152, 12, d.lin("#5fd67a", "#2a9a4a", 0, 0, 1, 0), INK, s))       # scourer
    for y in range(26, 160, 12):
        o.append(path(f"M26,{y} l20,6", "none", "#1f7a38", 2 * k, 'opacity="0.7"'))
    # foam where it wipes
    for (x, y, rr) in ((16, 40, 11), (10, 64, 9), (18, 86, 12), (10, 110, 9), (16, 134, 11), (24, 156, 8),
                       (24, 20, 8)):
        o.append(circle(x, y, rr, d.rad("#ffffff", "#d4efff", 0.35, 0.35, 0.7), "#6aa9d6", 2.5 * k))
    o.append(gloss(84, 34, 14, 6, 0.55, -10))
    return "".join(o)


def tool_duster(d, k=1.0):
    """Long feather duster for cobwebs, 150 x 340: the feathers at the top left."""
    import math
    s = 4 * k
    o = []
    o.append(path("M66,78 L132,326", "none", INK, 19 * k))
    o.append(path("M66,78 L132,326", "none", d.lin("#ff9f43", "#e1701a", 0, 0, 1, 0), 12 * k))
    o.append(path("M116,266 L132,326", "none", INK, 23 * k))
    o.append(path("M116,266 L132,326", "none", "#3d7be0", 16 * k))
    o.append(rect(54, 70, 26, 22, 5, "#b0b8c4", INK, s, 'transform="rotate(-15 67 81)"'))
    # feathers fanned round the head, drawn back to front
    colours = ("#9a8cf0", "#f59ac0", "#7cc8f0", "#ffd06a", "#9a8cf0", "#f59ac0", "#7cc8f0", "#ffd06a")
    angles = [-200, -175, -150, -125, -100, -75, -50, -25]
    for i, a in enumerate(angles):
        rad = math.radians(a)
        cx, cy = 62 + math.cos(rad) * 26, 70 + math.sin(rad) * 26
        o.append(group(ellipse(0, 0, 34, 13, colours[i], INK, s)
                       + path("M-30,0 L30,0", "none", "#ffffff", 2.2 * k, 'opacity="0.8"')
                       + path("M-16,-12 L-10,-2 M0,-13 L4,-3 M14,-11 L16,-2 M-16,12 L-10,2 M0,13 L4,3 M14,11 L16,2",
                              "none", INK, 1.6 * k, 'opacity="0.5"'),
                       f"translate({f(cx)},{f(cy)}) rotate({f(a)})"))
    o.append(circle(60, 70, 16, d.rad("#fff1c9", "#f0b04a", 0.4, 0.35, 0.7), INK, s))
    o.append(gloss(54, 64, 5, 3, 0.6, -30))
    return "".join(o)


def tool_torch(d, k=1.0):
    """Welding torch, 170 x 170: the flame at the top left corner."""
    s = 4 * k
    o = []
    o.append(path("M128,138 C150,160 168,150 160,168", "none", INK, 14 * k))                # hose
    o.append(path("M128,138 C150,160 168,150 160,168", "none", "#3a3a44", 8 * k))
    o.append(group(
        rect(-16, -20, 32, 60, 10, d.lin("#5b6bff", "#2d3ab8", 0, 0, 1, 0), INK, s)       # grip
        + rect(-12, -62, 24, 46, 6, d.lin("#e8ecf2", "#9aa4b2", 0, 0, 1, 0), INK, s)      # barrel
        + poly([(-8, -62), (8, -62), (5, -92), (-5, -92)], d.lin("#ffb36b", "#c96a1b", 0, 0, 1, 0), INK, s)
        + rect(-16, -26, 32, 10, 4, "#ffcf3f", INK, s * 0.8)
        + line(-7, -4, -7, 34, "#8d99ff", 3 * k),
        "translate(112,112) rotate(-45)"))
    # flame: outer blue, inner white, a few sparks
    o.append(path("M36,38 C20,34 10,22 6,6 C22,12 34,18 40,32 Z", "#59c3ff", "#1c6fd1", 2.5 * k))
    o.append(path("M36,36 C26,32 20,24 17,15 C27,20 33,25 37,33 Z", "#ffffff", None, 0))
    for (x, y, rr) in ((10, 34, 3.5), (30, 8, 3), (4, 22, 2.5), (22, 44, 2.5)):
        o.append(star(x, y, rr * 2, rr * 0.8, "#ffd23f", "#e08a00", 1.2 * k, 4))
    return "".join(o)


def tool_can(d, k=1.0):
    """Watering can, 220 x 190: the rose at the top left."""
    s = 4 * k
    o = []
    o.append(path("M118,70 C120,20 200,20 204,96", "none", INK, 20 * k))                 # handle
    o.append(path("M118,70 C120,20 200,20 204,96", "none", "#2fb36b", 12 * k))
    o.append(poly([(96, 118), (104, 138), (46, 56), (34, 62)], d.lin("#49d486", "#23945a", 0, 0, 1, 0), INK, s))
    o.append(ellipse(36, 44, 16, 11, "#f7c948", INK, s, 'transform="rotate(-40 36 44)"'))  # rose
    for (x, y) in ((30, 42), (36, 38), (41, 45), (34, 48)):
        o.append(circle(x, y, 1.6, INK, None, 0))
    o.append(path("M84,86 Q86,70 142,66 Q198,70 200,86 L196,170 Q194,182 142,182 Q90,182 88,170 Z",
                  d.lin("#5fe39a", "#1f9a58"), INK, s))
    o.append(ellipse(142, 86, 58, 12, "#2a8a55", INK, s))
    o.append(path("M96,128 Q142,142 188,128", "none", "#ffffff", 5 * k, 'opacity="0.5"'))
    o.append(star(142, 150, 14, 6, "#ffe066", INK, 2.5 * k))
    o.append(gloss(106, 120, 7, 26, 0.45))
    return "".join(o)


def tool_spray(d, k=1.0):
    """Trigger spray bottle, 200 x 340: nozzle tip at (153, 19)."""
    s = 4 * k
    o = []
    # bottle
    o.append(path("M62,112 L62,128 Q34,150 34,190 L34,318 Q34,336 56,336 L150,336 Q170,336 170,318 "
                  "L170,190 Q170,150 134,128 L134,112 Z", d.lin("#bfe9ff", "#5bb8f0", 0, 0, 1, 0), INK, s))
    o.append(path("M38,220 L166,220 L166,318 Q166,332 150,332 L56,332 Q38,332 38,318 Z",
                  "#3d9be9", None, 0, 'opacity="0.55"'))
    o.append(rect(56, 236, 92, 70, 14, "#ffffff", INK, s * 0.8))
    o.append(star(102, 271, 24, 10, "#ffd23f", INK, 2.5 * k))
    o.append(gloss(52, 200, 7, 40, 0.5))
    # neck and head
    o.append(rect(60, 92, 76, 26, 6, "#ff7aa8", INK, s))
    o.append(path("M54,94 L54,40 Q54,12 86,12 L146,12 Q156,12 156,22 L156,30 Q156,38 146,38 L112,38 "
                  "L112,94 Z", d.lin("#ff9cc0", "#e8578c"), INK, s))
    o.append(rect(146, 12, 14, 18, 4, "#ffffff", INK, s * 0.8))                      # nozzle
    # trigger under the nozzle: where the finger presses
    o.append(path("M110,40 L134,40 Q144,70 128,104 Q120,108 116,100 Q124,72 110,52 Z",
                  d.lin("#ffe066", "#f5a623"), INK, s))
    o.append(gloss(70, 30, 8, 12, 0.5))
    return "".join(o)


def tool_mop(d, k=1.0):
    """String mop, 140 x 320: the soaking head at the bottom, where the
    finger is (70, 300), the handle rising above it."""
    s = 4 * k
    o = []
    o.append(path("M92,8 L72,236", "none", INK, 18 * k))                                   # handle
    o.append(path("M92,8 L72,236", "none", d.lin("#ffb35c", "#e07a1a", 0, 0, 1, 0), 11 * k))
    o.append(path("M92,8 L89,42", "none", INK, 22 * k))
    o.append(path("M92,8 L89,42", "none", "#3aa7ff", 15 * k))
    # the head: a heavy bundle of cords, flaring out and hanging down, their
    # ends dark blue with the water they soaked up
    head = ("M48,244 Q22,262 14,292 Q12,306 24,304 Q30,312 40,304 Q48,314 58,306 Q66,316 76,306 "
            "Q86,314 94,304 Q104,312 112,302 Q126,306 126,292 Q118,262 92,244 Z")
    o.append(path(head, d.lin("#ffffff", "#cfe6f5"), INK, s))
    for (x0, x1) in ((54, 24), (62, 44), (70, 66), (78, 86), (86, 106)):
        o.append(path(f"M{x0},252 Q{f((x0 + x1) / 2)},280 {x1},300", "none", "#9fb8cc", 3 * k))
    o.append(path("M16,296 Q24,304 40,300 Q48,310 58,302 Q66,312 76,302 Q86,310 94,300 Q104,308 124,296 "
                  "Q126,304 112,302 Q104,312 94,304 Q86,314 76,306 Q66,316 58,306 Q48,314 40,304 Q30,312 24,304 "
                  "Q12,306 16,296 Z", "#7fbde6", None, 0, 'opacity="0.9"'))
    o.append(rect(44, 228, 52, 24, 8, d.lin("#5ab0ff", "#2c7bd6"), INK, s))                # clamp
    o.append(gloss(58, 234, 10, 3, 0.6))
    for (x, y) in ((8, 276), (132, 272)):
        o.append(path(f"M{x},{y - 8} Q{x + 5},{y} {x},{y + 4} Q{x - 5},{y} {x},{y - 8} Z", "#7fd3ff", "#2f86d6", 2 * k))
    return "".join(o)


def tool_vacuum(d, k=1.0):
    """Upright vacuum cleaner, 200 x 300: floor nozzle at the bottom left."""
    s = 4 * k
    o = []
    o.append(path("M176,14 L180,150", "none", INK, 16 * k))                                # handle pole
    o.append(path("M176,14 L180,150", "none", "#c5ccd6", 9 * k))
    o.append(rect(150, 6, 46, 22, 10, "#3d4250", INK, s))
    o.append(path("M70,244 C80,200 110,200 120,190", "none", INK, 20 * k))                 # tube
    o.append(path("M70,244 C80,200 110,200 120,190", "none", "#9aa4b2", 13 * k))
    o.append(path("M96,110 Q96,84 124,84 L172,84 Q196,84 196,110 L196,208 Q196,232 172,232 L124,232 "
                  "Q96,232 96,208 Z", d.lin("#ff6b6b", "#c92a2a", 0, 0, 1, 0), INK, s))   # body
    o.append(rect(110, 104, 72, 56, 14, d.lin("#ffd6d6", "#ff9b9b"), INK, s * 0.8))          # dust window
    for (x, y) in ((128, 134), (146, 126), (160, 142), (138, 146)):
        o.append(circle(x, y, 4, "#a0785a", None, 0))
    o.append(circle(172, 232, 18, "#3d4250", INK, s))                                     # wheel
    o.append(circle(172, 232, 6, "#c5ccd6", None, 0))
    o.append(gloss(110, 130, 6, 24, 0.45))
    o.append(path("M8,272 Q8,244 34,244 L112,244 Q126,244 126,258 L126,280 Q126,292 112,292 L20,292 "
                  "Q8,292 8,280 Z", d.lin("#ffe066", "#f59f00"), INK, s))                 # floor nozzle
    o.append(rect(14, 284, 106, 6, 3, "#3d4250", None, 0))
    o.append(gloss(40, 254, 18, 4, 0.6))
    return "".join(o)


def bin_body(d, k=1.0):
    o = [path("M12,58 L128,58 L118,164 Q117,168 112,168 L28,168 Q23,168 22,164 Z",
              d.lin("#52d17c", "#1f8f4a", 0, 0, 1, 0), INK, 4 * k)]
    for x in (40, 58, 76, 94):
        xb = 70 + (x - 70) * 0.86 + 3
        o.append(line(x + 3, 72, xb, 154, "#1a7a3e", 5 * k))
    o.append(path("M30,76 L36,150", "none", "#ffffff", 5 * k, 'opacity="0.35"'))
    o.append(group(star(0, 0, 13, 6, "#ffe066", INK, 2.5 * k), "translate(108,150)"))
    return "".join(o)


def bin_rim_front(d, k=1.0):
    return path("M8,58 Q70,72 132,58 L130,66 Q70,80 10,66 Z", "#2db35f", INK, 3.5 * k)


@art("dustbin_1.png", 140, 170)
def _bin_closed(d, r, w, h):
    return (bin_body(d) + bin_rim_front(d)
            + path("M4,54 Q4,32 70,30 Q136,32 136,54 Q136,62 70,62 Q4,62 4,54 Z",
                   d.lin("#7be39b", "#2aa456"), INK, 4)
            + rect(52, 16, 36, 18, 9, "#ffe066", INK, 4)
            + gloss(40, 42, 22, 5, 0.55))


@art("dustbin_2.png", 140, 170)
def _bin_open(d, r, w, h):
    return (path("M14,14 Q16,4 70,8 Q122,14 118,24 L110,40 Q70,30 22,28 Z", d.lin("#7be39b", "#2aa456"), INK, 4)
            + rect(50, 0, 30, 12, 6, "#ffe066", INK, 3)
            + bin_body(d)
            + ellipse(70, 60, 62, 12, "#1b3b26", INK, 4)
            + ellipse(70, 64, 54, 7, "#0f2417", None, 0)
            + bin_rim_front(d))


@art("dustbin_front.png", 140, 170)
def _bin_front(d, r, w, h):
    # only the front: the bin's body below the rim, so what fell in is hidden
    return bin_body(d) + bin_rim_front(d)


@art("wallCleaner.png", 120, 180)
def _wall_cleaner(d, r, w, h):
    return tool_wiper(d)


@art("floor_tool_1_1.png", 150, 340)
def _floor_tool(d, r, w, h):
    return tool_duster(d)


@art("wlding_1.png", 170, 170)
def _welder(d, r, w, h):
    return tool_torch(d)


@art("waterCan.png", 220, 190)
def _can(d, r, w, h):
    return tool_can(d)


@art("windowCleaner_1.png", 200, 340)
def _spray(d, r, w, h):
    return tool_spray(d)


@art("waterTool.png", 140, 320)
def _mop(d, r, w, h):
    return tool_mop(d)


@art("cleanerTool.png", 200, 300)
def _vacuum(d, r, w, h):
    return tool_vacuum(d)


# ===================================================================== icons
ICON_COLOURS = {
    "dust": ("#b8f5c8", "#35b865"), "web": ("#e5d9ff", "#8c63e6"), "welding": ("#ffe2b8", "#f08c1a"),
    "waterCan": ("#c8f7e0", "#2bb673"), "towel": ("#ffd6e7", "#ea5a92"), "water": ("#cdefff", "#2d9be0"),
    "spray": ("#d4f1ff", "#3aa7e6"), "veccum": ("#ffd3d3", "#e04848"), "bedsheet": ("#fff1c2", "#f0b21a"),
}


def glove_point(d, k=1.0, color="#ffffff"):
    s = 4 * k
    return (path("M44,60 L44,18 Q44,6 56,6 Q68,6 68,18 L68,56 "
                 "Q80,50 88,58 Q100,54 106,64 Q118,64 118,80 L116,106 Q112,132 86,136 L62,136 "
                 "Q40,134 30,112 L16,84 Q12,72 24,68 Q34,66 44,80 Z", color, INK, s)
            + path("M68,58 L70,84 M88,60 L88,84 M106,66 L104,86", "none", "#c9ced6", 3 * k)
            + gloss(54, 24, 5, 10, 0.6))


def tapping_hand(d, tip, turn, scale, marks=True):
    """The pointing glove with its fingertip at `tip`, turned by `turn`
    degrees (0 points up), with little strokes round the tip: "tap here",
    drawn into a button's own picture so it reads without words."""
    k = 3.2 / (4 * scale)  # outlines about 3.2 pixels whatever the scale
    o = group(glove_point(d, k), f"translate({f(tip[0])},{f(tip[1])}) rotate({f(turn)}) scale({f(scale)}) "
                                 "translate(-56,-6)")
    if marks:
        for a in (-150, -110, -70):
            a += turn
            c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
            o += line(tip[0] + c * 7, tip[1] + s_ * 7, tip[0] + c * 13, tip[1] + s_ * 13, "#ffffff", 5)
            o += line(tip[0] + c * 7, tip[1] + s_ * 7, tip[0] + c * 13, tip[1] + s_ * 13, INK, 2.2)
    return o


def badge(d, key, inner):
    """A tool's round badge on the panel, with a hand tapping it from the
    lower left (the side facing the room): the panel says "tap me" when it
    comes in."""
    c1, c2 = ICON_COLOURS[key]
    return (circle(50, 52, 46, "#000000", None, 0, 'opacity="0.2"')
            + circle(50, 49, 46, d.rad("#ffffff", c2, 0.4, 0.3, 0.75, stops=[(0, "#ffffff"), (0.35, c1), (1, c2)]),
                     INK, 4)
            + circle(50, 49, 39, "none", "#ffffff", 3, 'opacity="0.8"')
            + inner
            + gloss(36, 24, 18, 7, 0.45, -20)
            + tapping_hand(d, (37, 58), 30, 0.29))


def _icon(key, crop, fn, behind="", fit=74, at=(50, 49), front=""):
    """An icon shows the tool on a round badge, at work on its own dirt when
    it has one (`behind` and `front` are drawn in the badge's 100 x 100);
    crop picks the part of the tool picture that fills it (x0, y0, x1, y1 in
    the tool's pixels), centred at `at`."""
    x0, y0, x1, y1 = crop
    scale = min(fit / (x1 - x0), fit / (y1 - y0))
    tx = at[0] - (x0 + x1) / 2 * scale
    ty = at[1] - (y0 + y1) / 2 * scale

    @art(f"icon_{key}.png", 100, 100)
    def _(d, r, ww, hh):
        clip = d.clip(circle(50, 49, 40, "#000", None, 0))
        inner = group(behind + group(fn(d, 0.65 / scale), f"translate({f(tx)},{f(ty)}) scale({f(scale)})") + front,
                      extra=f'clip-path="{clip}"')
        return badge(d, key, inner)


def bin_closed(d, k=1.0):
    return (bin_body(d, k) + bin_rim_front(d, k)
            + path("M4,54 Q4,32 70,30 Q136,32 136,54 Q136,62 70,62 Q4,62 4,54 Z",
                   d.lin("#7be39b", "#2aa456"), INK, 4 * k)
            + rect(52, 16, 36, 18, 9, "#ffe066", INK, 4 * k))


_WEB = "".join(line(72, 18, 72 + 30 * c, 18 + 30 * s_, "#7d8590", 1.6)
               for c, s_ in ((1, 0), (0.7, 0.7), (0, 1), (0.9, 0.4), (0.4, 0.9)))
_WEB += "".join(path(f"M{72 + r_},18 Q{72 + r_ * 0.6},{18 + r_ * 0.45} {72},{18 + r_}", "none", "#7d8590", 1.4)
                for r_ in (10, 18, 26))
# A scribble half wiped away: crayon on the left, clean and shining where
# the sponge has been.
_SCRIBBLE = (path("M14,36 L24,58 L30,34 L38,62 L44,40", "none", "#e8402f", 4.5)
             + path("M12,64 Q22,48 30,70 Q36,84 46,66", "none", "#3aa7ff", 4.5)
             + star(62, 30, 5, 2, "#ffffff", None, 0) + star(70, 78, 4, 1.6, "#ffffff", None, 0))
# A puddle under the mop, the wet trail behind it.
_PUDDLE = (ellipse(50, 80, 36, 10, "#6fb6e6", "#2f86d6", 2.5) + ellipse(40, 78, 10, 3, "#ffffff", None, 0, 'opacity="0.6"'))
# A crack across the wall: dark on the left, sealed in a shining seam where
# the torch has passed.
_CRACK = (path("M44,46 L52,41 L58,46 L68,37 L76,41 L94,33", "none", "#3b2a20", 3.5)
          + path("M52,41 L50,33 M68,37 L70,29 M76,41 L80,49", "none", "#3b2a20", 2)
          + path("M4,56 L12,50 L20,55 L30,46 L36,50 L44,46", "none", "#ff9f1a", 6)
          + path("M4,56 L12,50 L20,55 L30,46 L36,50 L44,46", "none", "#fff3a0", 2.4))
_DUST = "".join(circle(x, y, rr, "#b3a38e", "#6b5e50", 1.6) for (x, y, rr) in
                ((14, 82, 7), (24, 86, 6), (10, 72, 4), (30, 78, 3), (20, 74, 3.5)))
_MIST = "".join(circle(x, y, rr, "#bfe6ff", "#1f78c8", 1.4) for (x, y, rr) in
                ((66, 17, 3.2), (73, 12, 2.6), (74, 22, 2.8), (81, 17, 2.4), (80, 27, 2.2), (87, 21, 2)))
_RAIN = "".join(path(f"M{x},{y - 5} Q{x + 3},{y} {x},{y + 2} Q{x - 3},{y} {x},{y - 5} Z", "#7fd3ff", "#1f78c8", 1.4)
                for (x, y) in ((18, 58), (26, 66), (14, 72), (24, 78)))
_SPROUT = (path("M22,90 L22,80", "none", "#2fa84f", 3) + ellipse(17, 79, 5, 2.6, "#5cc95a", INK, 1.4)
           + ellipse(27, 77, 5, 2.6, "#5cc95a", INK, 1.4))
_icon("dust", (0, 0, 140, 170), bin_closed, fit=70)
_icon("web", (0, 0, 150, 190), tool_duster, behind=group(_WEB, "translate(-6,8)"), fit=80)
_icon("welding", (0, 0, 170, 170), tool_torch, behind=_CRACK, fit=58, at=(66, 68))
_icon("waterCan", (20, 10, 210, 190), tool_can, behind=_RAIN + _SPROUT, fit=72, at=(56, 46))
_icon("towel", (0, 0, 120, 180), tool_wiper, behind=_SCRIBBLE, fit=66, at=(58, 50))
_icon("water", (0, 180, 140, 320), tool_mop, behind=_PUDDLE, fit=72, at=(50, 44))
_icon("spray", (30, 0, 175, 340), tool_spray, front=_MIST, fit=80, at=(46, 52))
_icon("veccum", (0, 0, 200, 300), tool_vacuum, front=_DUST, fit=76, at=(54, 46))


def sheet_folded(d, k=1.0):
    s = 4 * k
    return (path("M10,60 L120,40 L150,70 L40,92 Z", d.lin("#8fd3ff", "#4aa8e8"), INK, s)
            + path("M10,60 L40,92 L40,112 L10,80 Z", "#3b8fd0", INK, s)
            + path("M40,92 L150,70 L150,90 L40,112 Z", "#5fb8f0", INK, s)
            + star(78, 66, 10, 4.5, "#ffe066", INK, 2 * k) + star(112, 58, 8, 3.5, "#ffffff", INK, 2 * k)
            + star(52, 74, 7, 3, "#ffffff", INK, 2 * k))


_icon("bedsheet", (6, 36, 154, 116), sheet_folded, fit=78)


# ===================================================================== panel and hints
@art("panel.png", 120, 150)
def _panel(d, r, w, h):
    # a tab that slides out of the right edge; its right side runs off-screen
    return (path("M40,4 L124,4 L124,146 L40,146 Q6,146 6,112 L6,38 Q6,4 40,4 Z",
                 d.lin("#ffcf5a", "#f59d1c", 0, 0, 1, 0), INK, 5)
            + path("M42,14 L124,14 L124,136 L42,136 Q16,136 16,110 L16,40 Q16,14 42,14 Z",
                   d.lin("#fff3c4", "#ffd978"), "#d9891a", 3)
            + circle(28, 75, 5, "#d9891a", None, 0, 'opacity="0.6"'))


# The rooms draw the arrow at half size, centred on a point 60 points over
# its target and sinking to 40. Everything of it is drawn in the top of the
# picture, its tip 30 points (60 pixels) over the picture's middle, so that
# at the bottom of its bob it still stands 70 points over the target's
# middle: clear of a 90-point item, of a 130-point stain, of a 120-point
# piece; turned over under a cobweb, 90 points under its middle. Slim, so
# that where items lie close together the one under it still shows.
ARROW_TIP_OVER_MIDDLE = 60


@art("commonHint_arrow.png", 90, 300)
def _arrow(d, r, w, h):
    tip = h / 2 - ARROW_TIP_OVER_MIDDLE - 4      # its outline and shadow end 4 pixels lower
    cx, head, half, shaft = w / 2, tip - 42, 37, 13
    pts = [(cx - shaft, tip - 78), (cx + shaft, tip - 78), (cx + shaft, head), (cx + half, head), (cx, tip),
           (cx - half, head), (cx - shaft, head)]
    return (poly([(x + 3, y + 4) for x, y in pts], "#000000", None, 0, extra='opacity="0.25"')
            + poly(pts, d.lin("#ffe45c", "#ff8a1f"), INK, 5)
            + poly([(cx - 7, tip - 71), (cx, tip - 71), (cx, head + 6)], "#ffffff", None, 0,
                   extra='opacity="0.55"'))


@art("RoundHint.png", 300, 300)
def _ring(d, r, w, h):
    return (circle(150, 150, 128, d.rad("#ffffff", "#fff3a0", stops=[(0.7, "#ffffff", 0), (1, "#fff59d", 0.55)]), None, 0)
            + circle(150, 150, 130, "none", INK, 30)
            + circle(150, 150, 130, "none", d.lin("#fff38a", "#ffb21f"), 22)
            + circle(150, 150, 130, "none", "#ffffff", 6, 'stroke-dasharray="26 30" opacity="0.8"'))


@art("HandHint.png", 120, 140)
def _hand_hint(d, r, w, h):
    return glove_point(d)
