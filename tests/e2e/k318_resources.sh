#!/usr/bin/env bash
# Checks the resources and imports of the built k318.exe: the version record,
# the manifest, the icon, and that no MinGW runtime DLL is needed beside it.
# Usage: k318_resources.sh PATH/k318.exe
set -uo pipefail
exe=${1:?usage: k318_resources.sh PATH/k318.exe}
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The version record's strings, one a line: each key (after its binary
# length fields) followed by its value.
strings=$(wrestool -x --raw --type=16 "$exe" | iconv -f UTF-16LE -t UTF-8 -c | tr '\0' '\n' | grep -v '^$')
value_of() { printf '%s\n' "$strings" | awk -v key="$1" 'found { print; exit } substr($0, length($0) - length(key) + 1) == key { found = 1 }'; }
check_value() {
  local got
  got=$(value_of "$1")
  [ "$got" = "$2" ] || fail "version $1 is '$got', expected '$2'"
}
check_value FileDescription '外部変形のテストプログラムです'
check_value FileVersion 1.1.0.0
check_value ProductVersion 1.1.0.0
check_value ProductName k318
check_value InternalName k318
check_value OriginalFilename k318

# The fixed part, little-endian: signature, structure version, then file and
# product version 1.1.0.0 as two pairs of 16-bit halves each.
fixed=$(wrestool -x --raw --type=16 "$exe" | od -An -tx1 -v | tr -d ' \n' | grep -o 'bd04effe.\{40\}')
[ "$fixed" = "bd04effe0000010001000100000000000100010000000000" ] || fail "fixed version info is '$fixed'"

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe")
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" ||
  fail "the manifest does not ask for the common controls 6.0.0.0"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifest" || fail "the manifest does not ask for asInvoker"
grep -qi 'dpiAware' <<<"$manifest" && fail "the manifest declares screen-density awareness"
[ "$(wrestool -l --type=24 "$exe" | wc -l)" -eq 1 ] || fail "not exactly one manifest"

icons=$(wrestool -x --type=14 "$exe" | icotool -l - 2>/dev/null)
grep -q -- '--width=32 --height=32' <<<"$icons" || fail "no 32 x 32 icon: $icons"

dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
for dll in $dlls; do
  case "${dll,,}" in
  kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | msvcrt.dll | advapi32.dll) ;;
  *) fail "imports $dll" ;;
  esac
done

[ $failed -eq 0 ] && echo "k318.exe resources: version record, manifest, icon and imports as expected"
exit $failed
