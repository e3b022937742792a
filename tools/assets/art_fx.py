"""Particle textures: small white pictures that the emitters tint."""
from svgkit import art, circle, ellipse, path, poly, rounded_star, star_pts, smooth_closed, f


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
