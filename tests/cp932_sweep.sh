#!/usr/bin/env bash
# Compares the native code page 932 codec with Windows' on every input that
# can tell them apart: runs the native cp932_probe and the Windows one under
# Wine (in code page 932) and compares their outputs byte for byte.
# Usage: cp932_sweep.sh NATIVE_PROBE WINDOWS_PROBE.exe
set -uo pipefail
native=${1:?usage: cp932_sweep.sh NATIVE_PROBE WINDOWS_PROBE.exe}
windows=${2:?usage: cp932_sweep.sh NATIVE_PROBE WINDOWS_PROBE.exe}
if [ ! -x "$native" ]; then
  echo "SKIP: no native probe at $native (build the native preset first)"
  exit 77
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$native" >"$out/native.txt" || { echo "FAIL: the native probe failed"; exit 1; }
# Wine takes its ANSI code page from the locale.
LC_ALL=ja_JP.UTF-8 wine "$windows" </dev/null >"$out/windows.txt" 2>"$out/wine.err" ||
  { echo "FAIL: the Windows probe failed"; cat "$out/wine.err"; exit 1; }

lines=$(wc -l <"$out/native.txt")
if ! cmp -s "$out/native.txt" "$out/windows.txt"; then
  echo "FAIL: the native codec differs from Windows' ($(diff "$out/native.txt" "$out/windows.txt" | grep -c '^<') of $lines inputs):"
  diff "$out/native.txt" "$out/windows.txt" | head -40
  exit 1
fi
echo "cp932 sweep: $lines inputs, native and Windows agree"
