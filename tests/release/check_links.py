#!/usr/bin/env python3
"""Every link of a package's documents leads to something in the package.

Reads the documents an author gets (README*.txt and *.md at the top, the
*.md in docs/ and docs/ja/) of an unpacked package folder, and checks each
Markdown link [text](target), image ![text](target) and relative href or
src attribute outside code: the target must be a file or folder inside the
package folder, and a #fragment must be a heading id of the Markdown file it
names (the rule of docs/heading_ids.py, repeated ids numbered -1, -2 ...)
or an id="..." written in it. Links with a scheme (https:, mailto:) are not
followed.

Usage: check_links.py FOLDER. Prints one line for each link that does not
resolve; exit code 0 when all do, 1 when not, 2 when FOLDER holds no
document."""
import glob
import os
import re
import sys
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs"))
from heading_ids import slug  # noqa: E402

FENCE = re.compile(r"[ \t]*(```|~~~)")
HEADING = re.compile(r"#{1,6}[ \t]+(.*?)[ \t]*$")
CODE_SPAN = re.compile(r"`[^`]*`")
LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
ATTRIBUTE = re.compile(r"\b(?:href|src)\s*=\s*[\"']([^\"']+)[\"']")
ID = re.compile(r"\b(?:id|name)\s*=\s*[\"']([^\"']+)[\"']")
SCHEME = re.compile(r"[A-Za-z][A-Za-z0-9+.-]*:")


def prose(path):
    """The text of a document with its code blanked out (fenced blocks, and
    in Markdown indented blocks after a paragraph and code spans), line
    numbers kept; and its headings' texts."""
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().split("\n")
    if not path.endswith(".md"):
        return "\n".join(lines), []
    kept, headings, fence = [], [], None
    for k, line in enumerate(lines):
        opening = FENCE.match(line)
        if fence:
            if line.lstrip().startswith(fence):
                fence = None
            line = ""
        elif opening:
            fence = opening.group(1)
            line = ""
        elif line.startswith("    ") and k and not kept[-1].strip() and not in_list(kept):
            line = ""
        else:
            heading = HEADING.match(line)
            if heading:
                headings.append(heading.group(1))
        kept.append(line)
    text = "\n".join(kept)
    return CODE_SPAN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text), headings


def in_list(kept):
    """The last paragraph before the blank lines at the end of KEPT is a
    list item (or its continuation), so an indented line after it is not
    code."""
    j = len(kept) - 1
    while j >= 0 and not kept[j].strip():
        j -= 1
    return j >= 0 and re.match(r"([-*+]|\d+\.)[ \t]|[ \t]", kept[j]) is not None


def anchors(path, cache):
    """The ids a link into the Markdown file PATH may name."""
    if path not in cache:
        text, headings = prose(path)
        ids, seen = set(ID.findall(text)), {}
        for heading in headings:
            hid = slug(heading)
            n = seen.get(hid, 0)
            seen[hid] = n + 1
            ids.add(f"{hid}-{n}" if n else hid)
        cache[path] = ids
    return cache[path]


def check(top):
    top = os.path.realpath(top)
    documents = sorted(set(glob.glob(os.path.join(top, "README*.txt")) + glob.glob(os.path.join(top, "*.md")) +
                           glob.glob(os.path.join(top, "docs", "*.md")) +
                           glob.glob(os.path.join(top, "docs", "ja", "*.md"))))
    problems, cache, links = [], {}, 0
    for doc in documents:
        text, _ = prose(doc)
        name = os.path.relpath(doc, top).replace(os.sep, "/")
        for m in list(LINK.finditer(text)) + list(ATTRIBUTE.finditer(text)):
            target = m.group(1)
            if SCHEME.match(target):
                continue
            links += 1
            where = f"{name}:{text.count(chr(10), 0, m.start()) + 1}: link '{target}'"
            path, _, fragment = urllib.parse.unquote(target).partition("#")
            into = os.path.realpath(os.path.join(os.path.dirname(doc), path)) if path else doc
            if os.path.commonpath([top, into]) != top:
                problems.append(f"{where}: leads out of the package")
            elif not os.path.exists(into):
                problems.append(f"{where}: {os.path.relpath(into, top)} is not in the package")
            elif fragment and into.endswith(".md") and fragment not in anchors(into, cache):
                problems.append(f"{where}: {os.path.relpath(into, top)} has no heading or id '{fragment}'")
    return documents, links, problems


def main():
    if len(sys.argv) != 2:
        print("usage: check_links.py FOLDER", file=sys.stderr)
        return 2
    documents, links, problems = check(sys.argv[1])
    if not documents:
        print(f"check_links: no document in {sys.argv[1]}", file=sys.stderr)
        return 2
    for p in problems:
        print(p)
    print(f"check_links: {links} links in {len(documents)} documents, {len(problems)} that do not resolve")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
