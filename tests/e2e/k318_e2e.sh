#!/usr/bin/env bash
# End-to-end tests of the real k318.exe under Wine, on a private Xvfb
# display, driven with xdotool as a user would drive it: keys, access keys,
# the close request of the close box. Each case runs the program in a fresh
# folder, bounds every wait, and ends the processes it started by their ids.
# Usage: k318_e2e.sh [BUILD_DIR]   (the windows preset's build folder)
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
exe=$build/app/k318.exe
probe=$build/tests/winprobe.exe
sample=$root/samples/JWC_TEMP.TXT           # code page 932
sample_utf8=$root/samples/JWC_TEMP_UTF8.TXT # the same drawing in UTF-8 with the mark
title='k318 - 取り込みテスト（１）'
bom=$'\xEF\xBB\xBF'

for f in "$exe" "$probe" "$sample" "$sample_utf8"; do
  [ -f "$f" ] || { echo "e2e: missing $f (build the windows preset first)"; exit 2; }
done

export LC_ALL=ja_JP.UTF-8 # Japanese captions and code page 932 under Wine
source "$root/scripts/wine-env"
source "$root/scripts/xvfb-env"

work=$(mktemp -d)
kpid=

cleanup() {
  [ -n "$kpid" ] && kill "$kpid" 2>/dev/null
  wine_stop
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start || { echo "e2e: cannot start Xvfb"; exit 2; }
# A Wine server started without this display would leave the program no
# window system: start it afresh here.
wine_stop
wine_start

passed=0
failed=0
errors=()
fail() { errors+=("$*"); }

bytes() { od -An -tx1 -v "$1" | tr -d ' \n'; }
hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }
same_bytes() { # FILE EXPECTED-TEXT WHAT
  [ -f "$1" ] || { fail "$3: $1 is missing"; return; }
  [ "$(bytes "$1")" = "$(hex "$2")" ] || fail "$3: $(basename "$1") holds $(bytes "$1"), expected $(hex "$2")"
}

start_k318() {
  (cd "$dir" && exec wine ./k318.exe) </dev/null >"$dir/wine.log" 2>&1 &
  kpid=$!
}

# Waits for the program's window, found by its Japanese caption.
find_window() {
  wid=$(timeout 40 xdotool search --sync --onlyvisible --name "^${title}\$" 2>/dev/null | head -1)
  [ -n "$wid" ] || { fail "no visible window is named '$title'"; return 1; }
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.7 # the message loop takes keys a moment after the window shows
  return 0
}

# Waits at most $1 seconds for the program to end; its exit code in krc.
wait_exit() {
  local n=$(($1 * 5))
  while kill -0 "$kpid" 2>/dev/null; do
    ((n-- > 0)) || return 1
    sleep 0.2
  done
  wait "$kpid"
  krc=$?
  kpid=
  return 0
}

# Presses a key until the program ends (a key sent while Wine is still
# settling can be lost); at most three tries.
press_to_end() {
  local try
  for try in 1 2 3; do
    xdotool windowfocus --sync "$wid" 2>/dev/null
    xdotool key "$1"
    wait_exit 10 && return 0
  done
  fail "the program did not end after $1"
  return 1
}

request_close() {
  local try
  for try in 1 2 3; do
    (cd "$dir" && exec wine "$probe" close "$title") </dev/null >/dev/null 2>&1
    wait_exit 10 && return 0
  done
  fail "the program did not end after a close request"
  return 1
}

expect_rect() {
  (cd "$dir" && exec wine "$probe" rect "$title") </dev/null >"$dir/rect.txt" 2>/dev/null
  local got
  got=$(tr -d '\r\n' <"$dir/rect.txt")
  [ "$got" = "$1" ] || fail "the window's frame is '$got', expected '$1'"
}

expect_exit_0() {
  [ "${krc:-}" = 0 ] || fail "exit code ${krc:-none}, expected 0"
}

begin() {
  name=$1
  errors=()
  dir=$(mktemp -d "$work/case.XXXXXX")
  cp "$exe" "$dir/k318.exe"
  krc=
}

end() {
  if [ -n "$kpid" ]; then
    kill "$kpid" 2>/dev/null
    wait "$kpid" 2>/dev/null
    kpid=
  fi
  if [ ${#errors[@]} -eq 0 ]; then
    passed=$((passed + 1))
    echo "ok - $name"
  else
    failed=$((failed + 1))
    echo "not ok - $name"
    printf '    %s\n' "${errors[@]}"
    [ -s "$dir/wine.log" ] && sed 's/^/    wine: /' "$dir/wine.log" | head -20
  fi
}

default_dat="${bom}50"$'\r\n'"50"$'\r\n'"320"$'\r\n'"240"$'\r\n'
hq=$'hq\r\n'

# First run, no placement file, the code page 932 sample: the window opens
# at 50, 50 with 320 x 240; Alt+Y writes "hq" in code page 932.
begin "first run: default place, Alt+Y writes hq (code page 932)"
cp "$sample" "$dir/JWC_TEMP.TXT"
start_k318
if find_window; then
  expect_rect "50 50 320 240"
  press_to_end alt+y && expect_exit_0
  same_bytes "$dir/JWC_TEMP.TXT" "$hq" "exchange file"
  same_bytes "$dir/k318.dat" "$default_dat" "placement file"
fi
end

begin "Alt+Y writes hq back in UTF-8 with the mark"
cp "$sample_utf8" "$dir/JWC_TEMP.TXT"
start_k318
if find_window; then
  press_to_end alt+y && expect_exit_0
  same_bytes "$dir/JWC_TEMP.TXT" "${bom}${hq}" "exchange file"
fi
end

# The ways of leaving without OK: the exchange file stays byte for byte.
for way in alt+n Escape alt+F4 close-request; do
  begin "$way leaves the exchange file as it was"
  cp "$sample" "$dir/JWC_TEMP.TXT"
  start_k318
  if find_window; then
    if [ "$way" = close-request ]; then
      request_close && expect_exit_0
    else
      press_to_end "$way" && expect_exit_0
    fi
    cmp -s "$sample" "$dir/JWC_TEMP.TXT" || fail "the exchange file changed"
    same_bytes "$dir/k318.dat" "$default_dat" "placement file"
  fi
  end
done

# Enter in the memo makes a line break and confirms nothing.
begin "Enter in the memo does not confirm; Esc then cancels"
cp "$sample" "$dir/JWC_TEMP.TXT"
start_k318
if find_window; then
  xdotool key Return
  sleep 1.5
  kill -0 "$kpid" 2>/dev/null || fail "the program ended after Enter"
  press_to_end Escape && expect_exit_0
  cmp -s "$sample" "$dir/JWC_TEMP.TXT" || fail "the exchange file changed"
fi
end

# Tab leaves the memo for OK, a second Tab goes on to Cancel; Enter clicks
# the button that has the focus.
for keys in "Tab Return" "Tab Tab Return"; do
  begin "$keys"
  cp "$sample" "$dir/JWC_TEMP.TXT"
  start_k318
  if find_window; then
    read -ra ks <<<"$keys"
    for k in "${ks[@]:0:${#ks[@]}-1}"; do
      xdotool key "$k"
      sleep 0.3
    done
    press_to_end Return && expect_exit_0
    if [ "$keys" = "Tab Return" ]; then
      same_bytes "$dir/JWC_TEMP.TXT" "$hq" "exchange file"
    else
      cmp -s "$sample" "$dir/JWC_TEMP.TXT" || fail "the exchange file changed"
    fi
  fi
  end
done

# A mouse click on each button. Without a window manager the X window is the
# client area; the buttons sit in the 41-pixel panel at its bottom, OK at 4, 4
# (85 x 35) and Cancel at 100, 4 (130 x 35).
for button in OK Cancel; do
  begin "a click on $button"
  cp "$sample" "$dir/JWC_TEMP.TXT"
  start_k318
  if find_window; then
    height=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^HEIGHT=//p')
    x=46
    [ "$button" = Cancel ] && x=165
    xdotool mousemove --window "$wid" "$x" $((height - 20)) click 1
    wait_exit 15 || fail "the program did not end after the click"
    expect_exit_0
    if [ "$button" = OK ]; then
      same_bytes "$dir/JWC_TEMP.TXT" "$hq" "exchange file"
    else
      cmp -s "$sample" "$dir/JWC_TEMP.TXT" || fail "the exchange file changed"
    fi
  fi
  end
done

begin "a placement file of 100, 120, 640, 480 places the window and is kept"
cp "$sample" "$dir/JWC_TEMP.TXT"
placed="${bom}100"$'\r\n'"120"$'\r\n'"640"$'\r\n'"480"$'\r\n'
printf '%s' "$placed" >"$dir/k318.dat"
start_k318
if find_window; then
  expect_rect "100 120 640 480"
  press_to_end Escape && expect_exit_0
  same_bytes "$dir/k318.dat" "$placed" "placement file"
fi
end

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
