#!/usr/bin/env python3
"""What the command prompt shows and reads of jgtool.exe, under Wine.

- On a console, the characters themselves, whatever the console's code
  page, on standard output and standard error, data in UTF-8 and in code
  page 932 alike (UTF-8 bytes written as they
  are would be read in the code page and come out garbled). Wine runs in a
  pseudo terminal (script(1)), so that the standard streams are a console,
  and shows the console's characters on the terminal in UTF-8.
- Sent to a file, text for people in the console's code page: code page
  932 for a Japanese user (a character it cannot hold as "?"), UTF-8 after
  chcp 65001; without a console, the ANSI code page. The log that
  JGTOOL_MESSAGES names keeps every character, in UTF-8.
- The user's language from the locale (Wine's interface language), and
  JGTOOL_LANG=en over it.

    console_check.py WINE JGTOOL.EXE SAMPLE WORK   (SAMPLE: an exchange file in
                                                  code page 932 that holds 洋室)
Exit code 77 (skipped) when script(1) is missing."""
import os
import re
import shutil
import subprocess
import sys

# The terminal's escape sequences that Wine's console writes (cursor moves,
# erasing) between the characters.
ESCAPE = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")


def environment(**settings):
    env = dict(os.environ, LC_ALL="ja_JP.UTF-8")
    env.pop("JGTOOL_LANG", None)
    for name, value in settings.items():
        env[name] = value
    return env


def on_console(wine, work, command, env):
    """What a console shows of a command line (cmd /c COMMAND)."""
    log = os.path.join(work, "console.log")
    subprocess.run(["script", "-qec", f"{wine} cmd /c {command}", log], env=env, cwd=work,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
    with open(log, encoding="utf-8", errors="replace") as f:
        # Wine draws a blank as a cursor move: compare without blanks.
        return ESCAPE.sub("", f.read()).replace(" ", "")


def main():
    wine, tool, sample, work = sys.argv[1:5]
    if not shutil.which("script"):
        print("skipped: script(1) is missing")
        return 77
    os.makedirs(work, exist_ok=True)
    shutil.copy(tool, os.path.join(work, "jgtool.exe"))
    failures = []

    def expect(what, shown, expected):
        if expected.replace(" ", "") not in shown.replace(" ", ""):
            failures.append(f"{what}: {expected!r} not in {shown[:300]!r}")

    # On a console.
    expect("--help on a console", on_console(wine, work, "jgtool.exe --help", environment()),
           "-h,--help この説明を表示して終わります")
    # Beyond code page 932 too (Wine's terminal shows no character beyond
    # the BMP: it writes each half of a surrogate pair as U+FFFD).
    expect("an error on a console", on_console(wine, work, "jgtool.exe 日本café한국", environment()),
           "'日本café한국' というコマンドはありません")
    expect("JGTOOL_LANG=en on a console", on_console(wine, work, "jgtool.exe 日本", environment(JGTOOL_LANG="en")),
           "unknown command '日本'")
    # Data as characters too: UTF-8 (read's), and commands in code page 932
    # (emit of an exchange file in the ANSI code page).
    shutil.copy(sample, os.path.join(work, "JWC_TEMP.TXT"))
    expect("read --tsv on a console", on_console(wine, work, "jgtool.exe read --tsv JWC_TEMP.TXT", environment()),
           '"洋室"')
    expect("emit on a console", on_console(wine, work, "jgtool.exe emit JWC_TEMP.TXT", environment()),
           'cn"$ＭＳ ゴシック')

    # Sent to a file, without a console: the ANSI code page (932); the log
    # keeps every character.
    log = os.path.join(work, "messages.txt")
    if os.path.exists(log):
        os.remove(log)
    r = subprocess.run([wine, "jgtool.exe", "read", "無い😀.txt"], cwd=work, capture_output=True,
                       env=environment(JGTOOL_MESSAGES=subprocess.run(["winepath", "-w", log], capture_output=True,
                                                                      text=True).stdout.strip()))
    expect("an error sent to a file", r.stderr.decode("cp932", "replace"), "jgtool: 無い??.txt を読めません")
    with open(log, encoding="utf-8") as f:
        expect("the log of JGTOOL_MESSAGES", f.read(), "jgtool read: 無い😀.txt を読めません")
    r = subprocess.run([wine, "jgtool.exe", "--help"], cwd=work, capture_output=True, env=environment())
    expect("--help sent to a file", r.stdout.decode("cp932", "replace"), "使い方: jgtool")
    r = subprocess.run([wine, "jgtool.exe", "read", "無い.txt"], cwd=work, capture_output=True,
                       env=environment(JGTOOL_LANG="en"))
    expect("JGTOOL_LANG=en sent to a file", r.stderr.decode("cp932", "replace"), "jgtool: cannot read 無い.txt")

    # Sent to a file from a console: the console's code page.
    with open(os.path.join(work, "utf8.bat"), "w", newline="\r\n") as f:
        f.write("@chcp 65001 >nul\n@jgtool.exe read missing.txt 2> utf8.txt\n")
    on_console(wine, work, "utf8.bat", environment())
    with open(os.path.join(work, "utf8.txt"), "rb") as f:
        expect("an error sent to a file after chcp 65001", f.read().decode("utf-8", "replace"),
               "jgtool: missing.txt を読めません")

    for f in failures:
        print("FAIL:", f)
    print("ok" if not failures else f"{len(failures)} cases failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
