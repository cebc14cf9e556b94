#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Renders the artwork SVGs of this folder into PNG and ICO files, with the standard library only.

ImageMagick's built-in SVG renderer misdraws skewed strokes and nested transforms, and a full SVG
library is more than two drawings need, so this reads the small subset the artwork uses:
<path> elements with absolute M L H V Q C Z commands, an optional transform="matrix(a b c d e f)",
fill, stroke, stroke-width and stroke-dasharray (round joins, butt caps). Everything is turned into
polygons and filled with the nonzero rule, four sub-rows per pixel and exact coverage along each row.

    svgraster.py png INPUT.svg OUTPUT.png WIDTH HEIGHT
    svgraster.py ico INPUT.svg OUTPUT.ico SIZE [SIZE ...]
"""

import math
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

SUBROWS = 4


def parse_colour(text):
    if text is None or text == "none":
        return None
    m = re.fullmatch(r"#([0-9a-fA-F]{6})", text.strip())
    if not m:
        raise ValueError("unsupported colour %r" % text)
    v = int(m.group(1), 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


def parse_matrix(text):
    if not text:
        return (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
    m = re.fullmatch(r"\s*matrix\(([^)]*)\)\s*", text)
    if not m:
        raise ValueError("only matrix() transforms are supported: %r" % text)
    values = [float(v) for v in re.split(r"[\s,]+", m.group(1).strip())]
    if len(values) != 6:
        raise ValueError("matrix() needs six numbers: %r" % text)
    return tuple(values)


def apply(mat, p):
    a, b, c, d, e, f = mat
    return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)


def flatten_path(d):
    """Subpaths of the path data as (points, closed) in the path's own coordinates."""
    tokens = re.findall(r"[MLHVQCZmlhvqcz]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", d)
    subpaths = []
    points = []
    closed = False
    pos = (0.0, 0.0)
    i = 0
    command = None

    def number():
        nonlocal i
        value = float(tokens[i])
        i += 1
        return value

    def finish():
        nonlocal points, closed
        if len(points) > 1:
            subpaths.append((points, closed))
        points = []
        closed = False

    while i < len(tokens):
        if tokens[i].isalpha():
            command = tokens[i]
            i += 1
            if command.islower():
                raise ValueError("relative path commands are not supported")
            if command == "Z":
                closed = True
                if points:
                    pos = points[0]
                finish()
                continue
        if command == "M":
            finish()
            pos = (number(), number())
            points = [pos]
            command = "L"
        elif command == "L":
            pos = (number(), number())
            points.append(pos)
        elif command == "H":
            pos = (number(), pos[1])
            points.append(pos)
        elif command == "V":
            pos = (pos[0], number())
            points.append(pos)
        elif command == "Q":
            c1 = (number(), number())
            end = (number(), number())
            steps = max(8, int(math.dist(pos, c1) + math.dist(c1, end)))
            for s in range(1, steps + 1):
                t = s / steps
                u = 1 - t
                points.append((u * u * pos[0] + 2 * u * t * c1[0] + t * t * end[0],
                               u * u * pos[1] + 2 * u * t * c1[1] + t * t * end[1]))
            pos = end
        elif command == "C":
            c1 = (number(), number())
            c2 = (number(), number())
            end = (number(), number())
            steps = max(8, int(math.dist(pos, c1) + math.dist(c1, c2) + math.dist(c2, end)))
            for s in range(1, steps + 1):
                t = s / steps
                u = 1 - t
                points.append((u ** 3 * pos[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * end[0],
                               u ** 3 * pos[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * end[1]))
            pos = end
        else:
            raise ValueError("unsupported path command %r" % command)
    finish()
    return subpaths


def dashes(points, closed, pattern):
    """The dash pieces of a polyline as open polylines."""
    if closed:
        points = points + [points[0]]
    pieces = []
    index = 0
    left = pattern[0]
    on = True
    current = [points[0]] if on else []
    for a, b in zip(points, points[1:]):
        length = math.dist(a, b)
        start = 0.0
        while length - start > left:
            start += left
            t = start / length
            p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            if on:
                current.append(p)
                pieces.append(current)
                current = []
            else:
                current = [p]
            on = not on
            index = (index + 1) % len(pattern)
            left = pattern[index]
        left -= length - start
        if on:
            current.append(b)
    if on and len(current) > 1:
        pieces.append(current)
    return [(piece, False) for piece in pieces]


def ccw(polygon):
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(polygon, polygon[1:] + polygon[:1]))
    return polygon if area >= 0 else polygon[::-1]


def pie(centre, radius, a0, a1):
    """The slice of a round join between two normal angles, the short way round."""
    sweep = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
    steps = max(1, int(abs(sweep) / (math.pi / 16)) + 1)
    poly = [centre]
    for s in range(steps + 1):
        a = a0 + sweep * s / steps
        poly.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)))
    return ccw(poly)


def stroke_polygons(points, closed, width):
    """Quads along each segment and round-join slices at each corner; their union is the stroke."""
    r = width / 2
    pts = [p for k, p in enumerate(points) if k == 0 or math.dist(p, points[k - 1]) > 1e-9]
    if closed and len(pts) > 2 and math.dist(pts[0], pts[-1]) < 1e-9:
        pts.pop()
    segments = list(zip(pts, pts[1:] + (pts[:1] if closed else [])))
    polys = []
    normals = []
    for a, b in segments:
        length = math.dist(a, b)
        nx, ny = -(b[1] - a[1]) / length * r, (b[0] - a[0]) / length * r
        normals.append(math.atan2(ny, nx))
        polys.append(ccw([(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny),
                          (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]))
    joins = range(len(segments)) if closed else range(1, len(segments))
    for k in joins:
        centre = segments[k][0]
        before, after = normals[k - 1], normals[k]
        polys.append(pie(centre, r, before, after))
        polys.append(pie(centre, r, before + math.pi, after + math.pi))
    return polys


def coverage(polygons, width, height):
    """Per-pixel coverage 0..1 of the union of polygons (device coordinates) under the nonzero rule."""
    edges = []
    for poly in polygons:
        for a, b in zip(poly, poly[1:] + poly[:1]):
            if a[1] == b[1]:
                continue
            direction = 1 if b[1] > a[1] else -1
            top, bottom = (a, b) if a[1] < b[1] else (b, a)
            edges.append((top[1], bottom[1], top[0], (bottom[0] - top[0]) / (bottom[1] - top[1]), direction))
    edges.sort()
    cover = [[0.0] * width for _ in range(height)]
    weight = 1.0 / SUBROWS
    start = 0
    active = []
    for sy in range(height * SUBROWS):
        y = (sy + 0.5) / SUBROWS
        while start < len(edges) and edges[start][0] <= y:
            active.append(edges[start])
            start += 1
        active = [e for e in active if e[1] > y]
        crossings = sorted((e[2] + (y - e[0]) * e[3], e[4]) for e in active if e[0] <= y)
        row = cover[sy // SUBROWS]
        winding = 0
        for (x, direction), (next_x, _) in zip(crossings, crossings[1:] + [(None, 0)]):
            winding += direction
            if winding == 0 or next_x is None:
                continue
            x0, x1 = max(0.0, x), min(float(width), next_x)
            if x1 <= x0:
                continue
            p0, p1 = int(x0), int(x1)
            if p0 == p1:
                row[p0] += (x1 - x0) * weight
                continue
            row[p0] += (p0 + 1 - x0) * weight
            for p in range(p0 + 1, min(p1, width)):
                row[p] += weight
            if p1 < width:
                row[p1] += (x1 - p1) * weight
    return cover


def render(svg_path, width, height):
    """The SVG scaled to width x height as rows of (r, g, b, a) bytes, straight alpha."""
    root = ET.parse(svg_path).getroot()
    view = [float(v) for v in root.get("viewBox").split()]
    sx, sy = width / view[2], height / view[3]
    page = (sx, 0.0, 0.0, sy, -view[0] * sx, -view[1] * sy)
    # Straight-alpha RGBA canvas as floats.
    canvas = [[[0.0, 0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]
    for element in root.iter():
        if element.tag.split("}")[-1] != "path":
            continue
        a, b, c, d, e, f = parse_matrix(element.get("transform"))
        pa, pb, pc, pd, pe, pf = page
        mat = (pa * a + pc * b, pb * a + pd * b, pa * c + pc * d, pb * c + pd * d,
               pa * e + pc * f + pe, pb * e + pd * f + pf)
        subpaths = flatten_path(element.get("d"))
        layers = []
        fill = parse_colour(element.get("fill", "#000000"))
        if fill:
            layers.append((fill, [pts for pts, _ in subpaths]))
        stroke = parse_colour(element.get("stroke"))
        if stroke:
            stroke_width = float(element.get("stroke-width", "1"))
            dash = element.get("stroke-dasharray")
            pieces = subpaths
            if dash:
                pattern = [float(v) for v in re.split(r"[\s,]+", dash.strip())]
                pieces = [piece for pts, closed in subpaths for piece in dashes(pts, closed, pattern)]
            polys = [poly for pts, closed in pieces for poly in stroke_polygons(pts, closed, stroke_width)]
            layers.append((stroke, polys))
        for colour, polys in layers:
            device = [[apply(mat, p) for p in poly] for poly in polys]
            cover = coverage(device, width, height)
            for y in range(height):
                for x in range(width):
                    alpha = min(1.0, cover[y][x])
                    if alpha <= 0.0:
                        continue
                    px = canvas[y][x]
                    out = alpha + px[3] * (1 - alpha)
                    for k in range(3):
                        px[k] = (colour[k] / 255.0 * alpha + px[k] * px[3] * (1 - alpha)) / out
                    px[3] = out
    return [bytes(min(255, int(v * 255 + 0.5)) for px in row for v in px) for row in canvas]


def png_bytes(rows, width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def bmp_icon_bytes(rows, size):
    """A 32-bit icon image: BITMAPINFOHEADER (double height for the mask), BGRA bottom-up, AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(v for x in range(size) for v in (row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]))
                      for row in reversed(rows))
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[4 * x + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def ico_bytes(svg_path, sizes):
    # Every image is a bitmap, the largest too, although Windows stores that one as PNG: Qt's ICO
    # reader hands a PNG image to QImage without its format, which then loads every image format
    # plugin to ask each whether it reads it, before the window's first paint.
    images = [bmp_icon_bytes(render(svg_path, size, size), size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main(argv):
    if len(argv) >= 6 and argv[1] == "png":
        width, height = int(argv[4]), int(argv[5])
        data = png_bytes(render(argv[2], width, height), width, height)
    elif len(argv) >= 5 and argv[1] == "ico":
        data = ico_bytes(argv[2], [int(v) for v in argv[4:]])
    else:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[3], "wb") as out:
        out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
