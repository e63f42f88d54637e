#!/usr/bin/env bash
# The program against real windows: scripts run by `qingsuo run` against the practice target,
# in each mouse and keyboard mode family and display mode, and what the target received
# compared with what the script says.
# Usage: program_tests.sh QINGSUO TARGET REPOSITORY_ROOT PROBE   (DISPLAY set by with_display.sh)
set -uo pipefail
qingsuo="$1"
target="$2"
root="$3"
probe="$4"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"
on_failure() {
  echo "  last output of qingsuo:"
  tail -n 5 "$work/out" "$work/err" 2>/dev/null | sed 's/^/    /'
}

# start_target NAME ARGS...: opens a target window; its id goes into $window, its events into $work/NAME.jsonl.
start_target() {
  local name="$1"
  shift
  # A name used twice would read the first target's ready line and act on its (gone, perhaps
  # reused) window.
  if [ -e "$work/$name.jsonl" ]; then
    echo "start_target: the name $name is taken"
    return 1
  fi
  "$target" --events "$work/$name.jsonl" "$@" >/dev/null 2>"$work/$name.err" &
  pids+=($!)
  window=""
  for _ in $(seq 100); do
    window="$(sed -n 's/.*"ready","window":\([0-9]*\).*/\1/p' "$work/$name.jsonl" 2>/dev/null | head -n1)"
    [ -n "$window" ] && return 0
    sleep 0.05
  done
  echo "target $name did not start: $(cat "$work/$name.err")"
  return 1
}

# write_script NAME LINE...: a GB18030 script file with CR LF line ends in the data folder.
data="$work/data"
mkdir -p "$data/脚本" "$data/图片"
cp "$root/tests/data/pattern16.bmp" "$data/图片/图样.bmp"
write_script() {
  local name="$1"
  shift
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t GB18030 >"$data/脚本/$name"
}

run_cli() {  # run_cli ARGS... ; sets status and leaves output in $work/out, $work/err
  "$qingsuo" "$@" >"$work/out" 2>"$work/err"
  status=$?
}

typed() { sed -n 's/.*"type":"text","text":"\([^"]*\)".*/\1/p' "$1" | tr -d '\n'; }
logged() { grep -q -- ":$1\$" "$work/out"; }
# wait_for COMMAND...: the target writes what it received in its own time, so each check of its
# events first waits (at most 10 s) for the last thing the run sent; the check says what is wrong.
wait_for() {
  for _ in $(seq 200); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
has() { grep -q -- "$2" "$1" 2>/dev/null; }  # has FILE PATTERN
typed_is() { test "$(typed "$1")" = "$2"; }   # typed_is FILE TEXT

# --- Listing and binding by title -------------------------------------------------------------
start_target listed --title "青梭 练习" --size 300x200 --position 50,50 || exit 1
listed="$window"
run_cli windows
check "windows exits 0" test "$status" -eq 0
check "windows lists the target's id and title" grep -qE "^$listed	0x[0-9a-f]{8}	50,50	300x200	青梭 练习\$" "$work/out"

write_script click.txt "移动:20,30" "鼠标:左键单击"
run_cli run click.txt --window-title "青梭 练习" --mouse windows --data-dir "$data"
wait_for has "$work/listed.jsonl" '"button-press","x":20,"y":30'
check "binding by title exits 0" test "$status" -eq 0
check "binding by title clicks that window" grep -q '"button-press","x":20,"y":30,"button":1,"synthetic":true' "$work/listed.jsonl"

# --- Mouse and keyboard mode families -----------------------------------------------------------
write_script input.txt "移动:50,60" "鼠标:左键单击" "键盘:A" "文本:中文ab"
keymap_before="$("$probe" keymap)"
for family in "normal normal false" "windows windows true" "windows2 windows true" "windows3 windows true" \
  "dx dx false" "dx2 dx false"; do
  set -- $family
  mouse="$1" keyboard="$2" synthetic="$3"
  start_target "modes-$mouse" --size 400x300 --position 200,150 || exit 1
  run_cli run input.txt --window "$window" --mouse "$mouse" --keyboard "$keyboard" --data-dir "$data"
  events="$work/modes-$mouse.jsonl"
  wait_for typed_is "$events" "a中文ab"  # the click came before
  check "$mouse/$keyboard exits 0" test "$status" -eq 0
  check "$mouse: the click lands at (50, 60), synthetic=$synthetic" \
    grep -q "\"button-press\",\"x\":50,\"y\":60,\"button\":1,\"synthetic\":$synthetic" "$events"
  check "$keyboard: the key arrives, synthetic=$synthetic" \
    grep -q "\"key-press\",\"keysym\":\"a\",\"synthetic\":$synthetic" "$events"
  got="$(typed "$events")"
  check "$mouse/$keyboard: the target received the key and then the text (got '$got')" test "$got" = "a中文ab"
  # Without --text-mode the text goes the keyboard's way: terminals and toolkits drop sent keys.
  check "$keyboard: the text arrives as the keys do, synthetic=$synthetic" \
    test "$(grep '"type":"text"' "$events" | grep -vc "\"synthetic\":$synthetic\}")" -eq 0
  kill "$(jobs -p | tail -n1)" 2>/dev/null
done

# Each run typed 中文 on keycodes it borrowed and ended without waiting to give them back: a
# keeper process of its own does that once a late reader cannot need them any more, and ends.
# Read from /proc (a fresh machine may lack pgrep): processes with both arguments.
keepers() {
  local found
  found="$(grep -lzx -e --give-back-lent-keycodes /proc/[0-9]*/cmdline 2>/dev/null)"
  # shellcheck disable=SC2086
  [ -z "$found" ] || grep -lzxF -e "$DISPLAY" $found 2>/dev/null
}
for _ in $(seq 300); do
  [ -z "$(keepers)" ] && [ "$("$probe" keymap)" = "$keymap_before" ] && break
  sleep 0.1
done
check "the borrowed keycodes are given back after the runs" test "$("$probe" keymap)" = "$keymap_before"
check "the keepers of borrowed keycodes have ended" test -z "$(keepers)"

# A text mode given is kept, whatever the keyboard mode.
write_script text.txt "文本:xy"
for entry in "normal 0 true" "windows 1 false" "dx 0 true"; do
  set -- $entry
  keyboard="$1" text_mode="$2" synthetic="$3"
  start_target "text-$keyboard-$text_mode" --size 300x200 --position 200,150 || exit 1
  run_cli run text.txt --window "$window" --keyboard "$keyboard" --text-mode "$text_mode" --data-dir "$data"
  events="$work/text-$keyboard-$text_mode.jsonl"
  wait_for typed_is "$events" "xy"
  check "--keyboard $keyboard --text-mode $text_mode types xy" test "$(typed "$events")" = "xy"
  check "--keyboard $keyboard --text-mode $text_mode: synthetic=$synthetic" \
    test "$(grep '"type":"text"' "$events" | grep -vc "\"synthetic\":$synthetic\}")" -eq 0
  kill "${pids[-1]}" 2>/dev/null
done

# --- A point of the window off the screen -------------------------------------------------------
# The window hangs 200 pixels past the left edge: its point (50, 50) is off the screen. The real
# pointer would stop at the edge and click the window's point (200, 50) instead.
write_script offscreen.txt "移动:50,50" "鼠标:左键单击" "移动:250,50" "鼠标:右键单击"
for entry in "normal none" "dx none" "windows 50" "windows2 50"; do
  set -- $entry
  mouse="$1" left="$2"
  start_target "offclick-$mouse" --size 400x300 --position -200,50 || exit 1
  run_cli run offscreen.txt --window "$window" --mouse "$mouse" --keyboard windows --data-dir "$data"
  events="$work/offclick-$mouse.jsonl"
  # The right click on the screen comes last: once it is there, a left click would be too.
  wait_for has "$events" '"button-press","x":250,"y":50,"button":3'
  check "$mouse, off the screen: exits 0" test "$status" -eq 0
  if [ "$left" = none ]; then
    check "$mouse: the off-screen point is not clicked, nor anything else" \
      test "$(grep -c '"button-press","x":[0-9]*,"y":[0-9]*,"button":1' "$events")" -eq 0
    check "$mouse: the run log says why" test "$(grep -c ':鼠标点不在屏幕上:50,50$' "$work/out")" -eq 2
  else
    check "$mouse: the sent click reaches the hidden point" grep -q '"button-press","x":50,"y":50,"button":1' "$events"
  fi
  check "$mouse: a point on the screen is clicked" grep -q '"button-press","x":250,"y":50,"button":3' "$events"
  kill "${pids[-1]}" 2>/dev/null
done

# --- Colours and pictures where the target shows them ---------------------------------------------
write_script look.txt "颜色判断:30,30|FF8800|满足|跳转到|3" "文本:nocolour" \
  "寻找图片:(图样.bmp)|0,0,800,600|1.0|找到|跳转到|5行" "文本:nopicture" "文本:done"
look() {  # look NAME DISPLAY_MODE EXPECTED_TEXT TARGET_ARGS...
  local name="$1" mode="$2" expected="$3"
  shift 3
  start_target "$name" --size 800x600 --rect 30,30,10,10,FF8800 --picture "$data/图片/图样.bmp@600,300" "$@" || exit 1
  local seen="$window"
  cover_args "$name"
  run_cli run look.txt --window "$seen" --display "$mode" --keyboard windows --data-dir "$data"
  wait_for typed_is "$work/$name.jsonl" "$expected"
  check "$name: exits 0" test "$status" -eq 0
  check "$name: typed '$expected'" test "$(typed "$work/$name.jsonl")" = "$expected"
}
cover_args() { :; }
look plain normal done --position 100,100
check "plain: the colour check jumps" logged "脚本颜色判断，符合条件脚本跳到3"
check "plain: the picture is found where the target shows it" logged "返回坐标信息是:0|600|300"

cover_args() { start_target "cover-$1" --size 900x700 --position 50,50 --fill 000080 >/dev/null; }
look covered gdi done --position 100,100
check "covered: found through the cover" logged "返回坐标信息是:0|600|300"
look covered-normal normal nocolournopicturedone --position 100,100
cover_args() { :; }

look offscreen gdi done --position 1400,100
check "off the screen: the picture is found in the hidden part" logged "返回坐标信息是:0|600|300"
look offscreen-normal normal nopicturedone --position 1400,100

# --- Failures -------------------------------------------------------------------------------------
run_cli run click.txt --window 0x7ffffffe --data-dir "$data"
check "a missing window exits 1 and says so" test "$status" -eq 1 -a -s "$work/err"
run_cli run click.txt --window-title "没有这个窗口" --data-dir "$data"
check "a missing title exits 1 and says so" grep -q "没有这个窗口" "$work/err"
DISPLAY=:9999 run_cli run click.txt --window 12345 --data-dir "$data"
check "an unreachable display exits 1" test "$status" -eq 1
check "an unreachable display is named" grep -q ":9999" "$work/err"

# --wait: the window may show up later; without it, it must be there.
: >"$work/out"  # before the job starts: its own redirection may come late
"$qingsuo" run click.txt --window-title "迟到的窗口" --wait 20 --mouse windows --data-dir "$data" \
  >"$work/out" 2>"$work/err" &
runner=$!
sleep 1
start_target late --title "迟到的窗口" --size 300x200 --position 400,100 || exit 1
wait "$runner"
status=$?
wait_for has "$work/late.jsonl" '"button-press","x":20,"y":30,"button":1'
check "--wait binds a window that shows up later (status $status)" test "$status" -eq 0
check "--wait: the late window is clicked" grep -q '"button-press","x":20,"y":30,"button":1' "$work/late.jsonl"
kill "${pids[-1]}" 2>/dev/null
run_cli run click.txt --window-title "从不出现" --wait 1 --data-dir "$data"
check "--wait that runs out exits 1 (got $status)" test "$status" -eq 1
check "--wait that runs out says so" grep -q "titled '从不出现' within 1 s" "$work/err"
run_cli run click.txt --window 0x7ffffffe --wait 1 --data-dir "$data"
check "--wait for an id that never shows exits 1 (got $status)" test "$status" -eq 1 -a -s "$work/err"
: >"$work/out"  # before the job starts: its own redirection may come late
timeout -s KILL 20 "$qingsuo" run click.txt --window-title "从不出现" --wait 60 --data-dir "$data" \
  >"$work/out" 2>"$work/err" &
runner=$!
sleep 1
kill -INT "$runner"
wait "$runner"
status=$?
check "Ctrl+C ends --wait with status 130 (got $status)" test "$status" -eq 130
check "Ctrl+C during --wait binds nothing and says nothing" test ! -s "$work/err" -a ! -s "$work/out"

write_script wait.txt "延时:60000"
start_target vanishing --size 200x200 --position 10,10 || exit 1
: >"$work/out"  # before the job starts: its own redirection may come late
"$qingsuo" run wait.txt --window "$window" --endless --data-dir "$data" >"$work/out" 2>"$work/err" &
runner=$!
sleep 1
kill "$(jobs -p | grep -v "^$runner\$" | tail -n1)" 2>/dev/null
wait "$runner"
status=$?
check "a window that goes away ends the run with status 1" test "$status" -eq 1
check "a window that goes away is reported" grep -q "游戏窗口不存在!" "$work/err"

# --- Held keys and buttons are let go however the program ends ---------------------------------
# XTest presses stay down in the server after the program's connections close (typing afterwards
# came out in capitals); a window sent a press believes the key down until it is sent the release.
held() { "$probe" held | tr '\n' ' '; }
wait_logged() {  # wait_logged TEXT: the run log shows the line within 10 seconds
  for _ in $(seq 200); do
    grep -q -- ":$1\$" "$work/out" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
write_script hold.txt "移动:20,20" "键盘:Shift|按住" "鼠标:左键按下" "键盘:A|按住"
write_script hold-wait.txt "移动:20,20" "键盘:Shift|按住" "鼠标:左键按下" "键盘:A|按住" "延时:60000"
for ending in count SIGINT:130 SIGTERM:143 SIGHUP:129 window-closed:1; do
  how="${ending%%:*}"
  expected="${ending##*:}"
  [ "$how" = count ] && expected=0
  start_target "held-$how" --size 300x200 --position 300,300 || exit 1
  target_pid="${pids[-1]}"
  if [ "$how" = count ]; then
    run_cli run hold.txt --window "$window" --count 1 --data-dir "$data"
  else
    # Emptied here: the background job's own redirection may come after the first look below,
    # which would then find the previous run's line.
    : >"$work/out"
    "$qingsuo" run hold-wait.txt --window "$window" --endless --data-dir "$data" >"$work/out" 2>"$work/err" &
    runner=$!
    check "$how: the run reaches its delay" wait_logged "延时60000"
    check "$how: Shift, A and the left button are down meanwhile (got '$(held)')" \
      test "$(held)" = "key a key Shift_L button 1 "
    case "$how" in
      window-closed) kill "$target_pid" ;;
      *) kill "-$how" "$runner" ;;
    esac
    wait "$runner"
    status=$?
  fi
  check "$how: exits with status $expected (got $status)" test "$status" -eq "$expected"
  check "$how: nothing is left down (got '$(held)')" test -z "$(held)"
  kill "$target_pid" 2>/dev/null
done

# The same in the background modes: the window is sent the releases.
start_target held-sent --size 300x200 --position 300,300 || exit 1
run_cli run hold.txt --window "$window" --count 1 --mouse windows --keyboard windows --data-dir "$data"
events="$work/held-sent.jsonl"
check "background modes: exits 0" test "$status" -eq 0
check "background modes: nothing is down in the server" test -z "$(held)"
for released in '"key-release","keysym":"Shift_L","synthetic":true' '"key-release","keysym":"A","synthetic":true' \
  '"button-release","x":20,"y":20,"button":1,"synthetic":true'; do
  wait_for has "$events" "$released"
  check "background modes: the window is sent $released" grep -q "$released" "$events"
done
kill "${pids[-1]}" 2>/dev/null

# --- A display that goes away mid-run -------------------------------------------------------------
# On a private server, killed while the run waits: the program says so plainly, in place of
# Xlib's own message, and ends with status 1.
: >"$work/private.fd"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/private.fd" >/dev/null 2>&1 &
private_xvfb=$!
pids+=("$private_xvfb")
private=""
for _ in $(seq 100); do
  private="$(head -n1 "$work/private.fd" | tr -dc '0-9')"
  [ -n "$private" ] && break
  sleep 0.05
done
check "a private Xvfb starts" test -n "$private"
DISPLAY=":$private" start_target lost --size 200x200 || exit 1
: >"$work/out"  # before the job starts: its own redirection may come late
DISPLAY=":$private" "$qingsuo" run wait.txt --window "$window" --endless --data-dir "$data" >"$work/out" 2>"$work/err" &
runner=$!
check "lost display: the run reaches its delay" wait_logged "延时60000"
kill -KILL "$private_xvfb"
status=timeout
for _ in $(seq 200); do
  if ! kill -0 "$runner" 2>/dev/null; then
    wait "$runner"
    status=$?
    break
  fi
  sleep 0.05
done
[ "$status" = timeout ] && kill -KILL "$runner"
check "lost display: exits with status 1 (got $status)" test "$status" = 1
check "lost display: says so in Chinese" grep -q "与显示服务器的连接已断开" "$work/err"
check "lost display: and in English" grep -q "the connection to the X display ':$private' was lost" "$work/err"
check "lost display: not in Xlib's words" sh -c "! grep -q 'XIO' '$work/err'"

finish_checks
