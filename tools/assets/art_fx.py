"""Particle textures: white pictures that the emitters tint (the confetti
has colours of its own)."""
import math

from svgkit import INK, art, circle, ellipse, group, path, poly, rounded_star, star_pts, smooth_closed, f


@art("particle_soft.png", 32, 32)
def _soft(d, r, w, h):
    return circle(16, 16, 16, d.rad("#fff", "#fff", stops=[(0, "#ffffff", 1), (0.45, "#ffffff", 0.6), (1, "#ffffff", 0)]), None, 0)


@art("particle_star.png", 48, 48)
def _star(d, r, w, h):
    return (circle(24, 24, 24, d.rad("#fff", "#fff", stops=[(0, "#ffffff", 0.5), (1, "#ffffff", 0)]), None, 0)
            + path(rounded_star(24, 25, 20, 9), "#ffffff", "#e6e6e6", 2))


@art("particle_bubble.png", 48, 48)
def _bubble(d, r, w, h):
    return (circle(24, 24, 21, d.rad("#fff", "#fff", stops=[(0, "#ffffff", 0.05), (0.8, "#ffffff", 0.25), (1, "#ffffff", 0.9)]),
                   "#ffffff", 2.5, 'stroke-opacity="0.9"')
            + ellipse(16, 15, 6, 4, "#ffffff", None, 0, 'transform="rotate(-35 16 15)"')
            + circle(31, 33, 2.5, "#ffffff", None, 0, 'opacity="0.8"'))


@art("particle_smoke.png", 64, 64)
def _smoke(d, r, w, h):
    g = d.rad("#fff", "#fff", stops=[(0, "#ffffff", 0.9), (0.6, "#ffffff", 0.45), (1, "#ffffff", 0)])
    return (circle(32, 34, 26, g, None, 0) + circle(22, 26, 18, g, None, 0) + circle(42, 26, 18, g, None, 0))


@art("particle_drop.png", 24, 32)
def _drop(d, r, w, h):
    return (path("M12,2 Q22,16 21,21 Q20,30 12,30 Q4,30 3,21 Q2,16 12,2 Z", "#ffffff", None, 0)
            + ellipse(9, 20, 2.5, 4, "#e8f6ff", None, 0))


@art("particle_sparkle.png", 48, 48)
def _sparkle(d, r, w, h):
    return (circle(24, 24, 14, d.rad("#fff", "#fff", stops=[(0, "#ffffff", 0.8), (1, "#ffffff", 0)]), None, 0)
            + path(smooth_closed(star_pts(24, 24, 23, 4, 4)), "#ffffff", None, 0))


# The room's celebration: big pictures, few particles. Both have a dark
# outline, so that whatever colour they are they stand out on every room.
@art("particle_party_star.png", 128, 128)
def _party_star(d, r, w, h):
    # white, so that the emitter's colours show as they are; a shaded side
    # and a glint give it some body
    pts = star_pts(64, 67, 58, 28)
    return (path(smooth_closed(pts), "#ffffff", INK, 7)
            + path(smooth_closed([(64, 67)] + pts[3:8]), "#d4d4d4", None, 0, 'opacity="0.9"')
            + path(smooth_closed(pts), "none", INK, 7)
            + ellipse(50, 44, 9, 5, "#ffffff", None, 0, 'transform="rotate(-30 50 44)"'))


CONFETTI = ("#ff4d6d", "#3aa7ff", "#2fcf6a", "#ffd23f", "#b46bff", "#ff8a1f")


@art("particle_confetti.png", 128, 128)
def _confetti(d, r, w, h):
    """A handful of confetti in their own colours round a golden star:
    curled ribbons and dots, large enough to read when small."""
    o = []
    for i in range(6):
        a = i * 2 * math.pi / 6 + r.uniform(-0.25, 0.25)
        x, y = 64 + math.cos(a) * r.uniform(38, 44), 64 + math.sin(a) * r.uniform(38, 44)
        turn = math.degrees(a) + 90 + r.uniform(-30, 30)
        o.append(group(path("M-17,-5 Q-8,-15 0,-5 Q8,5 17,-5 L17,6 Q8,16 0,6 Q-8,-4 -17,6 Z",
                            CONFETTI[i], INK, 3),
                       f"translate({f(x)},{f(y)}) rotate({f(turn)})"))
    for i in range(6):
        a = (i + 0.5) * 2 * math.pi / 6
        o.append(circle(64 + math.cos(a) * 36, 64 + math.sin(a) * 36, 6.5, CONFETTI[(i + 3) % 6], INK, 2.6))
    o.append(path(smooth_closed(star_pts(64, 66, 25, 12)), "#ffd23f", INK, 3.5))
    o.append(ellipse(57, 56, 5, 3, "#ffffff", None, 0, 'transform="rotate(-30 57 56)"'))
    return "".join(o)
