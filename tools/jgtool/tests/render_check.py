#!/usr/bin/env python3
"""What jgtool svg draws, as a browser shows it.

Each fixture holds one thing; jgtool draws it, headless Chromium renders the
picture to PNG (scripts/render-svg), and the pixels are checked where the
picture's own data-map puts the drawing's points: the middle of a line has
the line's colour, the inside of a solid the solid's colour, an arc lies on
its side of the circle only, a text fills its box along its direction, and
places away from every entity stay white.

Usage: render_check.py JGTOOL RENDER_SVG FIXTURES WORKDIR
Exit code 77 (a skip for ctest) when Chromium is not installed.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

SKIP = 77


def read_png(path):
    """Width, height and a pixel function (r, g, b) of an 8-bit RGB(A) PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is no PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA without interlace")
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line

    def pixel(x, y):
        row = rows[int(round(y))]
        k = int(round(x)) * bpp
        return tuple(row[k:k + 3])

    return width, height, pixel


class Picture:
    def __init__(self, jgtool, render, fixture, work):
        name = os.path.splitext(os.path.basename(fixture))[0]
        self.svg = os.path.join(work, name + ".svg")
        self.png = os.path.join(work, name + ".png")
        subprocess.run([jgtool, "svg", fixture, "-o", self.svg], check=True)
        subprocess.run([render, self.svg, self.png], check=True)
        text = open(self.svg, encoding="utf-8").read()
        x0, y0, scale, left, top = map(float, re.search(r'data-map="([^"]*)"', text).group(1).split())
        self.at = lambda x, y: (x0 + (x - left) * scale, y0 + (top - y) * scale)
        self.scale = scale
        self.width, self.height, self.pixel = read_png(self.png)
        self.name = name
        self.failures = []

    def colour(self, x, y):
        return self.pixel(*self.at(x, y))

    def expect(self, what, x, y, rgb, tolerance=48):
        got = self.colour(x, y)
        if any(abs(g - w) > tolerance for g, w in zip(got, rgb)):
            self.failures.append(f"{self.name}: {what} at ({x}, {y}) is {got}, expected about {rgb}")

    def white(self, what, x, y):
        self.expect(what + " stays white", x, y, (255, 255, 255), tolerance=8)

    def inked(self, x0, y0, x1, y1):
        """Whether any pixel inside the drawing's box is clearly dark."""
        (px0, py0), (px1, py1) = self.at(x0, y0), self.at(x1, y1)
        for py in range(int(min(py0, py1)), int(max(py0, py1)) + 1):
            for px in range(int(min(px0, px1)), int(max(px0, px1)) + 1):
                if sum(self.pixel(px, py)) < 300:
                    return True
        return False


BLUE, RED, BLACK = (0, 0, 255), (255, 0, 0), (0, 0, 0)


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    jgtool, render, fixtures, work = sys.argv[1:]
    if not (shutil.which("chromium") or shutil.which("chromium-browser")):
        print("SKIP: Chromium is not installed, so nothing is rendered (scripts/setup installs it)")
        return SKIP
    os.makedirs(work, exist_ok=True)
    pictures = []

    def picture(name):
        p = Picture(jgtool, render, os.path.join(fixtures, name), work)
        pictures.append(p)
        return p

    # A line 5 pixels wide in colour 6, from (0, 0) to (100, 50).
    p = picture("render_line.txt")
    p.expect("the line's middle", 50, 25, BLUE)
    p.white("a place 20 below the line", 50, 5)

    # A four-point solid of RGB value 255 (red) over (0, 0)-(100, 60).
    p = picture("render_solid.txt")
    p.expect("the solid's centre", 50, 30, RED)
    p.expect("a corner of the solid", 3, 57, RED)
    p.white("a place beside the solid", 125, 80)

    # A quarter arc of radius 100 from 0 to 90 degrees, counter-clockwise:
    # drawn at 45 degrees, nowhere on the other three quarters.
    p = picture("render_arc.txt")
    p.expect("the arc at 45 degrees", 70.71, 70.71, BLUE)
    for angle, (x, y) in {"135": (-70.71, 70.71), "225": (-70.71, -70.71), "315": (70.71, -70.71)}.items():
        p.white("the circle at " + angle + " degrees", x, y)

    # "MMMM" in style 1 (W and H 20), at the origin, direction (0, 1): its
    # box runs up the y axis, 4 half-width characters long (40), and lies to
    # the left of it (its height, 20, towards -x).
    p = picture("render_text.txt")
    for k in range(4):
        if not p.inked(-16, 10 * k + 2, -1, 10 * k + 8):
            p.failures.append(f"{p.name}: no ink in quarter {k + 1} of the text's box")
    if p.inked(-20, 46, 0, 70):
        p.failures.append(f"{p.name}: ink beyond the end of the text's box")
    if p.inked(3, 0, 23, 40):
        p.failures.append(f"{p.name}: ink on the wrong side of the text's baseline")

    failures = [f for p in pictures for f in p.failures]
    for f in failures:
        print("FAIL", f)
    print(f"{len(pictures)} pictures, {len(failures)} failures; pictures in {work}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
