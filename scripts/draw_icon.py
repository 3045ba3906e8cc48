#!/usr/bin/env python3
"""Draws Velmora's icon, window/velmora.ico: a white pair of beamed notes on a
rounded orange square, with "MP3" under the notes from 48 pixels up.

Python 3's standard library only (zlib and struct write the images). Every
size is drawn from the shapes below, not scaled from another size; below 256
pixels the stems and the beam sit on whole pixels so that they stay sharp.
The 256-pixel image is PNG-compressed; the smaller ones are 32-bit bitmaps
with an alpha channel and an AND mask, which Windows 7 reads everywhere.

    scripts/draw_icon.py [icon file] [--preview folder]

--preview also writes each size as a PNG, to look at.
"""

import math
import os
import struct
import sys
import zlib

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
PNG_FROM = 256  # sizes from here up are stored PNG-compressed
LABEL_FROM = 48  # sizes from here up show "MP3" under the notes

TOP_COLOUR = (255, 140, 26)
BOTTOM_COLOUR = (226, 64, 20)
WHITE = (255, 255, 255)


# Shapes, in pixels of the image being drawn; each answers whether a point is inside.


def rounded_square(left, top, size, radius):
    right, bottom = left + size, top + size

    def inside(x, y):
        if not (left <= x <= right and top <= y <= bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

    return inside


def tilted_ellipse(cx, cy, rx, ry, degrees):
    cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * cos + dy * sin, -dx * sin + dy * cos
        return (u / rx) ** 2 + (v / ry) ** 2 <= 1

    return inside


def box(left, top, right, bottom):
    return lambda x, y: left <= x <= right and top <= y <= bottom


def slanted_band(left, right, top_at_left, top_at_right, thickness):
    """A band from left to right whose top edge runs straight between the two heights."""

    def inside(x, y):
        if not left <= x <= right:
            return False
        top = top_at_left + (top_at_right - top_at_left) * (x - left) / (right - left)
        return top <= y <= top + thickness

    return inside


def stroke(x0, y0, x1, y1, width):
    """A straight stroke with round ends."""
    length2 = (x1 - x0) ** 2 + (y1 - y0) ** 2

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length2))
        px, py = x0 + t * (x1 - x0), y0 + t * (y1 - y0)
        return (x - px) ** 2 + (y - py) ** 2 <= width * width / 4

    return inside


def arc(cx, cy, radius, start, end, width):
    """An arc with round ends, from angle start to end in degrees (0 right, 90 down)."""
    ends = [(cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a)))
            for a in (start, end)]

    def inside(x, y):
        angle = math.degrees(math.atan2(y - cy, x - cx))
        while angle < start:
            angle += 360
        if angle <= end:
            return abs(math.hypot(x - cx, y - cy) - radius) <= width / 2
        return any((x - ex) ** 2 + (y - ey) ** 2 <= width * width / 4 for ex, ey in ends)

    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


# The design.


def beamed_notes(left, top, width, height, sharp):
    """Two notes joined by a beam, filling the box given; sharp puts stems and beam on whole pixels."""
    snap = round if sharp else (lambda value: value)
    top = snap(top)
    head_rx, head_ry = width * 0.21, height * 0.14
    stem = max(1.0, snap(width * 0.095)) if sharp else width * 0.095
    beam = max(2.0, snap(height * 0.17)) if sharp else height * 0.17
    heads = [(left + head_rx, top + height - head_ry * 1.05),
             (left + width - head_rx, top + height - head_ry * 1.05 - height * 0.12)]
    drop = snap(height * 0.12)  # the beam rises to the right by this much
    shapes = []
    stem_rights = []
    for (cx, cy), stem_top in zip(heads, (top + drop, top)):
        shapes.append(tilted_ellipse(cx, cy, head_rx, head_ry, -22))
        right = snap(cx + head_rx * 0.93)
        stem_rights.append(right)
        shapes.append(box(right - stem, stem_top, right, cy))
    shapes.append(slanted_band(stem_rights[0] - stem, stem_rights[1], top + drop, top, beam))
    return union(*shapes)


def mp3_label(left, top, width, height):
    """The letters M, P and 3 in round strokes, filling the box given."""
    pen = height * 0.2
    upper, lower = top + pen / 2, top + height - pen / 2  # where the strokes' middles run
    gap = width * 0.1
    m_width = width * 0.36
    p_width = three_width = (width - m_width - 2 * gap) / 2
    m_left, m_right = left + pen / 2, left + m_width - pen / 2
    m_middle = (m_left + m_right) / 2
    shapes = [
        stroke(m_left, lower, m_left, upper, pen),
        stroke(m_left, upper, m_middle, top + height * 0.62, pen),
        stroke(m_middle, top + height * 0.62, m_right, upper, pen),
        stroke(m_right, upper, m_right, lower, pen),
    ]
    p_left = left + m_width + gap + pen / 2
    bowl = (lower - upper) * 0.29
    p_turn = p_left + p_width - pen - bowl
    shapes += [
        stroke(p_left, lower, p_left, upper, pen),
        stroke(p_left, upper, p_turn, upper, pen),
        stroke(p_left, upper + 2 * bowl, p_turn, upper + 2 * bowl, pen),
        arc(p_turn, upper + bowl, bowl, -90, 90, pen),
    ]
    radius = (lower - upper) / 4
    three_middle = left + width - three_width / 2 - radius * 0.2
    shapes += [
        arc(three_middle, upper + radius, radius, -165, 90, pen),
        arc(three_middle, lower - radius, radius, -90, 165, pen),
    ]
    return union(*shapes)


def design(size):
    """The square's shape and the white shapes on it, for one size."""
    margin = 0 if size <= 24 else size / 32
    square = size - 2 * margin
    corner = max(2.5, square * 0.2)
    background = rounded_square(margin, margin, square, corner)
    if size >= LABEL_FROM:
        notes = beamed_notes(margin + square * 0.25, margin + square * 0.13,
                             square * 0.5, square * 0.47, size < 256)
        label = mp3_label(margin + square * 0.2, margin + square * 0.68, square * 0.6,
                          square * 0.18)
        white = union(notes, label)
    else:
        inset = square * 0.19
        white = beamed_notes(margin + inset, margin + inset, square - 2 * inset,
                             square - 2 * inset, True)
    return background, white


def render(size, samples=4):
    """The image as rows of (red, green, blue, alpha), top row first."""
    background, white = design(size)
    rows = []
    step = 1 / samples
    offsets = [step * (i + 0.5) for i in range(samples)]
    for y in range(size):
        row = []
        shade = y / (size - 1)
        colour = tuple(round(a + (b - a) * shade) for a, b in zip(TOP_COLOUR, BOTTOM_COLOUR))
        for x in range(size):
            covered = whitened = 0
            for dy in offsets:
                for dx in offsets:
                    px, py = x + dx, y + dy
                    if background(px, py):
                        covered += 1
                        if white(px, py):
                            whitened += 1
            if covered == 0:
                row.append((0, 0, 0, 0))
                continue
            share = whitened / covered
            mixed = tuple(round(c + (w - c) * share) for c, w in zip(colour, WHITE))
            row.append(mixed + (round(255 * covered / samples ** 2),))
        rows.append(row)
    return rows


# The files.


def png(rows):
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap(rows):
    """An icon's bitmap: header, colours bottom row first, then the AND mask."""
    size = len(rows)
    mask_stride = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         size * size * 4 + size * mask_stride, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] < 128:  # transparent where only the mask is drawn
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + bytes(mask)


def icon(images):
    """An .ico file of (size, data) pairs."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        side = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return directory + entries + blobs


def main(arguments):
    here = os.path.dirname(os.path.abspath(__file__))
    output = os.path.join(here, "..", "window", "velmora.ico")
    preview = None
    while arguments:
        argument = arguments.pop(0)
        if argument == "--preview":
            preview = arguments.pop(0)
        else:
            output = argument
    images = []
    for size in SIZES:
        rows = render(size)
        images.append((size, png(rows) if size >= PNG_FROM else bitmap(rows)))
        if preview:
            os.makedirs(preview, exist_ok=True)
            with open(os.path.join(preview, f"velmora-{size}.png"), "wb") as file:
                file.write(png(rows))
    with open(output, "wb") as file:
        file.write(icon(images))
    print(output)


if __name__ == "__main__":
    main(sys.argv[1:])
