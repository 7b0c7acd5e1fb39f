#!/usr/bin/env python3
"""Doxygen input filter for the Markdown guides: gives every heading below the
title the id that web views of the guide give it (lower case, blanks as
hyphens, punctuation dropped), so that links such as (#the-drawing) resolve
in the HTML reference too, and the title the file's name (model for
model.md) instead of an id that Doxygen makes of the file's full path.
Usage: heading_ids.py FILE (the result on standard output)."""
import os
import re
import sys

path = sys.argv[1]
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
                slug = None if titled else os.path.splitext(os.path.basename(path))[0]
                titled = True
            else:
                slug = re.sub(r"[^\w\- ]", "", text.lower()).replace(" ", "-")
                n = seen.get(slug, 0)
                seen[slug] = n + 1
                if n:
                    slug += f"-{n}"
            if slug:
                line = f"{heading.group(1)}{text} {{#{slug}}}{heading.group(3) or ''}"
        out.write(line.encode("utf-8"))
