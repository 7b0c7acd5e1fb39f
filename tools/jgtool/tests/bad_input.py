#!/usr/bin/env python3
"""jgtool check and jgtool svg on inputs nobody should give them.

An empty file, random bytes, a line of 64 MB, a million lines, file names
full of markup: every run ends with the documented exit code, at most one
line on standard error, no crash, within a generous time; every picture is
well-formed XML in which nothing from outside became markup.

Usage: bad_input.py JGTOOL WORKDIR
"""
import os
import random
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
failures = []


def run(jgtool, args, expect_code, stdout_has=None, stderr_has=None, limit=120):
    started = time.monotonic()
    r = subprocess.run([jgtool] + args, capture_output=True, timeout=limit)
    took = time.monotonic() - started
    what = "jgtool " + " ".join(os.path.basename(a) for a in args)
    if r.returncode != expect_code:
        failures.append(f"{what}: exit code {r.returncode}, expected {expect_code}; {r.stderr[:300]!r}")
    err = r.stderr.decode("utf-8", "replace")
    if err.count("\n") > 1 or (err and not err.endswith("\n")):
        failures.append(f"{what}: standard error is not one line: {err[:300]!r}")
    if stderr_has and stderr_has not in err:
        failures.append(f"{what}: standard error lacks {stderr_has!r}: {err[:300]!r}")
    out = r.stdout.decode("utf-8", "replace")
    if stdout_has and stdout_has not in out:
        failures.append(f"{what}: standard output lacks {stdout_has!r}: {out[-300:]!r}")
    print(f"{what}: exit {r.returncode} in {took:.1f} s")
    return out


def well_formed(path):
    try:
        return ET.parse(path).getroot()
    except ET.ParseError as e:
        failures.append(f"{path}: not well-formed XML: {e}")
        return None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    jgtool, work = sys.argv[1:]
    os.makedirs(work, exist_ok=True)

    def file(name, data):
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    header = b"hzs 420 297\r\nhn 0 0 100 100\r\nlc2\r\n"
    empty = file("empty.txt", b"")
    noise = file("noise.bin", random.Random(318).randbytes(1 << 20))
    long_junk = file("long-junk.txt", b"a" * (64 << 20) + b"\r\n")
    long_comment = file("long-comment.txt", b"h#" + b"x" * (64 << 20) + b"\r\n")
    long = b"<&>" + b"t" * (64 << 20) + b"</&>"
    long_text = file("long-text.txt", header + b'ch 0 0 1 0 "' + long + b"\r\n")
    long_command_text = file("long-command-text.txt", b'ch 0 0 1 0 "\r\n' + long + b"\r\n")
    million = file("million.txt", b"0 0 1 1\r\n" * 1000000)
    million_bad = file("million-bad.txt", b"x\r\n" * 1000000)
    host_million = file("host-million.txt", header + b"".join(
        b"%d %d %d %d\r\n" % (i % 1000, i // 1000, i % 1000 + 1, i // 1000 + 1) for i in range(1000000)))
    small = file("small.txt", header + b"0 0 10 10\r\n")

    # check
    run(jgtool, ["check", empty], 1, stdout_has="empty file")
    run(jgtool, ["check", noise], 1, stdout_has="problems")
    run(jgtool, ["check", long_junk], 1, stdout_has="long-junk.txt:1: not a command")
    run(jgtool, ["check", long_comment], 0, stdout_has="1 line, 1 command, no problem")
    run(jgtool, ["check", long_command_text], 0, stdout_has="2 lines, 1 command, no problem")
    run(jgtool, ["check", million], 0, stdout_has="1000000 lines, 1000000 commands, no problem")
    run(jgtool, ["check", million_bad], 1, stdout_has="999000 more problems not listed")
    run(jgtool, ["check", "--json", million_bad], 1, stdout_has='"problemCount": 1000000')

    # svg
    out = os.path.join(work, "out.svg")
    run(jgtool, ["svg", empty, "-o", out], 2, stderr_has="is empty")
    run(jgtool, ["svg", noise, "-o", out], 2, stderr_has="holds no record of the host")
    run(jgtool, ["svg", long_junk, "-o", out], 2, stderr_has="holds no record of the host")
    run(jgtool, ["svg", small, "--result", empty, "-o", out], 2, stderr_has="holds no command")
    run(jgtool, ["svg", small, "--result", noise, "-o", out], 2, stderr_has="holds no command")
    for name, args in {
        "a text of 64 MB": [long_text],
        "a command text of 64 MB": [small, "--result", long_command_text],
        "a million lines": [host_million, "--result", million],
    }.items():
        run(jgtool, ["svg"] + args + ["-o", out], 0)
        root = well_formed(out)
        if root is not None and name.startswith("a text"):
            texts = [t for t in root.iter(SVG + "text") if t.text and t.text.startswith("<&>")]
            if not texts or texts[0].text != long.decode():
                failures.append(f"{name}: the text did not come through whole and escaped")

    # Names and texts from outside stay text.
    if os.name == "posix":
        hostile = file('a<b>&"c\'.txt', header + b'ch 0 0 1 0 "</text><script>x</script>\r\nBL 5 5 "]]><!--\r\n')
        run(jgtool, ["svg", hostile, "--result", hostile, "-o", out], 0,
            stderr_has="problems")  # the host's records are no commands
        root = well_formed(out)
        if root is not None:
            if any(e.tag.endswith("script") for e in root.iter()):
                failures.append("a script element came out of a text")
            title = root.find(SVG + "title")
            if title is None or 'a<b>&"c\'.txt' not in title.text:
                failures.append("the file name is not the title's text")

    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
