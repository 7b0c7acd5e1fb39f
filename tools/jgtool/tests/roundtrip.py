#!/usr/bin/env python3
"""The round trip of a script that changes nothing: for generated
selections, `jgtool read --lines FILE | jgtool write --to FILE` (and the same
through tab-separated lines, and with --polylines) must leave FILE with
exactly the bytes that `jgtool emit FILE` prints, that is what S_Init,
S_EntAll (S_EntAllp) and SaveTempFile write.

Usage: roundtrip.py JGTOOL GEN WORKDIR [EMULATOR...]
GEN is the selection generator of the benchmarks (a native program).
"""
import os
import shutil
import subprocess
import sys

# entities, seed, encoding, share of lines in polylines, share of texts
SELECTIONS = [
    (2000, 11, "cp932", "0.1", "0.1"),
    (2000, 12, "utf8", "0.5", "0.3"),
    (300, 13, "utf8", "0.9", "0.45"),
]


def main():
    tool, gen, work = (os.path.abspath(a) for a in sys.argv[1:4])
    emulator = sys.argv[4:]

    def jgtool(*args):
        run = subprocess.run(emulator + [tool, *args], cwd=work, capture_output=True)
        if run.returncode != 0:
            raise RuntimeError(f"jgtool {' '.join(args)}: exit {run.returncode}: {run.stderr!r}")
        return run.stdout

    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = 0
    cases = 0
    for entities, seed, encoding, polylines, texts in SELECTIONS:
        name = f"{entities}-{seed}-{encoding}"
        source = os.path.join(work, name + ".txt")
        subprocess.run([gen, str(entities), str(seed), source, encoding, polylines, texts], check=True)
        for form, grouped in (("--lines", False), ("--tsv", False), ("--lines", True)):
            cases += 1
            selection = os.path.join(work, "selection.txt")
            target = os.path.join(work, "JWC_TEMP.TXT")
            shutil.copyfile(source, target)
            jgtool("read", form, "JWC_TEMP.TXT", "-o", selection)
            jgtool("write", *(["--polylines"] if grouped else []), "selection.txt")
            expected = jgtool("emit", *(["--polylines"] if grouped else []), source)
            got = open(target, "rb").read()
            if got != expected:
                failures += 1
                at = next((k for k in range(min(len(got), len(expected))) if got[k] != expected[k]), None)
                print(f"{name} {form}{' --polylines' if grouped else ''}: {len(got)} bytes against "
                      f"{len(expected)}, first difference at byte {at}")
    print(f"{cases - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
