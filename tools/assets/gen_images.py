#!/usr/bin/env python3
"""Renders every PNG of the game from the SVG art in tools/assets/art_*.py.

usage: gen_images.py OUT_DIR BUILD_DIR [NAME ...]

Each picture is written as SVG text into BUILD_DIR/svg/ and rendered with
rsvg-convert into OUT_DIR at its exact pixel size, and again at twice that
size into OUT_DIR/2x/ under the same name, for screens with two or more
pixels per point (the engine picks one or the other; a picture's size in
points is always the 1x one). With NAMEs only those pictures are rebuilt
(handy while drawing).
"""
import os
import struct
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import svgkit  # noqa: E402
from sizes import SIZES  # noqa: E402
import art_common, art_title, art_menus, art_play, art_wash, art_class, art_bed, art_fx, art_standin  # noqa: E402,F401,E501

# The denser set: the same pictures at twice the pixels, same names.
DENSE_DIR, DENSITY = "2x", 2


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    out_dir, build_dir = sys.argv[1], sys.argv[2]
    only = set(sys.argv[3:])
    svg_dir = os.path.join(build_dir, "svg")
    os.makedirs(svg_dir, exist_ok=True)
    os.makedirs(os.path.join(out_dir, DENSE_DIR), exist_ok=True)

    wanted = [n for n in read_manifest() if n.endswith(".png")]
    missing = [n for n in wanted if n not in svgkit.REG]
    if missing:
        sys.exit("no art for: " + ", ".join(missing))
    # sizes.py is the one list of sizes a reader looks up: the art must agree.
    wrong = [f"{n} {svgkit.REG[n][:2]} (sizes.py: {SIZES.get(n)})" for n in wanted
             if SIZES.get(n) != svgkit.REG[n][:2]]
    if wrong:
        sys.exit("sizes differ from sizes.py: " + ", ".join(wrong))
    names = [n for n in wanted if not only or n in only]

    def render(name):
        a = svgkit.build(name)
        src = os.path.join(svg_dir, name[:-4] + ".svg")
        with open(src, "w") as fh:
            fh.write(a.svg())
        for folder, k in (("", 1), (DENSE_DIR, DENSITY)):
            dst = os.path.join(out_dir, folder, name)
            w, h = a.w * k, a.h * k
            subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", dst, src], check=True)
            if png_size(dst) != (w, h):
                raise SystemExit(f"{name}: rendered {png_size(dst)} in {folder or '.'}, wanted {(w, h)}")
        return name

    with ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS") or os.cpu_count() or 2)) as pool:
        for name in pool.map(render, names):
            pass
    print(f"images: {len(names)} rendered")


def read_manifest():
    with open(os.path.join(HERE, "manifest.txt")) as fh:
        return [ln.strip() for ln in fh if ln.strip()]


if __name__ == "__main__":
    main()
