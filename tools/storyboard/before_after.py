#!/usr/bin/env python3
"""Draws a before/after contact sheet of the pictures in resources/ that
changed since a git revision: each changed picture as it was there (left)
and as it is in the working tree (right), on a chequered ground so that
transparent parts show, shrunk to fit its tile, with its name under it.

usage: tools/storyboard/before_after.py REV [OUT.png]   (default out/before-after.png)

Needs python3, git and rsvg-convert (librsvg2-bin, which the asset tools
install). Pictures in resources/2x/ are left out: they are the same drawings.
"""
import base64
import os
import struct
import subprocess
import sys
from xml.sax.saxutils import escape

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TILE_W, TILE_H = 168, 126   # one picture's box
LABEL_H, GAP = 34, 14
COLUMNS = 4                 # pairs per row


def git(*args):
    return subprocess.run(["git", "-C", ROOT, *args], check=True, capture_output=True).stdout


def png_size(data):
    return struct.unpack(">II", data[16:24]) if data[:4] == b"\x89PNG" else (0, 0)


def changed(rev):
    names = git("diff", "--name-only", "--no-renames", rev, "--", "resources/").decode().split()
    names += git("ls-files", "--others", "--exclude-standard", "resources/").decode().split()
    return sorted({n for n in names if n.endswith(".png") and n.count("/") == 1})


def picture(data, x, y):
    """The PNG fitted into a tile at (x, y), centred; a cross when there is none."""
    if not data:
        return (f'<rect x="{x}" y="{y}" width="{TILE_W}" height="{TILE_H}" fill="#3a3f4a"/>'
                f'<text x="{x + TILE_W / 2}" y="{y + TILE_H / 2 + 6}" text-anchor="middle" '
                f'font-size="16" fill="#aab">new</text>')
    w, h = png_size(data)
    k = min(TILE_W / w, TILE_H / h, 2.0)
    dw, dh = w * k, h * k
    px, py = x + (TILE_W - dw) / 2, y + (TILE_H - dh) / 2
    href = "data:image/png;base64," + base64.b64encode(data).decode()
    return (f'<rect x="{x}" y="{y}" width="{TILE_W}" height="{TILE_H}" fill="url(#chequer)"/>'
            f'<image x="{px:.1f}" y="{py:.1f}" width="{dw:.1f}" height="{dh:.1f}" xlink:href="{href}"/>')


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    rev = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "out", "before-after.png")
    names = changed(rev)
    if not names:
        sys.exit(f"no picture in resources/ changed since {rev}")
    pair_w = 2 * TILE_W + GAP // 2
    width = COLUMNS * pair_w + (COLUMNS + 1) * GAP
    rows = (len(names) + COLUMNS - 1) // COLUMNS
    head = 56
    height = head + rows * (TILE_H + LABEL_H + GAP) + GAP
    body = [f'<rect width="{width}" height="{height}" fill="#22262e"/>',
            f'<text x="{GAP}" y="36" font-size="22" font-family="sans-serif" fill="#eceef2">'
            f'{len(names)} pictures changed since {escape(rev)}: before (left), now (right)</text>']
    for i, name in enumerate(names):
        col, row = i % COLUMNS, i // COLUMNS
        x = GAP + col * (pair_w + GAP)
        y = head + row * (TILE_H + LABEL_H + GAP)
        try:
            before = git("show", f"{rev}:{name}")
        except subprocess.CalledProcessError:
            before = b""
        path = os.path.join(ROOT, name)
        after = open(path, "rb").read() if os.path.exists(path) else b""
        body.append(picture(before, x, y))
        body.append(picture(after, x + TILE_W + GAP // 2, y))
        body.append(f'<text x="{x + pair_w / 2}" y="{y + TILE_H + 22}" text-anchor="middle" font-size="14" '
                    f'font-family="sans-serif" fill="#eceef2">{escape(os.path.basename(name))}</text>')
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{width}" height="{height}"><defs><pattern id="chequer" width="16" height="16" '
           f'patternUnits="userSpaceOnUse"><rect width="16" height="16" fill="#c8ccd4"/>'
           f'<rect width="8" height="8" fill="#e4e7ec"/><rect x="8" y="8" width="8" height="8" fill="#e4e7ec"/>'
           f'</pattern></defs>{"".join(body)}</svg>')
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", out], input=svg.encode(), check=True)
    print(f"before/after: {len(names)} pictures -> {out}")


if __name__ == "__main__":
    main()
