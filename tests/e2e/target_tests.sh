#!/usr/bin/env bash
# The practice target as the end-to-end tests and the demo rely on it: its command line, what it
# shows, and the event lines for real (XTest) and synthetic (XSendEvent) input.
# Usage: target_tests.sh TARGET PROBE   (DISPLAY set to a throw-away server)
set -uo pipefail
target="$1"
probe="$2"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"

equals() { [ "$1" = "$2" ] || { echo "  expected '$2', got '$1'"; return 1; }; }

wait_line() {  # wait_line FILE LINE: the exact line shows up within 5 seconds
  for _ in $(seq 100); do
    grep -Fxq -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "  no line $2 in $1:"
  sed 's/^/    /' "$1"
  return 1
}

wait_exit() {  # wait_exit PID: the process ends within 5 seconds; sets exit_status
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1"
      exit_status=$?
      return 0
    fi
    sleep 0.05
  done
  exit_status=timeout
  return 1
}

start_target() {  # start_target OUT_FILE ARGS...: sets target_pid and window once ready
  local out="$1"
  shift
  "$target" "$@" >"$out" 2>"$out.err" &
  target_pid=$!
  pids+=("$target_pid")
  window=""
  for _ in $(seq 100); do
    window="$(head -n1 "$out" | sed -n 's/^{"type":"ready","window":\([0-9][0-9]*\)}$/\1/p')"
    [ -n "$window" ] && return 0
    sleep 0.05
  done
  echo "  the target did not get ready:"
  cat "$out" "$out.err"
  return 1
}

band_colours() {  # band_colours WINDOW: the distinct colours on a row through the typed-text strip
  for x in $(seq 4 2 40); do "$probe" pixel "$1" "$x" 230; done | sort -u | tr '\n' ' '
}

# A 4x2 24-bit bottom-up BMP: top row 112233 445566 778899 AABBCC, bottom row CC0000 00CC00 0000CC 123456.
picture="$work/four by two.bmp"
{
  printf 'BM\x4e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00'
  printf '\x28\x00\x00\x00\x04\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x18\x00\x00\x00'
  printf '\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  printf '\x00\x00\xcc\x00\xcc\x00\xcc\x00\x00\x56\x34\x12'
  printf '\x33\x22\x11\x66\x55\x44\x99\x88\x77\xcc\xbb\xaa'
} >"$picture"

# --- The command line --------------------------------------------------------------------------
"$target" --help >"$work/help" 2>&1
check "--help exits 0" equals "$?" 0
for option in --title --size --position --fill --rect --picture --events '"type":"ready"' synthetic; do
  check "--help documents $option" grep -qF -- "$option" "$work/help"
done

bad_arguments=(
  "--size 0x10" "--size 10" "--size 10x" "--position 1" "--position 1,2,3" "--fill 12345" "--fill GG0000"
  "--fill 1234567" "--rect 1,2,3,FF0000" "--rect 1,2,-3,4,FF0000" "--rect 1,2,3,4,FF00" "--picture a.bmp"
  "--picture a.bmp@1" "--bogus" "--title"
)
for arguments in "${bad_arguments[@]}"; do
  # shellcheck disable=SC2086  # split on purpose
  "$target" $arguments >"$work/out" 2>"$work/err"
  check "refuses '$arguments' with status 2" equals "$?" 2
  check "says why for '$arguments'" grep -q "^target: " "$work/err"
done
"$target" --picture "$work/missing.bmp@0,0" >"$work/out" 2>"$work/err"
check "an unreadable picture ends with status 1" equals "$?" 1
check "and names the file" grep -qF "missing.bmp" "$work/err"
DISPLAY=:987654 "$target" >"$work/out" 2>"$work/err"
check "no display ends with status 1" equals "$?" 1

# --- What the window is and shows -------------------------------------------------------------
title="青梭 练习 \"target\""
out="$work/main.out"
if ! start_target "$out" --title "$title" --size 320x240 --position 100,80 --fill 336699 \
  --rect 10,10,50,40,FF0000 --rect 40,30,50,40,00FF00 --rect 300,220,50,50,FFFF00 \
  --picture "$picture@200,100" --picture "$picture@-2,-1"; then
  echo "FAILED: the target starts"
  exit 1
fi
main_pid=$target_pid
main_window=$window
check "the ready line comes first" equals "$(head -n1 "$out")" "{\"type\":\"ready\",\"window\":$main_window}"
check "the window exists" "$probe" exists "$main_window"
check "position and size as asked" equals "$("$probe" geometry "$main_window")" "100 80 320 240"
check "_NET_WM_NAME is the UTF-8 title" equals "$("$probe" title "$main_window" net)" "$title"
check "WM_NAME decodes to the title" equals "$("$probe" title "$main_window" wm)" "$title"
check "WM_CLASS" equals "$(xprop -id "$main_window" WM_CLASS)" 'WM_CLASS(STRING) = "target", "QingsuoTarget"'

pixels=(
  "5 5 336699"     # the fill
  "15 15 FF0000"   # first rectangle
  "45 35 00FF00"   # overlap: the later rectangle wins
  "89 69 00FF00"   # its last pixel
  "90 70 336699"   # just past it
  "319 239 FFFF00" # a rectangle running past the edge is clipped, not dropped
  "200 100 112233" "203 100 AABBCC" "200 101 CC0000" "203 101 123456"  # the picture, top row first
  "204 100 336699" "200 102 336699"                                     # and nothing past it
  "0 0 0000CC" "1 0 123456" "2 0 336699"                                # a picture partly off the top-left
)
for entry in "${pixels[@]}"; do
  read -r x y colour <<<"$entry"
  check "pixel $x,$y" equals "$("$probe" pixel "$main_window" "$x" "$y")" "$colour"
done
band_before="$(band_colours "$main_window")"
check "no typed text shows before typing" equals "$band_before" "336699 "

# --- Input, real and synthetic ----------------------------------------------------------------
"$probe" focus "$main_window"
"$probe" xtest-click "$main_window" 30 20 1
check "XTest moves the pointer in" wait_line "$out" '{"type":"motion","x":30,"y":20,"synthetic":false}'
check "XTest press" wait_line "$out" '{"type":"button-press","x":30,"y":20,"button":1,"synthetic":false}'
check "XTest release" wait_line "$out" '{"type":"button-release","x":30,"y":20,"button":1,"synthetic":false}'

"$probe" xtest-key a
check "XTest key press" wait_line "$out" '{"type":"key-press","keysym":"a","synthetic":false}'
check "XTest key text" wait_line "$out" '{"type":"text","text":"a","synthetic":false}'
check "XTest key release" wait_line "$out" '{"type":"key-release","keysym":"a","synthetic":false}'

"$probe" send-click "$main_window" 70 60 3
check "sent press" wait_line "$out" '{"type":"button-press","x":70,"y":60,"button":3,"synthetic":true}'
check "sent release" wait_line "$out" '{"type":"button-release","x":70,"y":60,"button":3,"synthetic":true}'

"$probe" send-key "$main_window" Return
check "sent key press" wait_line "$out" '{"type":"key-press","keysym":"Return","synthetic":true}'
check "sent key release" wait_line "$out" '{"type":"key-release","keysym":"Return","synthetic":true}'
check "a control key types no text" equals "$(grep -c '"text":"\\r"' "$out")" 0

"$probe" type "$main_window" send '中"\'
check "sent Unicode keysym" wait_line "$out" '{"type":"key-press","keysym":"U+4E2D","synthetic":true}'
check "sent Unicode text" wait_line "$out" '{"type":"text","text":"中","synthetic":true}'
check "quote escaped" wait_line "$out" '{"type":"text","text":"\"","synthetic":true}'
check "backslash escaped" wait_line "$out" '{"type":"text","text":"\\","synthetic":true}'
"$probe" type "$main_window" xtest '文'
check "XTest Unicode text" wait_line "$out" '{"type":"text","text":"文","synthetic":false}'

band_after="$(band_colours "$main_window")"
check "typed text shows along the bottom" test "$band_after" != "$band_before"
check "and leaves the scene above it alone" equals "$("$probe" pixel "$main_window" 5 200)" 336699

line_shape='^\{"type":"[a-z-]+"(,"[a-z]+":(-?[0-9]+|true|false|"([^"\\]|\\.)*"))*\}$'
check "every line is one flat JSON object" equals "$(grep -cvE "$line_shape" "$out")" 0

"$probe" close "$main_window"
check "WM_DELETE_WINDOW ends it" wait_exit "$main_pid"
check "with status 0" equals "$exit_status" 0

# --- --events FILE, signals and a lost connection ---------------------------------------------
events="$work/events.jsonl"
"$target" --events "$events" --size 100x80 >"$work/stdout" 2>"$work/stderr" &
file_pid=$!
pids+=("$file_pid")
file_window=""
for _ in $(seq 100); do
  file_window="$(sed -n '1s/^{"type":"ready","window":\([0-9][0-9]*\)}$/\1/p' "$events" 2>/dev/null)"
  [ -n "$file_window" ] && break
  sleep 0.05
done
check "--events gets the ready line" test -n "$file_window"
check "--events ready line names the window" "$probe" exists "${file_window:-0}"
"$probe" send-click "${file_window:-0}" 7 8
check "--events lines are flushed at once" wait_line "$events" \
  '{"type":"button-press","x":7,"y":8,"button":1,"synthetic":true}'
check "standard output stays empty" equals "$(cat "$work/stdout")" ""
kill -TERM "$file_pid"
check "SIGTERM ends it" wait_exit "$file_pid"
check "with status 0" equals "$exit_status" 0
check "and its window is gone" test "$("$probe" exists "${file_window:-0}"; echo $?)" = 1

for how in SIGINT kill-client; do
  start_target "$work/$how.out" --size 50x50 || { echo "FAILED: target for $how"; continue; }
  if [ "$how" = SIGINT ]; then kill -INT "$target_pid"; else "$probe" kill-client "$window"; fi
  check "$how ends it" wait_exit "$target_pid"
  check "$how: status 0" equals "$exit_status" 0
done

finish_checks
