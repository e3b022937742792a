"""The room kit: tool panel, tool icons, dustbin, hint pictures and the tools.

Tools are drawn so that their working end sits where the finger is while
they are dragged. The game draws a tool at (finger + offset), centred, so
in a W x H picture (y down) the finger lands at (W/2 - ox, H/2 + oy):
  floor_tool_1_1 (+30,-140) -> (45, 30)    the duster head
  wlding_1       (+50, -50) -> (35, 35)    the torch tip
  waterCan       (+30, -50) -> (80, 45)    beside the spout; spray at (33,152) up from the bottom
  windowCleaner_1(-20, -80) -> (120, 90)   the trigger; mist leaves at (153,321) up from the bottom
  waterTool      (0, +140)  -> (70, 300)   where the shower's water lands
  cleanerTool    (+40,+100) -> (60, 250)   the vacuum's floor nozzle
  wallCleaner    (0, 0)     -> centre      the towel pad leads on the left
"""
from svgkit import (art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star,
                    smooth_closed, blob, INK, WHITE, f)


# ===================================================================== tools
def tool_wiper(d, k=1.0):
    """Towel wiper, 120 x 180: pink towel pad on the left, yellow handle right."""
    s = 4 * k
    o = []
    o.append(rect(48, 62, 66, 46, 20, d.lin("#ffe066", "#f5a623"), INK, s))       # handle
    for x in (70, 84, 98):
        o.append(line(x, 68, x, 102, "#c77f12", 3 * k))
    o.append(rect(40, 20, 22, 140, 8, d.lin("#6ec6ff", "#2f86d6", 0, 0, 1, 0), INK, s))  # back plate
    o.append(rect(6, 8, 44, 164, 18, d.lin("#ff9ec7", "#f06292", 0, 0, 1, 0), INK, s))   # towel pad
    for y in range(22, 170, 16):
        o.append(path(f"M10,{y} q8,-5 16,0 t16,0 t14,0", "none", "#ffffff", 2.5 * k, 'opacity="0.7"'))
    o.append(gloss(20, 40, 6, 22, 0.5))
    return "".join(o)


def tool_duster(d, k=1.0):
    """Long cobweb duster, 150 x 340: fluffy head at the top left."""
    s = 4 * k
    o = []
    o.append(path("M66,78 L132,326", "none", INK, 19 * k))
    o.append(path("M66,78 L132,326", "none", d.lin("#ff9f43", "#e1701a", 0, 0, 1, 0), 12 * k))
    o.append(path("M116,266 L132,326", "none", INK, 23 * k))
    o.append(path("M116,266 L132,326", "none", "#3d7be0", 16 * k))
    o.append(rect(54, 70, 26, 22, 5, "#b0b8c4", INK, s, 'transform="rotate(-15 67 81)"'))
    # fluffy head: a ring of tufts round a soft core
    tufts = []
    import math
    for i in range(14):
        a = i * math.tau / 14
        tufts.append(circle(46 + math.cos(a) * 30, 44 + math.sin(a) * 30, 17, "#b28df5", INK, s))
    o.append("".join(tufts))
    o.append(circle(46, 44, 34, d.rad("#e6d8ff", "#a57cf2", 0.4, 0.35, 0.7), None, 0))
    for i in range(10):
        a = i * math.tau / 10 + 0.3
        o.append(path(f"M{f(46 + math.cos(a) * 10)},{f(44 + math.sin(a) * 10)} L{f(46 + math.cos(a) * 30)},{f(44 + math.sin(a) * 30)}",
                      "none", "#8f63e0", 2.5 * k))
    o.append(gloss(36, 32, 10, 6, 0.6, -30))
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


def tool_shower(d, k=1.0):
    """Hand shower, 140 x 320: head at the top, water falling to (70, 300)."""
    s = 4 * k
    o = []
    # water streams, drawn first so the head sits on them
    for i, x in enumerate((42, 56, 70, 84, 98)):
        x2 = 70 + (x - 70) * 1.5
        o.append(path(f"M{x},160 L{f(x2)},304", "none", "#7fd3ff", 7 * k, 'opacity="0.75"'))
        o.append(path(f"M{x},160 L{f(x2)},304", "none", "#ffffff", 2 * k, 'opacity="0.8"'))
    for (x, y) in ((40, 310), (70, 312), (100, 308), (56, 296), (86, 298)):
        o.append(path(f"M{x},{y - 9} Q{x + 6},{y} {x},{y + 4} Q{x - 6},{y} {x},{y - 9} Z", "#7fd3ff", "#2f86d6", 2 * k))
    o.append(path("M62,6 L78,6 L80,96 L60,96 Z", d.lin("#f1f4f8", "#a9b3bf", 0, 0, 1, 0), INK, s))  # handle
    o.append(rect(56, 40, 28, 12, 4, "#3aa0ff", INK, s * 0.7))
    o.append(path("M30,150 Q30,100 70,96 Q110,100 110,150 Z", d.lin("#ffffff", "#b8c2ce"), INK, s))
    o.append(ellipse(70, 152, 46, 12, "#d9e1ea", INK, s))
    for x in (46, 58, 70, 82, 94):
        o.append(circle(x, 152, 2.4, "#3b5a7a", None, 0))
    o.append(gloss(52, 118, 8, 14, 0.6, -20))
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
def _shower(d, r, w, h):
    return tool_shower(d)


@art("cleanerTool.png", 200, 300)
def _vacuum(d, r, w, h):
    return tool_vacuum(d)


# ===================================================================== icons
ICON_COLOURS = {
    "dust": ("#b8f5c8", "#35b865"), "web": ("#e5d9ff", "#8c63e6"), "welding": ("#ffe2b8", "#f08c1a"),
    "waterCan": ("#c8f7e0", "#2bb673"), "towel": ("#ffd6e7", "#ea5a92"), "water": ("#cdefff", "#2d9be0"),
    "spray": ("#d4f1ff", "#3aa7e6"), "veccum": ("#ffd3d3", "#e04848"), "bedsheet": ("#fff1c2", "#f0b21a"),
}


def badge(d, key, inner):
    c1, c2 = ICON_COLOURS[key]
    return (circle(50, 52, 46, "#000000", None, 0, 'opacity="0.2"')
            + circle(50, 49, 46, d.rad("#ffffff", c2, 0.4, 0.3, 0.75, stops=[(0, "#ffffff"), (0.35, c1), (1, c2)]),
                     INK, 4)
            + circle(50, 49, 39, "none", "#ffffff", 3, 'opacity="0.8"')
            + inner
            + gloss(36, 24, 18, 7, 0.45, -20))


def _icon(key, crop, fn, behind="", fit=74):
    """An icon shows the tool on a round badge; crop picks the part of the
    tool picture that fills it (x0, y0, x1, y1 in the tool's pixels)."""
    x0, y0, x1, y1 = crop
    scale = min(fit / (x1 - x0), fit / (y1 - y0))
    tx = 50 - (x0 + x1) / 2 * scale
    ty = 49 - (y0 + y1) / 2 * scale

    @art(f"icon_{key}.png", 100, 100)
    def _(d, r, ww, hh):
        clip = d.clip(circle(50, 49, 40, "#000", None, 0))
        inner = group(behind + group(fn(d, 0.65 / scale), f"translate({f(tx)},{f(ty)}) scale({f(scale)})"),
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
_icon("dust", (0, 0, 140, 170), bin_closed, fit=70)
_icon("web", (0, 0, 150, 190), tool_duster, behind=group(_WEB, "translate(-6,8)"), fit=80)
_icon("welding", (0, 0, 170, 170), tool_torch, fit=78)
_icon("waterCan", (20, 10, 210, 190), tool_can, fit=78)
_icon("towel", (0, 0, 120, 180), tool_wiper, fit=72)
_icon("water", (15, 0, 125, 320), tool_shower, fit=84)
_icon("spray", (30, 0, 175, 340), tool_spray, fit=84)
_icon("veccum", (0, 0, 200, 300), tool_vacuum, fit=78)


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


@art("commonHint_arrow.png", 100, 120)
def _arrow(d, r, w, h):
    pts = [(30, 6), (70, 6), (70, 58), (94, 58), (50, 114), (6, 58), (30, 58)]
    return (poly([(x + 3, y + 4) for x, y in pts], "#000000", None, 0, extra='opacity="0.25"')
            + poly(pts, d.lin("#ffe45c", "#ff8a1f"), INK, 5)
            + poly([(38, 14), (52, 14), (52, 62)], "#ffffff", None, 0, extra='opacity="0.5"'))


@art("RoundHint.png", 300, 300)
def _ring(d, r, w, h):
    return (circle(150, 150, 128, d.rad("#ffffff", "#fff3a0", stops=[(0.7, "#ffffff", 0), (1, "#fff59d", 0.55)]), None, 0)
            + circle(150, 150, 130, "none", INK, 30)
            + circle(150, 150, 130, "none", d.lin("#fff38a", "#ffb21f"), 22)
            + circle(150, 150, 130, "none", "#ffffff", 6, 'stroke-dasharray="26 30" opacity="0.8"'))


def glove_point(d, k=1.0, color="#ffffff"):
    s = 4 * k
    return (path("M44,60 L44,18 Q44,6 56,6 Q68,6 68,18 L68,56 "
                 "Q80,50 88,58 Q100,54 106,64 Q118,64 118,80 L116,106 Q112,132 86,136 L62,136 "
                 "Q40,134 30,112 L16,84 Q12,72 24,68 Q34,66 44,80 Z", color, INK, s)
            + path("M68,58 L70,84 M88,60 L88,84 M106,66 L104,86", "none", "#c9ced6", 3 * k)
            + gloss(54, 24, 5, 10, 0.6))


@art("HandHint.png", 120, 140)
def _hand_hint(d, r, w, h):
    return glove_point(d)
