#!/usr/bin/env bash
# The release packages as an author gets them. scripts/release builds the
# Windows zip and the Linux tarball; each is unpacked into a fresh folder
# named "外部変形 テスト" and used from there as its read-me says:
#
# - the zip under Wine: k318.exe on the sample (OK writes hq back), the
#   JScript example through jgtool.exe run, the C++ examples built against
#   the unpacked library with its toolchain file and tried with jgtool.exe
#   run;
# - the tarball natively: a read/write round trip of the sample, move.py
#   and the C++ examples built against the unpacked library, through
#   jgtool run;
# - both: jgtool's language (Japanese for a Japanese user, English when
#   JGTOOL_LANG=en asks), the one version number, the read-mes' encoding, every link of
#   the documents leading to a file in the package (check_links.py), and
#   no file of the build machine (object files, logs, CMake's caches, this
#   machine's paths).
#
# Usage: release_test.sh   (reuses build/windows; JOBS as for scripts/release)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
export LC_ALL=ja_JP.UTF-8 # Japanese captions and code page 932 under Wine
# jgtool speaks the user's language, Japanese here: the cases read its
# English texts, but for the one on the language itself.
export JGTOOL_LANG=en
source scripts/wine-env
source scripts/xvfb-env

version=$(sed -n 's/^project(JwwGaibu VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip=$root/dist/JwwGaibu-$version-win64.zip
tarball=$root/dist/JwwGaibu-$version-linux-x86_64.tar.gz
folder="外部変形 テスト"
title='k318 - 取り込みテスト（１）'
bom=$'\xEF\xBB\xBF'

work=$(mktemp -d)
kpid=
cleanup() {
  [ -n "$kpid" ] && kill "$kpid" 2>/dev/null
  wine_stop
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

echo "release: scripts/release"
rm -f "$zip" "$tarball"
scripts/release >"$work/release.log" 2>&1 || {
  echo "release: scripts/release failed:"
  tail -30 "$work/release.log" | sed 's/^/    /'
  exit 1
}

# A package without the API reference says why in the release's log.
awk '/^release: the API reference/ { on = 1; print; next } on && /^    / { print; next } { on = 0 }' "$work/release.log"

passed=0
failed=0
errors=()
fail() { errors+=("$*"); }
begin() {
  name=$1
  errors=()
}
end() {
  if [ ${#errors[@]} -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok - $name"
  else
    failed=$((failed + 1))
    echo "not ok - $name"
    printf '    %s\n' "${errors[@]}"
  fi
}

# Runs a command in a folder, its output in $work/out and $work/err, its
# exit code in rc.
run_in() { # DIR COMMAND...
  local dir=$1
  shift
  (cd "$dir" && exec "$@") >"$work/out" 2>"$work/err" </dev/null
  rc=$?
}
expect_run() { # WHAT EXIT-CODE OUTPUT-REGEX
  [ "$rc" = "$2" ] || fail "$1: exit code $rc, expected $2; output: $(head -c 600 "$work/out" "$work/err")"
  grep -Eq "$3" "$work/out" || fail "$1: the output does not match '$3': $(head -c 600 "$work/out")"
}
same_file() { # GOT EXPECTED WHAT
  [ -f "$1" ] || { fail "$3: $1 is missing"; return; }
  cmp -s "$1" "$2" || fail "$3: $(basename "$1") differs from $2"
}

unpacked() { # ARCHIVE KIND: unpacks into a fresh folder and prints its top folder
  local into="$work/$2/$folder"
  mkdir -p "$into"
  case $1 in
  *.zip) unzip -q "$1" -d "$into" ;;
  *) tar -xzf "$1" -C "$into" ;;
  esac
  printf '%s\n' "$into/$(basename "${1%.zip}" .tar.gz)"
}

# What every package holds, and nothing of the build machine.
check_contents() { # TOP PROGRAMS...
  local top=$1
  shift
  local f
  for f in "$@" README.txt CHANGELOG.md include/JwwGaibu/JwwGaibu.h include/JwwGaibu/JwwCommands.h \
    include/JwwGaibu/JwwGeometry.h include/JwwGaibu/MyFunc.h include/JwwGaibu/detail/Private.h \
    include/JwwGaibu/detail/Visit.h lib/libJwwGaibu.a lib/cmake/JwwGaibu/JwwGaibuConfig.cmake \
    lib/cmake/JwwGaibu/JwwGaibuConfigVersion.cmake lib/cmake/JwwGaibu/JwwGaibuTargets.cmake \
    lib/cmake/JwwGaibu/mingw-w64-x86_64.cmake docs/html/index.html docs/model.md docs/scripting.md \
    docs/ja/model.md docs/ja/scripting.md docs/schema/entity.schema.json examples/CMakeLists.txt \
    examples/move_selection.cpp examples/replace_text.cpp examples/rotate_selection.cpp examples/scripts/move.py \
    examples/scripts/replace.js examples/scripts/count.bat examples/scripts/rotate.js examples/scripts/mirror.py \
    samples/JWC_TEMP.TXT samples/JWC_TEMP_UTF8.TXT; do
    [ -f "$top/$f" ] || fail "missing: $f"
  done
  for f in docs/*.png docs/*.svg; do
    [ -f "$top/$f" ] || fail "missing: $f"
  done
  local extra
  extra=$(cd "$top" && find . \( -name '*.o' -o -name '*.obj' -o -name '*.log' -o -name '*.dll' \
    -o \( -name '*.a' ! -name libJwwGaibu.a \) \
    -o -name CMakeCache.txt -o -name CMakeFiles -o -name _CPack_Packages -o -name 'cmake_install.cmake' \
    -o -path ./examples/scripts/tests -o -path ./examples/scripts/CMakeLists.txt \) -print)
  [ -z "$extra" ] || fail "files the author does not need: $(echo $extra)"
  # This machine's paths: the checkout anywhere; its usual places in the
  # CMake package (a package must find itself from wherever it is unpacked).
  extra=$(grep -rlF -e "$root" "$top")
  [ -z "$extra" ] || fail "the checkout's path $root in: $extra"
  extra=$(grep -rlE -e "$root|/work|/root|/usr/src" "$top/lib/cmake")
  [ -z "$extra" ] || fail "an absolute path of this machine in: $extra"
  grep -q "PACKAGE_VERSION \"$version\"" "$top/lib/cmake/JwwGaibu/JwwGaibuConfigVersion.cmake" ||
    fail "JwwGaibuConfigVersion.cmake does not say $version"
  [ ! -f "$top/docs/html/index.html" ] || grep -q '<div class="title">The exchange model' "$top/docs/html/index.html" ||
    fail "the API reference does not open with the model guide"
  python3 "$root/tests/release/check_links.py" "$top" >"$work/links" 2>&1 ||
    fail "links of the documents that do not resolve in the package: $(grep -v '^check_links: [0-9]' "$work/links" | head -20)"
}

# A read-me: the version in it; for Windows UTF-8 with the mark and CR LF
# after every line, for Linux plain LF.
check_readme() { # FILE windows|linux
  [ -f "$1" ] || return
  grep -q "$version" "$1" || fail "$(basename "$1") does not name version $version"
  if [ "$2" = windows ]; then
    [ "$(head -c 3 "$1")" = "$bom" ] || fail "$(basename "$1") does not begin with the UTF-8 mark"
    [ "$(grep -c $'[^\r]$\|^$' "$1")" = 0 ] || fail "$(basename "$1") has lines that do not end in CR LF"
  else
    ! grep -q $'\r' "$1" || fail "$(basename "$1") has CR in it"
  fi
  iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1 || fail "$(basename "$1") is not UTF-8"
}

# ---------------------------------------------------------------------------
# The zip, under Wine.

win=$(unpacked "$zip" windows)
begin "the zip holds the programs, the library, documents, examples, samples and read-mes; nothing else"
if [ -d "$win" ]; then
  check_contents "$win" k318.exe jgtool.exe README-ja.txt
  check_readme "$win/README.txt" windows
  check_readme "$win/README-ja.txt" windows
  for exe in k318.exe jgtool.exe; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$win/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | grep -i '^lib')
    [ -z "$dlls" ] || fail "$exe needs $(echo $dlls)"
  done
else
  fail "no folder JwwGaibu-$version-win64 at the top of the zip"
fi
end

xvfb_start || { echo "release: cannot start Xvfb"; exit 1; }
# A Wine server started without this display would leave k318 no window
# system: start it afresh here.
wine_stop
wine_start

begin "jgtool.exe --version names the package's version"
run_in "$win" wine ./jgtool.exe --version
expect_run "jgtool.exe --version" 0 "^jgtool $version"$'\r?$'
end

begin "jgtool.exe speaks Japanese to a Japanese user, and English when JGTOOL_LANG=en asks"
# Sent to a file, text for people is in code page 932, as the read-me says.
run_in "$win" env -u JGTOOL_LANG wine ./jgtool.exe --help
[ "$rc" = 0 ] && iconv -f cp932 -t utf-8 "$work/out" | grep -q "^使い方: jgtool" ||
  fail "jgtool.exe --help: exit code $rc, $(head -c 300 "$work/out" | iconv -f cp932 -t utf-8)"
iconv -f cp932 -t utf-8 "$work/out" | grep -q "この説明を表示して終わります" ||
  fail "jgtool.exe --help: the options are not described in Japanese"
run_in "$win" env -u JGTOOL_LANG wine ./jgtool.exe read 無い.txt
[ "$rc" = 2 ] && iconv -f cp932 -t utf-8 "$work/err" | grep -q "^jgtool: 無い.txt を読めません: そのファイルはありません" ||
  fail "jgtool.exe read of a missing file: exit code $rc, $(head -c 600 "$work/err" | iconv -f cp932 -t utf-8)"
run_in "$win" env JGTOOL_LANG=en wine ./jgtool.exe read 無い.txt
iconv -f cp932 -t utf-8 "$work/err" | grep -q "^jgtool: cannot read 無い.txt: no such file" ||
  fail "jgtool.exe read with JGTOOL_LANG=en: $(head -c 600 "$work/err" | iconv -f cp932 -t utf-8)"
end

begin "jgtool.exe transform --about centre --rotate 90 on the zip's sample, byte for byte"
cp "$win/samples/JWC_TEMP.TXT" "$win/JWC_TEMP.TXT"
run_in "$win" wine ./jgtool.exe transform --about centre --rotate 90
[ "$rc" = 0 ] || fail "jgtool.exe transform: exit code $rc: $(head -c 600 "$work/err")"
grep -q "1 block insertion left out" "$work/err" ||
  fail "jgtool.exe transform: the block left out is not named: $(head -c 600 "$work/err")"
same_file "$win/JWC_TEMP.TXT" tools/jgtool/tests/expected/sample.rotate-90-about-centre.txt "transform"
cp "$win/samples/JWC_TEMP.TXT" "$win/JWC_TEMP.TXT"
run_in "$win" wine ./jgtool.exe transform --dry-run --about centre --rotate ９０
same_file "$work/out" tools/jgtool/tests/expected/sample.rotate-90-about-centre.txt "transform --dry-run --rotate ９０"
same_file "$win/JWC_TEMP.TXT" "$win/samples/JWC_TEMP.TXT" "transform --dry-run leaves JWC_TEMP.TXT"
end

begin "k318.exe in the unpacked folder: Alt+Y writes hq back"
cp samples/JWC_TEMP.TXT "$win/JWC_TEMP.TXT"
(cd "$win" && exec wine ./k318.exe) </dev/null >"$work/k318.log" 2>&1 &
kpid=$!
wid=$(timeout 40 xdotool search --sync --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
if [ -n "$wid" ]; then
  sleep 0.7 # the message loop takes keys a moment after the window shows
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key alt+y
    for _ in $(seq 1 50); do
      kill -0 "$kpid" 2>/dev/null || break
      sleep 0.2
    done
    kill -0 "$kpid" 2>/dev/null || break
  done
  if kill -0 "$kpid" 2>/dev/null; then
    fail "k318 did not end after Alt+Y"
  else
    wait "$kpid"
    krc=$?
    kpid=
    [ "$krc" = 0 ] || fail "k318: exit code $krc"
    [ "$(od -An -tx1 "$win/JWC_TEMP.TXT" | tr -d ' \n')" = 68710d0a ] ||
      fail "JWC_TEMP.TXT holds $(od -An -c "$win/JWC_TEMP.TXT" | head -2), expected hq CR LF"
  fi
else
  fail "no visible window is named '$title': $(head -5 "$work/k318.log")"
fi
end

begin "replace.js through jgtool.exe run: 文字列 → テキスト, byte for byte"
cp examples/tests/texts.txt "$win/texts.txt"
run_in "$win" wine ./jgtool.exe run --selection texts.txt --keep 試し -- \
  cscript //nologo 'examples\scripts\replace.js' 文字列 テキスト
expect_run "jgtool.exe run replace.js" 0 "^JWC_TEMP.TXT: written back"
same_file "$win/試し/JWC_TEMP.TXT" examples/tests/texts.replaced.txt "replace.js"
end

begin "the C++ examples built against the unpacked library with its toolchain file"
run_in "$work" cmake -S "$win/examples" -B "$win/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$win/lib/cmake/JwwGaibu/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$win"
[ "$rc" = 0 ] || fail "configure: $(tail -5 "$work/err")"
run_in "$work" cmake --build "$win/build"
[ "$rc" = 0 ] || fail "build: $(tail -5 "$work/out")"
for exe in move_selection.exe replace_text.exe rotate_selection.exe; do
  [ -f "$win/build/$exe" ] || fail "no $exe"
done
end

begin "jgtool.exe run of the built move_selection.exe, rotate_selection.exe and replace_text.exe"
run_in "$win" wine ./jgtool.exe emit 'samples\JWC_TEMP.TXT' --polylines --lgrp 1 --col 102 --tcol 102 \
  -o moved.txt
run_in "$win" wine ./jgtool.exe run --keep 試し2 -- 'build\move_selection.exe' 1 102
expect_run "jgtool.exe run move_selection.exe" 0 "^JWC_TEMP.TXT: written back"
same_file "$win/試し2/JWC_TEMP.TXT" "$win/moved.txt" "move_selection 1 102 (what jgtool emit writes)"
run_in "$win" wine ./jgtool.exe run --keep 試し3 -- 'build\rotate_selection.exe' ９０
expect_run "jgtool.exe run rotate_selection.exe" 0 "^JWC_TEMP.TXT: written back"
same_file "$win/試し3/JWC_TEMP.TXT" examples/tests/sample.rotated-90.txt "rotate_selection ９０"
run_in "$win" wine ./jgtool.exe run -- 'build\replace_text.exe' 洋室 寝室 --drop-blocks
expect_run "jgtool.exe run replace_text.exe" 0 "replace_text: 1 replaced"
end

wine_stop
xvfb_stop

# ---------------------------------------------------------------------------
# The tarball, natively.

linux=$(unpacked "$tarball" linux)
begin "the tarball holds jgtool, the library, documents, examples, samples and the read-mes; nothing else"
if [ -d "$linux" ]; then
  check_contents "$linux" bin/jgtool README-ja.txt
  check_readme "$linux/README.txt" linux
  check_readme "$linux/README-ja.txt" linux
else
  fail "no folder JwwGaibu-$version-linux-x86_64 at the top of the tarball"
fi
end

begin "jgtool --version names the package's version"
run_in "$linux" bin/jgtool --version
expect_run "jgtool --version" 0 "^jgtool $version\$"
end

begin "jgtool speaks Japanese when the locale is Japanese, and English otherwise"
run_in "$linux" env -u JGTOOL_LANG -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 bin/jgtool read 無い.txt
grep -q "^jgtool: 無い.txt を読めません" "$work/err" || fail "jgtool with LANG=ja_JP.UTF-8: $(head -c 600 "$work/err")"
run_in "$linux" env -u JGTOOL_LANG LC_ALL=C.UTF-8 bin/jgtool read 無い.txt
grep -q "^jgtool: cannot read 無い.txt" "$work/err" || fail "jgtool with LC_ALL=C.UTF-8: $(head -c 600 "$work/err")"
end

begin "read and write: the sample's entities go back as emit writes them"
(cd "$linux" && cp samples/JWC_TEMP.TXT JWC_TEMP.TXT && bin/jgtool read --lines >selection.jsonl &&
  bin/jgtool write --polylines selection.jsonl && bin/jgtool emit samples/JWC_TEMP.TXT --polylines >emitted.txt) ||
  fail "read, write or emit failed"
same_file "$linux/JWC_TEMP.TXT" "$linux/emitted.txt" "read --lines, then write --polylines"
end

begin "jgtool run of move.py (Python), byte for byte"
run_in "$linux" bin/jgtool run --selection "$root/tests/fixtures/all_records.txt" --keep try -- \
  python3 examples/scripts/move.py 5 -3
expect_run "jgtool run move.py" 0 "^JWC_TEMP.TXT: written back"
same_file "$linux/try/JWC_TEMP.TXT" examples/scripts/tests/all_records.move_5_-3.txt "move.py 5 -3"
end

begin "the C++ examples built against the unpacked library, and tried with jgtool run"
run_in "$work" cmake -S "$linux/examples" -B "$linux/build" -G Ninja -DCMAKE_PREFIX_PATH="$linux"
[ "$rc" = 0 ] || fail "configure: $(tail -5 "$work/err")"
run_in "$work" cmake --build "$linux/build"
[ "$rc" = 0 ] || fail "build: $(tail -5 "$work/out")"
run_in "$linux" bin/jgtool emit samples/JWC_TEMP.TXT --polylines --lgrp 1 --col 102 --tcol 102 -o moved.txt
run_in "$linux" bin/jgtool run --keep try2 -- build/move_selection 1 102
expect_run "jgtool run move_selection" 0 "^JWC_TEMP.TXT: written back"
same_file "$linux/try2/JWC_TEMP.TXT" "$linux/moved.txt" "move_selection 1 102 (what jgtool emit writes)"
end

echo "release: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
