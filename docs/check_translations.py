#!/usr/bin/env python3
"""Keeps the Japanese guides (docs/ja/NAME.md) in step with the English ones
(docs/NAME.md). For each pair it compares:

- the headings: their number, levels and order, and their anchors: the line
  before each Japanese heading is <a id="ID"></a>, ID being the id that web
  views give the English heading (heading_ids.py's rule);
- the tables of each section: their number, their columns, and their first
  columns cell by cell (code stays as it is: a cell of code, numbers and
  signs only is the same text; in a cell of words, the same code spans and
  links);
- the code blocks of each section, byte for byte;
- the links' targets, as one set, the Japanese ones read from docs/ja/ (a
  link to a guide names the Japanese one beside it); and every #anchor they
  name exists in the Japanese guide it points into.

Usage: check_translations.py [DOCS]   (DOCS: the docs folder, by default the
one this file is in). Prints one line for each difference, naming the guide
and the section; exit code 0 when the guides agree, 1 when not."""
import difflib
import os
import re
import subprocess
import sys
import tempfile

GUIDES = ("model.md", "scripting.md")
FENCE = re.compile(r"[ \t]*(```|~~~)")
HEADING = re.compile(r"(#{1,6})[ \t]+(.*?)[ \t]*$")
ANCHOR = re.compile(r'<a id="([^"]+)"></a>$')
CODE_SPAN = re.compile(r"`[^`]*`")
LINK = re.compile(r"!?\[([^\]]*)\]\(([^)\s]+)\)")
CELL_SPLIT = re.compile(r"(?<!\\)\|")


class Guide:
    """The structure of one guide: its headings, and per section (the id of
    the heading it is under) its tables and code blocks; its links."""

    def __init__(self, path, ids=None):
        self.headings = []  # (line number, level, text, id)
        self.tables = {}  # section id -> [(line number, rows of cells)]
        self.code = {}  # section id -> [(line number, text)]
        self.links = []  # (line number, target)
        with open(path, encoding="utf-8-sig") as f:
            lines = f.read().split("\n")
        section = ""
        prose = []  # (line number, text) outside code blocks
        i = 0
        while i < len(lines):
            line = lines[i]
            fence = FENCE.match(line)
            if fence:  # a fenced block, its opening line and info string included
                end = i + 1
                while end < len(lines) and not lines[end].lstrip().startswith(fence.group(1)):
                    end += 1
                self.code.setdefault(section, []).append((i + 1, "\n".join(lines[i : end + 1])))
                i = end + 1
                continue
            if line.startswith("    ") and i > 0 and not lines[i - 1].strip() and self._after_paragraph(lines, i):
                end = i
                while end < len(lines) and (lines[end].startswith("    ") or not lines[end].strip()):
                    end += 1
                while not lines[end - 1].strip():
                    end -= 1
                self.code.setdefault(section, []).append((i + 1, "\n".join(lines[i:end])))
                i = end
                continue
            heading = HEADING.match(line)
            if heading:
                if ids is None:
                    anchor = ANCHOR.match(lines[i - 1]) if i else None
                    hid = anchor.group(1) if anchor else None
                else:
                    hid = ids.get(i)
                self.headings.append((i + 1, len(heading.group(1)), heading.group(2), hid))
                section = hid or f"line {i + 1}"
            elif line.startswith("|"):
                start = i
                rows = []
                while i < len(lines) and lines[i].startswith("|"):
                    cells = [c.strip() for c in CELL_SPLIT.split(lines[i].strip())[1:-1]]
                    if not all(re.fullmatch(r":?-+:?", c) for c in cells):
                        rows.append(cells)
                    i += 1
                self.tables.setdefault(section, []).append((start + 1, rows))
                prose.extend((start + 1 + k, lines[start + k]) for k in range(i - start))
                continue
            prose.append((i + 1, line))
            i += 1
        # Links may run over lines, and code spans hold none: read them from
        # the prose as one text.
        text = "\n".join(t for _, t in prose)
        starts = []
        pos = 0
        for number, t in prose:
            starts.append((pos, number))
            pos += len(t) + 1
        text = CODE_SPAN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
        for m in LINK.finditer(text):
            number = max(n for p, n in starts if p <= m.start())
            self.links.append((number, m.group(2)))

    @staticmethod
    def _after_paragraph(lines, i):
        """An indented block after a blank line is code, unless it continues
        a list item."""
        j = i - 1
        while j >= 0 and not lines[j].strip():
            j -= 1
        return j < 0 or not re.match(r"([-*+]|\d+\.)[ \t]|[ \t]", lines[j])

    def section_title(self, hid):
        for _, level, text, h in self.headings:
            if h == hid:
                return f"{'#' * level} {text}"
        return hid


def english_ids(path, here):
    """The id of every heading of the English guide, by line index, as
    heading_ids.py gives them; the title is given the id that web views give
    it (heading_ids.py names it after the file, for Doxygen), by running it
    as a second-level heading under a dummy title."""
    with open(path, encoding="utf-8-sig") as f:
        lines = f.read().split("\n")
    demoted = list(lines)
    fence = None
    for k, line in enumerate(lines):
        if FENCE.match(line):
            fence = not fence
        elif not fence and re.match(r"#[ \t]", line):
            demoted[k] = "#" + line
            break
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "guide.md")
        with open(copy, "w", encoding="utf-8") as f:
            f.write("# -\n" + "\n".join(demoted))
        out = subprocess.run([sys.executable, os.path.join(here, "heading_ids.py"), copy],
                             capture_output=True, check=True).stdout.decode("utf-8").split("\n")[1:]
    ids = {}
    for k, line in enumerate(out):
        m = re.search(r" \{#([^}]*)\}\r?$", line)
        if m:
            ids[k] = m.group(1)
    return ids


def normalise(target, folder, docs, japanese):
    """A link's target as seen from the docs folder: a relative path resolved
    from the guide's folder, a Japanese guide named as the English one."""
    if target.startswith("#") or re.match(r"[A-Za-z][A-Za-z0-9+.-]*:", target):
        return target
    path, hash_, fragment = target.partition("#")
    full = os.path.normpath(os.path.join(folder, path))
    name = os.path.basename(full)
    if japanese and name in GUIDES:
        if os.path.dirname(full) == os.path.join(docs, "ja"):
            full = os.path.join(docs, name)
        elif os.path.dirname(full) == docs:
            return f"the English {name}" + hash_ + fragment  # never the same as an English target
    rel = os.path.relpath(full, docs).replace(os.sep, "/")
    if path.endswith("/"):
        rel += "/"
    return rel + hash_ + fragment


def cell_key(cell, norm):
    """What must agree between a first-column cell and the English one: a
    cell of code, numbers and signs as it is; of a cell with words (English
    or Japanese) the code spans and the links' targets."""
    words = LINK.sub("", CODE_SPAN.sub("", cell))
    if not re.search(r"[A-Za-z]{2,}|[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]", words):
        return LINK.sub(lambda m: f"[{m.group(1)}]({norm(m.group(2))})", cell)
    return sorted(CODE_SPAN.findall(cell) + [norm(m.group(2)) for m in LINK.finditer(cell)])


def compare(name, docs):
    english_path = os.path.join(docs, name)
    japanese_path = os.path.join(docs, "ja", name)
    jname = f"ja/{name}"
    problems = []
    if not os.path.isfile(japanese_path):
        return [f"{jname}: missing"], None
    en = Guide(english_path, english_ids(english_path, os.path.dirname(os.path.abspath(__file__))))
    ja = Guide(japanese_path)

    # Headings and anchors.
    for number, level, text, hid in ja.headings:
        if hid is None:
            problems.append(f"{jname}:{number}: heading '{'#' * level} {text}' has no <a id=\"…\"></a> on the line before")
    keys_en = [(level, hid) for _, level, _, hid in en.headings]
    keys_ja = [(level, hid) for _, level, _, hid in ja.headings]
    matcher = difflib.SequenceMatcher(a=keys_en, b=keys_ja, autojunk=False)
    for op, a1, a2, b1, b2 in matcher.get_opcodes():
        if op == "equal":
            continue
        if op == "replace" and a2 - a1 == b2 - b1:
            for (n_en, l_en, t_en, h_en), (n_ja, l_ja, t_ja, h_ja) in zip(en.headings[a1:a2], ja.headings[b1:b2]):
                what = (f"level {l_ja}, the English heading's {l_en}" if h_en == h_ja
                        else f"anchor '{h_ja}', the English heading's id '{h_en}'")
                problems.append(f"{jname}:{n_ja}: heading '{'#' * l_ja} {t_ja}': {what} "
                                f"(English {name}:{n_en}: '{'#' * l_en} {t_en}')")
            continue
        for number, level, text, hid in en.headings[a1:a2]:
            problems.append(f"{jname}: has no heading of level {level} with anchor '{hid}' "
                            f"(English {name}:{number}: '{'#' * level} {text}')")
        for number, level, text, hid in ja.headings[b1:b2]:
            problems.append(f"{jname}:{number}: heading '{'#' * level} {text}' (level {level}, anchor '{hid}') "
                            f"is not one of the English guide's in this place")

    def norm_en(target):
        return normalise(target, docs, docs, False)

    def norm_ja(target):
        return normalise(target, os.path.join(docs, "ja"), docs, True)

    # Tables and code blocks, section by section.
    sections = [hid for _, _, _, hid in en.headings if hid in {h for _, _, _, h in ja.headings}]
    if "" in en.tables or "" in en.code:
        sections.insert(0, "")
    for hid in sections:
        where = f"section '{en.section_title(hid)}'" if hid else "before the first heading"
        t_en, t_ja = en.tables.get(hid, []), ja.tables.get(hid, [])
        if len(t_en) != len(t_ja):
            problems.append(f"{jname}: {where}: {len(t_ja)} tables, the English guide {len(t_en)}")
        for k, ((n_en, rows_en), (n_ja, rows_ja)) in enumerate(zip(t_en, t_ja), 1):
            label = f"{jname}:{n_ja}: {where}, table {k} (English line {n_en})"
            if len(rows_en[0]) != len(rows_ja[0]):
                problems.append(f"{label}: {len(rows_ja[0])} columns, the English table {len(rows_en[0])}")
            for r, row in enumerate(rows_ja[1:], 1):
                if len(row) != len(rows_ja[0]):
                    problems.append(f"{label}: row {r} has {len(row)} cells, the header {len(rows_ja[0])}")
            first_en = [row[0] for row in rows_en[1:]]
            first_ja = [row[0] if row else "" for row in rows_ja[1:]]
            keys_en = [repr(cell_key(c, norm_en)) for c in first_en]
            keys_ja = [repr(cell_key(c, norm_ja)) for c in first_ja]
            matcher = difflib.SequenceMatcher(a=keys_en, b=keys_ja, autojunk=False)
            for op, a1, a2, b1, b2 in matcher.get_opcodes():
                if op == "equal":
                    continue
                if op == "replace" and a2 - a1 == b2 - b1:
                    for i in range(a2 - a1):
                        problems.append(f"{label}: row {b1 + i + 1}: first cell '{first_ja[b1 + i]}', "
                                        f"the English row '{first_en[a1 + i]}'")
                    continue
                for c in first_en[a1:a2]:
                    problems.append(f"{label}: no row for the English row '{c}'")
                for c in first_ja[b1:b2]:
                    problems.append(f"{label}: row '{c}' is not in the English table")
        c_en, c_ja = en.code.get(hid, []), ja.code.get(hid, [])
        matcher = difflib.SequenceMatcher(a=[t for _, t in c_en], b=[t for _, t in c_ja], autojunk=False)
        for op, a1, a2, b1, b2 in matcher.get_opcodes():
            if op == "equal":
                continue
            if op == "replace" and a2 - a1 == b2 - b1:
                for (n_en, text_en), (n_ja, text_ja) in zip(c_en[a1:a2], c_ja[b1:b2]):
                    lines_en, lines_ja = text_en.split("\n"), text_ja.split("\n")
                    i = next((i for i, (a, b) in enumerate(zip(lines_en, lines_ja)) if a != b),
                             min(len(lines_en), len(lines_ja)))
                    got = lines_ja[i] if i < len(lines_ja) else "(the end of the block)"
                    want = lines_en[i] if i < len(lines_en) else "(the end of the block)"
                    problems.append(f"{jname}:{n_ja + i}: {where}: the code block differs from the English one "
                                    f"(English line {n_en + i}): '{got}', the English '{want}'")
                continue
            for n_en, text_en in c_en[a1:a2]:
                lines_en = text_en.split("\n")
                first = lines_en[1 if FENCE.match(text_en) and len(lines_en) > 1 else 0].strip()
                problems.append(f"{jname}: {where}: no code block like the English one at line {n_en} "
                                f"('{first[:60]}' …)")
            for n_ja, text_ja in c_ja[b1:b2]:
                problems.append(f"{jname}:{n_ja}: {where}: a code block that the English section does not have")

    # Links.
    targets_en = {norm_en(t) for _, t in en.links}
    targets_ja = {}
    for number, t in ja.links:
        targets_ja.setdefault(norm_ja(t), number)
    for t in sorted(targets_en - targets_ja.keys()):
        line = next(n for n, u in en.links if norm_en(u) == t)
        problems.append(f"{jname}: no link to '{t}' (English line {line})")
    for t, number in sorted(targets_ja.items()):
        if t not in targets_en:
            problems.append(f"{jname}:{number}: link to '{t}', which the English guide does not have")
    return problems, ja


def main():
    docs = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__)))
    problems = []
    anchors = {}
    japanese = {}
    for name in GUIDES:
        found, guide = compare(name, docs)
        problems += found
        if guide is None:
            continue
        japanese[name] = guide
        anchors[name] = {hid for _, _, _, hid in guide.headings}
    # Every anchor a Japanese link names is in the Japanese guide it points into.
    for name, guide in japanese.items():
        for number, target in guide.links:
            t = normalise(target, os.path.join(docs, "ja"), docs, True)
            path, _, fragment = t.partition("#")
            into = name if target.startswith("#") else path
            if fragment and into in anchors and fragment not in anchors[into]:
                problems.append(f"ja/{name}:{number}: link '{target}': ja/{into} has no anchor '{fragment}'")
    for p in problems:
        print(p)
    if problems:
        print(f"check_translations: the Japanese guides in {docs}/ja differ from the English ones")
        return 1
    print(f"check_translations: {', '.join('ja/' + n for n in GUIDES)} in step with the English guides")
    return 0


if __name__ == "__main__":
    sys.exit(main())
