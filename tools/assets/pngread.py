"""Reads the pixels of the 8-bit RGBA PNGs that rsvg-convert writes, in plain
Python, so that the asset tools can measure what a drawing covers (its
opaque box) without an imaging library."""
import struct
import zlib


def read_rgba(path):
    """(width, height, rows): rows of bytes, 4 per pixel, top row first."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w, h = 8, [], 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour != 6 or interlace:
                raise ValueError(f"{path}: not 8-bit RGBA without interlace")
        elif kind == b"IDAT":
            idat.append(chunk)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(4, stride):
                line[i] = (line[i] + line[i - 4]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - 4] if i >= 4 else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def opaque_box(path):
    """(x0, y0, x1, y1) in pixels around every pixel that is not fully
    transparent (x1, y1 exclusive); None for a picture with none."""
    w, h, rows = read_rgba(path)
    xs, ys = [], []
    for y, row in enumerate(rows):
        alpha = row[3::4]
        if any(alpha):
            ys.append(y)
            xs.append(next(i for i, a in enumerate(alpha) if a))
            xs.append(w - next(i for i, a in enumerate(reversed(alpha)) if a))
    if not ys:
        return None
    return min(xs), ys[0], max(xs), ys[-1] + 1
