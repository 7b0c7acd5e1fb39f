#!/usr/bin/env python3
"""mirror.py [DEG]: mirrors the whole selection about the line through the
centre of the selection area at DEG degrees (default 90: left and right
change places; 0: up and down).

A transformation program in Python that leaves the geometry to jgtool:
"jgtool transform" reads JWC_TEMP.TXT (in the current folder), mirrors every
entity exactly (an arc's angles run the other way, a text is laid in the
mirrored box reading forwards, a dimension's text stays readable) and saves
the commands into the file. move.py beside it shows how a script changes
the coordinates itself, for the work that no built-in step does.

jgtool is taken from the environment variable JGTOOL, else from beside this
script, else from PATH. On a bad argument the exchange file is left as the
host wrote it and the exit code is 2; when jgtool fails, its exit code.
"""
import os
import shutil
import subprocess
import sys


def find_jgtool():
    beside = os.path.join(os.path.dirname(os.path.abspath(__file__)), "jgtool")
    for candidate in (os.environ.get("JGTOOL"), beside, beside + ".exe"):
        if candidate and os.path.isfile(candidate):
            return candidate
    return shutil.which("jgtool")


def main(args):
    if len(args) > 1:
        print("usage: mirror.py [DEG]", file=sys.stderr)
        return 2
    jgtool = find_jgtool()
    if jgtool is None:
        print("mirror.py: jgtool not found (set JGTOOL or put jgtool beside this script)", file=sys.stderr)
        return 2
    angle = args[0] if args else "90"
    # jgtool checks the angle (full-width digits too) and names a bad one.
    return subprocess.run([jgtool, "transform", "--about", "centre", "--mirror", angle]).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
