#!/usr/bin/env python3
"""What jgtool svg draws, as a browser shows it.

Each fixture holds one thing; jgtool draws it, headless Chromium renders the
picture to PNG (scripts/render-svg), and the pixels are checked where the
picture's own data-map puts the drawing's points: the middle of a line has
the line's colour, the inside of a solid the solid's colour, an arc lies on
its side of the circle only, a text fills its box along its direction, and
places away from every entity stay white. With a command file, the moved
entity shows in colour where it went and in grey where it was, a room's
name at its true size leaves the entity beside it alone, the picture is as
wide as asked (and fits a browser window when not asked), and the host's
own file given back adds nothing.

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
    def __init__(self, jgtool, render, fixture, work, args=(), name=None):
        name = name or os.path.splitext(os.path.basename(fixture))[0]
        self.svg = os.path.join(work, name + ".svg")
        self.png = os.path.join(work, name + ".png")
        subprocess.run([jgtool, "svg", fixture, *args, "-o", self.svg], check=True)
        subprocess.run([render, self.svg, self.png], check=True)
        text = open(self.svg, encoding="utf-8").read()
        # One map a panel: x0, y0, scale, left, top.
        self.maps = [tuple(map(float, m.split())) for m in re.findall(r'data-map="([^"]*)"', text)]
        self.scale = self.maps[0][2]
        self.svg_width = float(re.search(r'<svg [^>]*width="([0-9.]+)"', text).group(1))
        self.texts = " ".join(re.findall(r">([^<]*)</text>", text))
        self.width, self.height, self.pixel = read_png(self.png)
        self.name = name
        self.failures = []

    def at(self, x, y, panel=0):
        x0, y0, scale, left, top = self.maps[panel]
        return x0 + (x - left) * scale, y0 + (top - y) * scale

    def colour(self, x, y, panel=0):
        return self.pixel(*self.at(x, y, panel))

    def expect(self, what, x, y, rgb, tolerance=48, panel=0):
        got = self.colour(x, y, panel)
        if any(abs(g - w) > tolerance for g, w in zip(got, rgb)):
            self.failures.append(f"{self.name}: {what} at ({x}, {y}) is {got}, expected about {rgb}")

    def white(self, what, x, y, panel=0):
        self.expect(what + " stays white", x, y, (255, 255, 255), tolerance=8, panel=panel)

    def pixels(self, x0, y0, x1, y1, panel=0):
        """The pixels inside the drawing's box."""
        (px0, py0), (px1, py1) = self.at(x0, y0, panel), self.at(x1, y1, panel)
        for py in range(int(min(py0, py1)), int(max(py0, py1)) + 1):
            for px in range(int(min(px0, px1)), int(max(px0, px1)) + 1):
                yield self.pixel(px, py)

    def inked(self, x0, y0, x1, y1, panel=0):
        """Whether any pixel inside the drawing's box is clearly dark."""
        return any(sum(p) < 300 for p in self.pixels(x0, y0, x1, y1, panel))

    def check(self, what, ok):
        if not ok:
            self.failures.append(f"{self.name}: {what}")


BLUE, RED, BLACK, GREY = (0, 0, 255), (255, 0, 0), (0, 0, 0), (180, 180, 180)
# A browser window of 1,200 pixels holds 1,200 less its margins (8 on each
# side) and a scroll bar.
WINDOW_WIDTH = 1200 - 2 * 8 - 15


def blue(p):
    return p[2] > 180 and p[0] < 100 and p[1] < 100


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

    def picture(fixture, *args, name=None):
        p = Picture(jgtool, render, os.path.join(fixtures, fixture), work, args, name)
        pictures.append(p)
        return p

    def fixture(name):
        return os.path.join(fixtures, name)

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

    # A circle of radius 20 about (50, 35), lines 3 wide in colour 6; the
    # command file draws it 10 further right. Over the selection in grey, the
    # old ring stays grey where the new one is not, and the new one is blue
    # on both sides; at the width asked for.
    p = picture("render_overlay.txt", "--result", fixture("render_overlay.moved.txt"), "--overlay", "--width", "600",
                name="overlay")
    p.check(f"the picture is {p.width} pixels wide, not 600", p.width == 600 and p.svg_width == 600)
    p.check(f"{len(p.maps)} panels, not one", len(p.maps) == 1)
    p.expect("the old ring's left", 30, 35, GREY)
    p.expect("the old ring's right", 70, 35, GREY)
    p.expect("the moved ring's left", 40, 35, BLUE)
    p.expect("the moved ring's right", 80, 35, BLUE)
    p.white("the inside of the old ring", 35, 35)

    # The same side by side: the ring where it was on the left, where it
    # went on the right, and nothing on the right where it was; both panels
    # within the width asked for.
    p = picture("render_overlay.txt", "--result", fixture("render_overlay.moved.txt"), "--width", "800",
                name="side_by_side")
    p.check(f"the picture is {p.width} pixels wide, not 800", p.width == 800 and p.svg_width == 800)
    p.expect("before: the ring's left", 30, 35, BLUE, panel=0)
    p.expect("after: the moved ring's right", 80, 35, BLUE, panel=1)
    p.white("after: the old ring's left", 30, 35, panel=1)
    p.check("the right panel reaches past the picture", p.at(100, 0, panel=1)[0] < p.width)

    # A room of 4000 x 3000 at 1/100 with walls 5 wide, its name "Hall" 4 mm
    # high on paper from (1000, 1400), so 400 high and 800 long in the
    # drawing, and a circle of radius 150 about (2200, 1600), 250 to the
    # right of the name's end. The name has ink, the ring its colour all
    # round, and the gap between them stays clean.
    room = picture("render_room.txt")
    room.check(f"the picture is {room.width} pixels wide, more than a browser window holds",
               room.width <= WINDOW_WIDTH)
    for x, y in ((2050, 1600), (2350, 1600), (2200, 1750), (2200, 1450)):
        room.expect("the circle's ring", x, y, BLUE)
    room.expect("the wall", 2000, 0, BLACK)
    room.check("no ink in the name's box", room.inked(1050, 1450, 1750, 1750))
    room.check("ink between the name and the circle", not room.inked(1880, 1420, 2010, 1780))

    # A text several times as long as the room, over it: the room keeps most
    # of its size, and the ring, in grey now, is not covered.
    p = picture("render_room.txt", "--result", fixture("render_room.long_text.txt"), "--overlay", name="long_text")
    p.check(f"the picture is {p.width} pixels wide, more than a browser window holds", p.width <= WINDOW_WIDTH)
    p.check(f"the room shrank from scale {room.scale:.4f} to {p.scale:.4f}", p.scale >= 0.75 * room.scale)
    p.expect("the circle's ring in grey", 2350, 1600, GREY)

    # The host's own file given back: nothing drawn on the right, in words.
    p = picture("render_room.txt", "--result", fixture("render_room.txt"), name="cancelled")
    p.expect("before: the circle's ring", 2350, 1600, BLUE, panel=0)
    p.check("colour in the panel of what is added", not any(blue(c) for c in p.pixels(0, 0, 4000, 3000, panel=1)))
    p.check(f"no words that nothing is added: {p.texts!r}",
            "Nothing added" in p.texts and "treats it as cancelled" in p.texts)

    failures = [f for p in pictures for f in p.failures]
    for f in failures:
        print("FAIL", f)
    print(f"{len(pictures)} pictures, {len(failures)} failures; pictures in {work}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
