"""The stand-in host's cards, which every face draws in place of a phone's
advert, reward video and grown-up check: the cards' pictures, drawn in the
game's style. Each face writes the words and numbers that change over them
(the layout is in engine/run/adverts.h and grown_up_check.h); the pictures
leave room for them:
  standin_advert.png   600 x 400  banner (title), product on the left, two
                                  lines at the right, countdown bottom left,
                                  the close pill bottom right
  standin_video.png    600 x 400  header (title), screen (clock, one line),
                                  the progress track under it
  standin_grownup.png  800 x 600  header with the padlock (title), the rest
                                  left plain for the sum, slots and keys
  standin_key.png, standin_slot.png, standin_close.png  drawn at each box
"""
import math

from svgkit import art, rect, circle, ellipse, path, poly, line, group, gloss, shadow, star, word, INK, f


def card(d, w, h, c1, c2, band_h, b1, b2):
    """A rounded card with a coloured header band."""
    clip = d.clip(rect(6, 6, w - 12, h - 12, 30, "#000", None, 0))
    return (rect(10, 14, w - 14, h - 16, 30, "#000000", None, 0, 'opacity="0.25"')
            + rect(6, 6, w - 12, h - 12, 30, d.lin(c1, c2), None, 0)
            + group(rect(0, 0, w, band_h, 0, d.lin(b1, b2), None, 0)
                    + line(0, band_h, w, band_h, INK, 5)
                    + rect(0, 0, w, band_h * 0.45, 0, "#ffffff", None, 0, 'opacity="0.18"'),
                    extra=f'clip-path="{clip}"')
            + rect(6, 6, w - 12, h - 12, 30, "none", INK, 6))


# ------------------------------------------------------------ the advert
def ad_tag(d, x, y):
    """The "AD" label every advert wears, in the corner of its banner."""
    txt, wd = word("AD", 0, 0, 2.6, ["#ff7a1a", "#ff7a1a"], rot_seed="ad", tilt=0)
    return (rect(x, y, 74, 52, 12, "#ffffff", INK, 4)
            + group(txt, f"translate({f(x + (74 - wd) / 2 + 1)},{f(y + 7)})"))


def gift_with_rocket(d, cx, base):
    """The stand-in product: a toy rocket bursting out of a present."""
    o = [shadow(cx, base + 4, 96, 10)]
    o.append(group(
        path("M0,-96 Q26,-70 22,-22 L-22,-22 Q-26,-70 0,-96 Z", d.lin("#ffffff", "#cfd8dc", 0, 0, 1, 0), INK, 5)
        + path("M-22,-44 L-40,-10 L-20,-18 Z M22,-44 L40,-10 L20,-18 Z", "#ff5d5d", INK, 4)
        + circle(0, -56, 11, "#3aa7ff", INK, 4)
        + path("M-12,-22 Q0,4 12,-22 Z", "#ffb020", INK, 3),
        f"translate({f(cx + 8)},{f(base - 104)}) rotate(12)"))
    o.append(rect(cx - 86, base - 86, 172, 86, 10, d.lin("#a56bff", "#7a3fe0"), INK, 5))
    o.append(rect(cx - 96, base - 110, 192, 30, 8, d.lin("#c08cff", "#8c52ea"), INK, 5))
    o.append(rect(cx - 14, base - 110, 28, 110, 0, "#ffd23f", INK, 4))
    o.append(path(f"M{cx},{base - 110} Q{cx - 44},{base - 150} {cx - 40},{base - 118} Q{cx - 30},{base - 104} {cx},{base - 110} Z"
                  f" M{cx},{base - 110} Q{cx + 44},{base - 150} {cx + 40},{base - 118} Q{cx + 30},{base - 104} {cx},{base - 110} Z",
                  "#ffd23f", INK, 4))
    for (x, y, s) in ((cx - 110, base - 160, 14), (cx + 96, base - 190, 11), (cx + 118, base - 120, 9),
                      (cx - 90, base - 210, 9)):
        o.append(star(x, y, s, s * 0.45, "#fff3a0", INK, 3))
    return "".join(o)


@art("standin_advert.png", 600, 400)
def _advert(d, r, w, h):
    return (card(d, w, h, "#fff8dc", "#ffe6a0", 86, "#ffb347", "#f07a1e")
            + ad_tag(d, 24, 17)
            # starburst behind the product, as shop adverts have
            + poly([(150 + math.cos(i * math.pi / 12) * (118 if i % 2 else 84),
                     222 + math.sin(i * math.pi / 12) * (118 if i % 2 else 84)) for i in range(24)],
                   "#ffffff", "#ffd27a", 3, extra='opacity="0.9"')
            + gift_with_rocket(d, 150, 300)
            # the close pill (the whole card closes on a click)
            + rect(306, 318, 274, 58, 29, "#000000", None, 0, 'opacity="0.2"')
            + rect(300, 310, 278, 60, 30, d.lin("#7ef07a", "#1fa83a"), INK, 5)
            + rect(318, 316, 242, 18, 9, "#ffffff", None, 0, 'opacity="0.3"')
            # a little clock by the countdown
            + circle(40, 352, 15, "#ffffff", INK, 4) + line(40, 352, 40, 343, INK, 3) + line(40, 352, 47, 356, INK, 3))


# ------------------------------------------------------------ the reward video
@art("standin_video.png", 600, 400)
def _video(d, r, w, h):
    o = [card(d, w, h, "#3a3f66", "#262a48", 70, "#7a5cff", "#4a36c8")]
    # the screen: a night sky with a present, and the big play sign
    clip = d.clip(rect(30, 82, 540, 232, 18, "#000", None, 0))
    inner = [rect(30, 82, 540, 232, 0, d.lin("#5a7dff", "#a46bff"), None, 0)]
    for i in range(22):
        inner.append(star(r.uniform(40, 560), r.uniform(90, 300), r.uniform(4, 8), None, "#ffffff", None, 0,
                          5, r.uniform(0, 60)))
    inner.append(ellipse(300, 330, 340, 60, "#8a5cf0", None, 0, 'opacity="0.7"'))
    inner.append(poly([(262, 140), (262, 256), (362, 198)], "#ffffff", None, 0, extra='opacity="0.22"'))
    o.append(group("".join(inner), extra=f'clip-path="{clip}"'))
    o.append(rect(30, 82, 540, 232, 18, "none", INK, 5))
    # film holes down both sides of the card
    for y in range(96, 300, 30):
        o.append(rect(12, y, 10, 16, 3, "#1a1d33", None, 0))
        o.append(rect(578, y, 10, 16, 3, "#1a1d33", None, 0))
    # the progress track's well (the face fills the bar in it)
    o.append(rect(44, 324, 512, 36, 18, "#1a1d33", INK, 4))
    o.append(gift_small(d, 520, 268))
    return "".join(o)


def gift_small(d, cx, base):
    return (rect(cx - 26, base - 30, 52, 30, 5, d.lin("#ff8fb3", "#e8578c"), INK, 3.5)
            + rect(cx - 30, base - 40, 60, 12, 4, "#ffb3cf", INK, 3.5)
            + rect(cx - 5, base - 40, 10, 40, 0, "#ffd23f", INK, 2.5)
            + star(cx, base - 52, 9, 4, "#fff3a0", INK, 2.5))


# ------------------------------------------------------------ the grown-up check
def padlock(d, cx, cy):
    shackle = (f"M{cx - 18},{cy - 4} L{cx - 18},{cy - 20} Q{cx - 18},{cy - 38} {cx},{cy - 38} "
               f"Q{cx + 18},{cy - 38} {cx + 18},{cy - 20} L{cx + 18},{cy - 4}")
    return (path(shackle, "none", INK, 13) + path(shackle, "none", "#c5ccd6", 6)
            + rect(cx - 32, cy - 8, 64, 50, 10, d.lin("#ffd23f", "#f5a623"), INK, 4)
            + circle(cx, cy + 10, 7, INK, None, 0) + rect(cx - 3, cy + 12, 6, 14, 2, INK, None, 0)
            + gloss(cx - 18, cy + 4, 4, 10, 0.5))


@art("standin_grownup.png", 800, 600)
def _grownup(d, r, w, h):
    return (card(d, w, h, "#f2f7ff", "#dce9ff", 96, "#8fd0ff", "#4aa0e8")
            + padlock(d, 78, 56)
            # a soft panel behind the keys, so the pad reads as one thing
            + rect(440, 100, 350, 416, 24, "#c9dcf5", None, 0, 'opacity="0.7"'))


@art("standin_key.png", 100, 86)
def _key(d, r, w, h):
    return (rect(2, 2, 96, 82, 5, "#2a5db0", INK, 4)
            + rect(4, 4, 92, 66, 5, d.lin("#7fb6ff", "#3a7ee0"), None, 0)
            + rect(12, 8, 76, 16, 8, "#ffffff", None, 0, 'opacity="0.3"')
            + rect(2, 2, 96, 82, 5, "none", INK, 4))


@art("standin_slot.png", 100, 120)
def _slot(d, r, w, h):
    return (rect(3, 3, 94, 114, 12, "#ffffff", INK, 5)
            + path("M10,12 L90,12", "none", "#c9d3e0", 6, 'opacity="0.8"'))


@art("standin_close.png", 60, 60)
def _close(d, r, w, h):
    return (circle(30, 32, 26, "#000000", None, 0, 'opacity="0.2"')
            + circle(30, 29, 26, d.lin("#ff8a8a", "#d62f2f"), INK, 4)
            + path("M20,19 L40,39 M40,19 L20,39", "none", INK, 10)
            + path("M20,19 L40,39 M40,19 L20,39", "none", "#ffffff", 5))
