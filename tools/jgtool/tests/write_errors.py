#!/usr/bin/env python3
"""jgtool write on bad operation lines, in both forms: each case is a good
line followed by a bad one, and must end with exit code 2, the message
OPS:2:COLUMN: reason as the only output, and the exchange file byte for byte
as it was, with nothing else left in its folder but jgtool-error.txt, which
holds the command line and the message.

Usage: write_errors.py JGTOOL WORKDIR [EMULATOR...]
"""
import os
import shutil
import subprocess
import sys

ATT = '"att": {"IPNo": 0, "LGrp": 0, "Lay": 0, "Col": 2, "Ltp": 1, "Wid": 3, "Attr": 0}'
TEXT = ('"no": 0, "cc": 0, "cn": 0, "mw": 4, "mh": 5, "md": 1, "x1": 0, "y1": 0, "x2": 1, "y2": 0, "fo": "f", '
        '"st": "s"')

# (the bad line as bytes or text, the expected "COLUMN: reason")
CASES = [
    # plain lines
    ("S_Foo 1", '1: unknown operation "S_Foo"'),
    ("S_Col 3", "8: S_Col takes 2 values (col mode), 1 given"),
    ("S_Attr 1 2", "11: S_Attr takes 1 value (att) or 5 values (at1 at2 at3 at4 at5), 2 given"),
    ("S_Col 3.5 0", "7: a whole number is expected, not '3.5'"),
    ("S_Line 0 0 abc 0", "12: a number is expected, not 'abc'"),
    ("S_Circle 0 0 inf", "14: a number is expected, not 'inf'"),
    ("S_Circle 0 0 1e400", "14: 1e400 is outside the range of a number"),
    ("S_Col 99999999999 0", "7: 99999999999 is outside the range of a whole number (-2147483648..2147483647)"),
    ('S_Text 0 0 0 1 0 "abc', "18: a text without its closing quotation mark"),
    ('S_Text 0 0 0 1 0 ab"c', "20: a quotation mark inside a value: put the whole text in quotation marks"),
    ('S_Text 0 0 0 1 0 "文字"x', "22: a blank is missing after the closing quotation mark"),
    ('S_Text "0" 0 0 1 0 "x"', "8: a number is expected, not a text in quotation marks"),
    ('"S_Col" 3 0', "1: a line begins with the name of an operation or an entity kind"),
    ("line 0 0 0", "11: line takes 12 values, 3 given"),
    # a text's box: eight numbers after its fields, or none
    ('text 0 0 0 2 1 0 0 0 0 1 3 3 0 0 0 1 0 "f" "s" 0 0', "51: text takes 19 values (27 with its box), 21 given"),
    ('text 0 0 0 2 1 0 0 0 0 1 3 3 0 0 0 1 0 "f" "s" 0 0 1 0 1 1 0 x', "62: the box takes numbers (or null), not 'x'"),
    ('S_Col "a""""b"', "15: S_Col takes 2 values (col mode), 1 given"),
    ("S_EntAll -1 -1 10 -1 -1 -1 -1 -1",
     "1: Col 10 gives solids the RGB value of SolidCol: give SolidCol (red + green * 256 + blue * 65536)"),
    # JSON lines
    ('{"op": "S_Col", "col": 3}', '1: S_Col needs "mode" (its fields: col, mode)'),
    ('{"op": "S_Col", "col": 3, "mode": 0, "colour": 1}', '38: unknown field "colour" of S_Col (its fields: col, mode)'),
    ('{"op": "S_Col", "col": "3", "mode": 0}', '24: "col" must be a whole number'),
    ('{"op": "S_Col", "col": 3.0, "mode": 0}', '24: "col" must be a whole number'),
    ('{"op": "S_Text", "no": 0, "x1": 0, "y1": 0, "x2": 1, "y2": 0, "m": 5}', '68: "m" must be a text in quotation marks'),
    ('{"op": "S_Bar"}', '8: unknown operation "S_Bar"'),
    ('{"op": "S_EntAll", "overrides": {"Col": 10}}',
     "1: Col 10 gives solids the RGB value of SolidCol: give SolidCol (red + green * 256 + blue * 65536)"),
    ('{"op": "S_EntAll", "overrides": {"Layer": 1}}', '34: unknown override "Layer" (LGrp, Lay, Col, Ltp, Wid, TextCol, TextCode, SolidCol)'),
    ("{}", '1: an object needs "op" (an operation) or "kind" (an entity)'),
    ('{"op": "S_Col", "kind": "line"}', '25: an object is an operation ("op") or an entity ("kind"), not both'),
    ('{"kind": "blob"}', '10: unknown kind "blob"'),
    ('{"kind": "circle", ' + ATT + ', "cx": 0, "cy": 0}', '1: "cr" is missing'),
    ('{"kind": "circle", ' + ATT + ', "cx": 0, "cy": 0, "cr": 1, "r": 2}', '129: unknown field "r"'),
    ('{"kind": "circle", "att": {"IPNo": 0, "LGrp": 0}, "cx": 0, "cy": 0, "cr": 1}', '27: "Lay" is missing'),
    ('{"kind": "line", "yn": 2}', '24: "yn" must be 1, the code of line'),
    # a box only where read prints one, and in its form
    ('{"kind": "text", ' + ATT + ', ' + TEXT + ', "box": [[0, 0]]}',
     '219: "box" must be four corners [x, y] of numbers, as read prints it'),
    ('{"kind": "circle", ' + ATT + ', "cx": 0, "cy": 0, "cr": 1, "box": [[0, 0], [1, 0], [1, 1], [0, 1]]}',
     '129: unknown field "box"'),
    ('{"kind": "dimension", ' + ATT + ', "lin": {' + ATT + ', "CrvNo": 0, "x1": 0, "y1": 0, "x2": 1, "y2": 0, '
     '"box": 1}, "txt": {' + ATT + ', ' + TEXT + '}}', '243: unknown field "box"'),
    ('{"op": "S_Col", "col": 3, "mode": 0', "36: ',' or '}' is missing"),
    ('{"op": "S_Col", "col": 3, "mode": 0} x', "38: text after the end of the JSON value"),
    ('{"op": "S_Col", "col": 03, "mode": 0}', "24: a number with a leading zero"),
    ('{"op": "S_Comment", "s": "\\ud800"}', "27: a high surrogate escape without its low surrogate"),
    ('{"op": "S_Comment", "s": "\\x"}', "27: an unknown escape \\x"),
    ('{"op": "S_Comment", "s": "a\tb"}', "28: a control character inside a string (write it as an escape)"),
    # code page 932 bytes given as UTF-8: the column of the first bad byte
    ('S_Text 0 0 0 1 0 "'.encode() + "文字".encode("cp932") + b'"',
     "19: bytes that are not UTF-8 (give --encoding ansi for the ANSI code page, or save the operations in UTF-8)"),
]


def main():
    tool, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    emulator = sys.argv[3:]
    fixture = os.path.join(os.path.dirname(__file__), "..", "..", "..", "tests", "fixtures", "all_records.txt")
    original = open(fixture, "rb").read()
    folder = os.path.join(work, "外部変形 テスト")
    failures = []
    for bad, expected in CASES:
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(folder)
        with open(os.path.join(folder, "JWC_TEMP.TXT"), "wb") as f:
            f.write(original)
        line = bad if isinstance(bad, bytes) else bad.encode()
        with open(os.path.join(folder, "ops.txt"), "wb") as f:
            f.write(b"S_Col 3 0\r\n" + line + b"\r\n")
        run = subprocess.run(emulator + [tool, "write", "ops.txt"], cwd=folder, capture_output=True)
        want = "ops.txt:2:" + expected + "\n"
        got = run.stderr.decode("utf-8", "replace").replace("\r\n", "\n")
        left = sorted(os.listdir(folder))
        kept = open(os.path.join(folder, "JWC_TEMP.TXT"), "rb").read() == original
        logged = open(os.path.join(folder, "jgtool-error.txt"), encoding="utf-8-sig").read().splitlines()[1:] \
            if "jgtool-error.txt" in left else []
        if run.returncode != 2 or got != want or run.stdout or not kept or logged != [want[:-1]] or \
                left != ["JWC_TEMP.TXT", "jgtool-error.txt", "ops.txt"]:
            failures.append(f"{bad!r}: exit {run.returncode}, stderr {got!r} (expected {want!r}), "
                            f"stdout {run.stdout[:80]!r}, file kept {kept}, folder {left}")
    # Lines end at CR LF, a lone CR or a lone LF.
    with open(os.path.join(folder, "ops.txt"), "wb") as f:
        f.write(b"S_Col 3 0\rS_Lay 1\nS_Foo\r\n")
    run = subprocess.run(emulator + [tool, "write", "ops.txt"], cwd=folder, capture_output=True)
    if run.returncode != 2 or run.stderr.replace(b"\r\n", b"\n") != b'ops.txt:3:1: unknown operation "S_Foo"\n':
        failures.append(f"line ends: exit {run.returncode}, stderr {run.stderr!r}")
    # The same bytes in the ANSI code page, when asked for, are carried out.
    with open(os.path.join(folder, "ops.txt"), "wb") as f:
        f.write('S_Text 0 0 0 1 0 "文字"\r\n'.encode("cp932"))
    run = subprocess.run(emulator + [tool, "write", "--encoding", "ansi", "--dry-run", "ops.txt"], cwd=folder,
                         capture_output=True)
    if run.returncode != 0 or run.stdout != 'ch 0 0 1 0 "\r\n文字\r\n'.encode("cp932"):
        failures.append(f"--encoding ansi: exit {run.returncode}, stdout {run.stdout!r}, stderr {run.stderr!r}")
    for f in failures:
        print(f)
    print(f"{len(CASES) + 2 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
