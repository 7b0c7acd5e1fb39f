#!/usr/bin/env python3
"""jgtool run on programs that write commands, leave the file alone, fail,
crash, hang, delete the file or write what the library never writes, and on
a script: the exit code, the report's lines, the folder laid out and
removed, the JSON report and the picture.

Usage: run_cases.py JGTOOL MOVE_SELECTION RUN_PROBE WORKDIR [EMULATOR...]
Natively the script case is examples/scripts/move.py under Python; under an
emulator (Wine) it is examples/scripts/replace.js under cscript.
"""
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))


def main():
    tool, move, probe, work = (os.path.abspath(a) for a in sys.argv[1:5])
    emulator = sys.argv[5:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []
    cases = 0

    def run(name, args, code, patterns, cwd=work):
        nonlocal cases
        cases += 1
        r = subprocess.run(emulator + [tool, "run", *args], cwd=cwd, capture_output=True, timeout=300)
        out = r.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
        problems = []
        if r.returncode != code:
            problems.append(f"exit {r.returncode}, expected {code}")
        for p in patterns:
            if not re.search(p, out, re.M):
                problems.append(f"no line matching {p!r}")
        if problems:
            failures.append(f"{name}: {'; '.join(problems)}\n{out}{r.stderr.decode('utf-8', 'replace')}")
        return out

    # The folder: Japanese, with a blank, removed afterwards.
    out = run("writes commands", ["--", move, "1", "102"], 0,
              [r"^folder: .*外部変形 テスト \(removed\)$", r"^exit code: 0$", r"^JWC_TEMP.TXT: written back$",
               r"^  JWC_TEMP.TXT: \d+ lines, \d+ commands, no problem$", r"^adds: line \d+, arc 2, text \d+"])
    folder = re.search(r"^folder: (.*) \(removed\)$", out, re.M)
    if folder and not emulator and os.path.exists(folder.group(1)):
        failures.append(f"the folder {folder.group(1)} was not removed")
    run("bad argument", ["--", move, "99", "1"], 3,
        [r"^exit code: 2$", r"^standard error:\n  usage: move_selection",
         r"^JWC_TEMP.TXT: left as the host wrote it: the host treats the run as cancelled$"])
    run("crash", ["--", probe, "crash"], 3, [r"^the program crashed: ended by (signal|exception)"])
    run("hang", ["--timeout", "1", "--", probe, "hang"], 3, [r"^the program ran past 1 s and was ended$"])
    run("deletes the file", ["--", probe, "delete"], 1, [r"^JWC_TEMP.TXT: missing"])
    run("writes what the library never writes", ["--", probe, "garbage"], 1,
        [r"^  JWC_TEMP.TXT:1: an extra or a missing blank$", r"^  JWC_TEMP.TXT: 2 lines, 1 command, 1 problem$",
         r"^adds: circle 1$"])
    run("no such program", ["--", "no-such-program-here"], 3, [r"^the program could not be started: "])

    # --keep: the folder stays with the exchange file, the program and jgtool.
    kept = os.path.join(work, "kept 保存")
    run("keep", ["--keep", kept, "--", move, "1", "102"], 0, [r"\(kept\)$"])
    names = sorted(os.listdir(kept)) if os.path.isdir(kept) else []
    exe = ".exe" if emulator else ""
    if names != sorted(["JWC_TEMP.TXT", "jgtool" + exe, os.path.basename(move)]):
        failures.append(f"keep: the folder holds {names}")
    run("keep an occupied folder", ["--keep", kept, "--", move, "1", "102"], 2, [])

    # --json and --svg.
    cases += 1
    r = subprocess.run(emulator + [tool, "run", "--json", "--svg", "run.svg", "--", move, "1", "102"], cwd=work,
                       capture_output=True)
    try:
        report = json.loads(r.stdout.decode("utf-8"))
        ok = (r.returncode == 0 and report["exitCode"] == 0 and report["exchangeFile"] == "written"
              and report["check"]["problemCount"] == 0 and report["adds"]["arc"] == 2 and report["result"] == 0
              and "<svg" in open(os.path.join(work, "run.svg"), encoding="utf-8").read(200))
    except (ValueError, KeyError, OSError) as e:
        ok = False
        report = e
    if not ok:
        failures.append(f"--json --svg: exit {r.returncode}: {report}")

    # A script: natively Python, under Wine JScript with Japanese arguments.
    if emulator:
        run("JScript", ["--selection", os.path.join(ROOT, "examples", "tests", "texts.txt"), "--",
                        "cscript", "//nologo", os.path.join(ROOT, "examples", "scripts", "replace.js"),
                        "文字列", "テキスト"], 0,
            [r"^standard output:\n  replace.js: 4 replaced$", r"^JWC_TEMP.TXT: written back$", r"^adds: .*text \d+"])
    else:
        run("Python", ["--", sys.executable, "move.py", "10", "0"], 0,
            [r"^JWC_TEMP.TXT: written back$", r"no problem$", r"^adds: line \d+"],
            cwd=os.path.join(ROOT, "examples", "scripts"))

    for f in failures:
        print(f)
    print(f"{cases - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
