"""Shared pieces: a plain fallback for any picture not drawn yet, and the
room kit (tool panel, icons, dustbin, hints) once drawn."""
from svgkit import art, rect, circle, INK
from sizes import SIZES


def _fallback(name, w, h):
    def fn(d, r, w=w, h=h):
        hue = sum(map(ord, name)) % 360
        fill = f"hsl({hue},70%,65%)"
        return (rect(3, 3, w - 6, h - 6, min(w, h) * 0.2, fill, INK, 4)
                + circle(w / 2, h / 2, min(w, h) * 0.2, "#ffffff", INK, 3))
    art(name, w, h)(fn)


for _n, (_w, _h) in SIZES.items():
    _fallback(_n, _w, _h)
