#!/usr/bin/env python3
"""Draws the application icon from the game's own art: the title's spray
bottle and sponge on a tile of the title's sky.

usage: gen_icon.py ICON_DIR BUILD_DIR

Writes ICON_DIR/hicolor/scalable/apps/<id>.svg and a PNG for every size in
SIZES under ICON_DIR/hicolor/<N>x<N>/apps/. The small sizes drop the bottle
and the bubbles, which would be a smudge at 16 to 32 pixels, for a big
sponge and a sparkle.
"""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import svgkit  # noqa: E402
from svgkit import Art, Defs, rect, circle, group, gloss, star, INK  # noqa: E402
from art_common import tool_spray  # noqa: E402
import art_title  # noqa: E402,F401  (registers the sponge)

APP_ID = "com.brimwellstudio.roomclean"
SIZES = (16, 22, 24, 32, 48, 64, 128, 192, 256, 512)
SMALL_UP_TO_PX = 32
CANVAS = 512


def icon(small):
    d = Defs("i")
    sponge_w, sponge_h, sponge = svgkit.REG["title_obj_4.png"]
    o = [rect(20, 20, 472, 472, 104, d.lin("#bfe8ff", "#fff4d6"), INK, 14 if small else 10)]
    if small:
        o.append(group(sponge(d, svgkit.rng("icon"), sponge_w, sponge_h),
                       "translate(44,150) rotate(-12 48 36) scale(4.3)"))
        o.append(star(404, 118, 70, None, "#ffd23f", INK, 12))
    else:
        for (x, y, rr) in ((372, 104, 34), (424, 170, 24), (330, 58, 18)):
            o.append(circle(x, y, rr, d.rad("#ffffff", "#cfefff", 0.35, 0.35, 0.7), "#6aa9d6", 6))
            o.append(gloss(x - rr * 0.35, y - rr * 0.35, rr * 0.25, rr * 0.18, 0.9))
        o.append(group(tool_spray(d, 1.6), "translate(58,44) rotate(-8 100 170) scale(1.18)"))
        o.append(group(sponge(d, svgkit.rng("icon"), sponge_w, sponge_h),
                       "translate(212,300) rotate(-10 48 36) scale(2.75)"))
    return Art(APP_ID, CANVAS, CANVAS, "".join(o), d.text())


def png_size(path):
    with open(path, "rb") as fh:
        return struct.unpack(">II", fh.read(24)[16:24])


def main():
    icon_dir, build_dir = sys.argv[1], sys.argv[2]
    theme = os.path.join(icon_dir, "hicolor")
    scalable = os.path.join(theme, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    os.makedirs(build_dir, exist_ok=True)
    with open(os.path.join(scalable, APP_ID + ".svg"), "w") as fh:
        fh.write(icon(small=False).svg())
    small_src = os.path.join(build_dir, APP_ID + "-small.svg")
    with open(small_src, "w") as fh:
        fh.write(icon(small=True).svg())
    for n in SIZES:
        src = small_src if n <= SMALL_UP_TO_PX else os.path.join(scalable, APP_ID + ".svg")
        out = os.path.join(theme, f"{n}x{n}", "apps")
        os.makedirs(out, exist_ok=True)
        dst = os.path.join(out, APP_ID + ".png")
        subprocess.run(["rsvg-convert", "-w", str(n), "-h", str(n), "-o", dst, src], check=True)
        if png_size(dst) != (n, n):
            raise SystemExit(f"{dst}: rendered {png_size(dst)}, wanted {(n, n)}")
    print(f"icon: {APP_ID}, scalable and {len(SIZES)} sizes")


if __name__ == "__main__":
    main()
