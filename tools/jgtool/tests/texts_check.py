#!/usr/bin/env python3
"""No text of jgtool outside its catalogue.

Every sentence jgtool shows stands in a Texts.def, in English and in
Japanese. This check reads the sources of jgtool (not its tests) and fails
on a string literal that reads as English words (three words in a row),
which a Japanese user would get untranslated. A literal that is data and
reads as words (a JSON member, an SVG attribute, a command's keyword)
carries "// data" at the end of its line.

    texts_check.py TOOLDIR
"""
import pathlib
import re
import sys

LITERAL = re.compile(r'(?<![A-Za-z0-9_])(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)"')
WORDS = re.compile(r"[A-Za-z']+[ ,:;]+[a-z']+ [a-z']+")


def code_of(line):
    """The line without its comment (a "//" outside a literal)."""
    out, quoted, k = [], False, 0
    while k < len(line):
        c = line[k]
        if quoted and c == "\\":
            out.append(line[k:k + 2])
            k += 2
            continue
        if c == '"':
            quoted = not quoted
        elif not quoted and line.startswith("//", k):
            break
        out.append(c)
        k += 1
    return "".join(out)


def main():
    root = pathlib.Path(sys.argv[1])
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or "tests" in path.relative_to(root).parts:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if line.rstrip().endswith("// data") or line.lstrip().startswith("#include"):
                continue
            for m in LITERAL.finditer(code_of(line)):
                if WORDS.search(m.group(1)):
                    found.append(f"{path.relative_to(root)}:{number}: \"{m.group(1)[:70]}\"")
    for f in found:
        print(f)
    if found:
        print(f"{len(found)} texts outside the catalogue: move each into a Texts.def with its Japanese, "
              "or mark a line of data with // data")
        return 1
    print("every text of jgtool stands in the catalogue")
    return 0


if __name__ == "__main__":
    sys.exit(main())
