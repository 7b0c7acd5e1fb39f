#!/usr/bin/env python3
"""move.py DX DY: moves the whole selection by DX, DY millimetres.

A transformation program in Python, built on jgtool: "jgtool read --lines"
gives the selection one JSON object a line, the script changes the
coordinates, and "jgtool write --polylines" writes the entities back into
JWC_TEMP.TXT (in the current folder) as the host's commands, every attribute
kept and polylines whole. Blocks cannot be written back: the library leaves
them out.

jgtool is taken from the environment variable JGTOOL, else from beside this
script, else from PATH. On a bad argument the exchange file is left as the
host wrote it and the exit code is 2; when jgtool fails, its exit code.
"""
import json
import math
import os
import shutil
import subprocess
import sys

# The fields that hold a point, by kind. A text's x2, y2 is its direction,
# not a point. A dimension holds a line ("lin") and a text ("txt").
POINTS = {
    "line": [("x1", "y1"), ("x2", "y2")],
    "circle": [("cx", "cy")],
    "arc": [("cx", "cy")],
    "text": [("x1", "y1")],
    "point": [("px", "py")],
    "mark": [("px", "py")],
    "block": [("px", "py")],
    "solid2": [("x1", "y1"), ("x2", "y2")],
    "solid3": [("x1", "y1"), ("x2", "y2"), ("x3", "y3")],
    "solid4": [("x1", "y1"), ("x2", "y2"), ("x3", "y3"), ("x4", "y4")],
    "solidC": [("cx", "cy")],
    "solidE": [("cx", "cy")],
    "solidO": [("cx", "cy")],
    "solidG": [("cx", "cy")],
}


def move(fields, points, dx, dy):
    for x, y in points:
        fields[x] += dx
        fields[y] += dy


def number(text):
    value = float(text)  # ValueError when it is no number
    if not math.isfinite(value):
        raise ValueError(text)
    return value


def find_jgtool():
    beside = os.path.join(os.path.dirname(os.path.abspath(__file__)), "jgtool")
    for candidate in (os.environ.get("JGTOOL"), beside, beside + ".exe"):
        if candidate and os.path.isfile(candidate):
            return candidate
    return shutil.which("jgtool")


def main():
    try:
        if len(sys.argv) != 3:
            raise ValueError
        dx, dy = number(sys.argv[1]), number(sys.argv[2])
    except ValueError:
        print("usage: move.py DX DY (millimetres)", file=sys.stderr)
        return 2
    jgtool = find_jgtool()
    if not jgtool:
        print("move.py: jgtool not found: set JGTOOL or put jgtool beside the script", file=sys.stderr)
        return 2

    read = subprocess.run([jgtool, "read", "--lines"], stdout=subprocess.PIPE)
    if read.returncode != 0:
        return read.returncode
    lines = []
    for line in read.stdout.decode("utf-8").splitlines():
        entity = json.loads(line)
        kind = entity["kind"]
        if kind == "drawing":  # the first line: the drawing's settings
            continue
        if kind == "dimension":
            move(entity["lin"], POINTS["line"], dx, dy)
            move(entity["txt"], POINTS["text"], dx, dy)
        else:
            move(entity, POINTS[kind], dx, dy)
        lines.append(json.dumps(entity, ensure_ascii=False) + "\n")

    write = subprocess.run([jgtool, "write", "--polylines"], input="".join(lines).encode("utf-8"))
    return write.returncode


if __name__ == "__main__":
    sys.exit(main())
