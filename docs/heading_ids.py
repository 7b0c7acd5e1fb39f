#!/usr/bin/env python3
"""Doxygen input filter for the Markdown guides: gives every heading below the
title the id that web views of the guide give it (lower case, blanks as
hyphens, punctuation dropped), so that links such as (#the-drawing) resolve
in the HTML reference too, and the title the file's name (model for
model.md) instead of an id that Doxygen makes of the file's full path.
Usage: heading_ids.py FILE (the result on standard output).
tests/release/check_links.py takes slug() from here for the anchors it checks."""
import os
import re
import sys


def slug(text):
    """The id that web views give a heading of TEXT, before a repeated one is
    numbered (-1, -2 ...)."""
    return re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")


def main(path):
    seen = {}
    fence = None
    titled = False
    out = sys.stdout.buffer
    with open(path, encoding="utf-8") as f:
        for line in f:
            stripped = line.lstrip()
            if stripped.startswith("```") or stripped.startswith("~~~"):
                mark = stripped[:3]
                fence = None if fence == mark else fence or mark
            heading = None if fence else re.match(r"(#+[ \t]+)(.*?)[ \t]*(\r?\n)?$", line)
            if heading and "{#" not in heading.group(2):
                text = heading.group(2)
                if heading.group(1).strip() == "#":
                    hid = None if titled else os.path.splitext(os.path.basename(path))[0]
                    titled = True
                else:
                    hid = slug(text)
                    n = seen.get(hid, 0)
                    seen[hid] = n + 1
                    if n:
                        hid += f"-{n}"
                if hid:
                    line = f"{heading.group(1)}{text} {{#{hid}}}{heading.group(3) or ''}"
            out.write(line.encode("utf-8"))


if __name__ == "__main__":
    main(sys.argv[1])
