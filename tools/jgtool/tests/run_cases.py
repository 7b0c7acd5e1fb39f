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

    # The report is text for people: on Windows, sent to a file, in the
    # console's code page (932 under Wine's Japanese locale); --json is
    # data, in UTF-8.
    def run(name, args, code, patterns, cwd=work):
        nonlocal cases
        cases += 1
        r = subprocess.run(emulator + [tool, "run", *args], cwd=cwd, capture_output=True, timeout=300)
        text = "cp932" if emulator and "--json" not in args else "utf-8"
        out = r.stdout.decode(text, "replace").replace("\r\n", "\n")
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

    # Programs started as the system starts them, by kind and by a bare
    # name; one that cannot start; output in the ANSI code page (code page
    # 932) shown as text; a jgtool call whose message no console shows
    # (its standard error thrown away, as a hidden window does), listed
    # among the messages of jgtool and kept in jgtool-error.txt.
    scripts = os.path.join(work, "scripts")
    os.makedirs(scripts)
    said = "図面を更新しました"
    bad = "jgtool write: bad.ops:1:1: unknown operation \"S_Colour\""
    if emulator:
        files = {"say.js": 'WScript.Echo("js: " + WScript.Arguments(0));\r\n',
                 "layers.bat": "@echo layers: %1\r\n",
                 "japanese.bat": f"@echo {said}\r\n@echo {said}>&2\r\n",
                 "hidden.js": 'var shell = new ActiveXObject("WScript.Shell");\r\n'
                              'WScript.Quit(shell.Run("\\"" + shell.Environment("PROCESS")("JGTOOL") + '
                              '"\\" write " + WScript.Arguments(0), 0, true));\r\n'}
        kinds = [("JScript by its kind", ["say.js", "あ"], 0, [r"^standard output:\n  js: あ$"]),
                 ("a bare name finds a batch file", ["layers", "12"], 0, [r"^standard output:\n  layers: 12$"])]
        hidden = ["hidden.js", "bad.ops"]
    else:
        files = {"say.py": 'import sys\nprint("py: " + sys.argv[1])\n',
                 "japanese.sh": f"echo {said}\necho {said} >&2\n",
                 "hidden.sh": '"$JGTOOL" write "$1" 2>/dev/null\n',
                 os.path.join("bin", "layers"): 'echo "layers: $1"\n'}
        kinds = [("Python by its kind", ["say.py", "あ"], 0, [r"^standard output:\n  py: あ$"]),
                 ("a bare name on PATH", ["layers", "12"], 0, [r"^standard output:\n  layers: 12$"])]
        hidden = ["hidden.sh", "bad.ops"]
    files["bad.ops"] = "S_Colour 3 0\r\n"
    files["data.txt"] = "no program\r\n"
    os.makedirs(os.path.join(scripts, "bin"))
    for name, text in files.items():
        with open(os.path.join(scripts, name), "wb") as f:
            f.write(text.encode("cp932"))
    if not emulator:
        os.chmod(os.path.join(scripts, "bin", "layers"), 0o755)
    os.environ["PATH"] = os.path.join(scripts, "bin") + os.pathsep + os.environ["PATH"]
    japanese = "japanese.bat" if emulator else "japanese.sh"
    cases_by_kind = kinds + [
        ("cannot start", ["data.txt"], 3,
         [r"^the program could not be started: data.txt is no program the system starts.*"
          r"as in: jgtool run -- cscript //nologo x.js$"]),
        ("not found", ["no-such-script"], 3, [r"^the program could not be started: no-such-script was not found: "]),
        ("code page 932", [japanese], 0, [rf"^standard output:\n  {said}$", rf"^standard error:\n  {said}$"]),
        ("a hidden jgtool failure", ["--keep", os.path.join(work, "hidden"), "--"] + hidden, 3,
         [r"^exit code: 2$", "^messages of jgtool:\n  " + re.escape(bad) + "$"]),
    ]
    for name, args, code, patterns in cases_by_kind:
        run(name, args if "--" in args else ["--"] + args, code, patterns, cwd=scripts)
    try:
        with open(os.path.join(work, "hidden", "jgtool-error.txt"), encoding="utf-8-sig") as f:
            log = f.read().splitlines()
        if len(log) != 2 or not re.search(r"jgtool(\.exe)? write bad\.ops$", log[0]) or \
                log[1] != bad.replace("jgtool write: ", ""):
            failures.append(f"jgtool-error.txt holds {log}")
    except OSError as e:
        failures.append(f"no jgtool-error.txt: {e}")
    cases += 1
    r = subprocess.run(emulator + [tool, "run", "--json", "--"] + hidden, cwd=scripts, capture_output=True)
    r2 = subprocess.run(emulator + [tool, "run", "--json", "--", japanese], cwd=scripts, capture_output=True)
    try:
        report, said_report = json.loads(r.stdout.decode("utf-8")), json.loads(r2.stdout.decode("utf-8"))
        ok = (report["messages"] == [bad] and said_report["stdout"].splitlines() == [said]
              and said_report["stderr"].splitlines() == [said])
    except (ValueError, KeyError) as e:
        ok, report = False, e
    if not ok:
        failures.append(f"--json messages and code page 932: {report} {r2.stdout!r}")

    for f in failures:
        print(f)
    print(f"{cases - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
