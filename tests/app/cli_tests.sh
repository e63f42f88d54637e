#!/usr/bin/env bash
# The command line as a user drives it: real files, real processes, real exit codes.
# Usage: cli_tests.sh QINGSUO_BINARY REPOSITORY_ROOT
set -uo pipefail
qingsuo="$1"
root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck source=../support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"

run_cli() {  # run_cli ARGS... ; sets status, out, err (a run that hangs is killed: status 137)
  timeout -s KILL 60 "$qingsuo" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
}

count_lines() { grep -c -- "$1" "$work/out" || true; }

run_cli --help
check "--help exits 0" test "$status" -eq 0
check "--help documents run" grep -q "qingsuo run SCRIPT" "$work/out"
# Each mode is named on a line of its own with a phrase that says what it does.
for mode in normal gdi windows windows2 windows3 dx dx2 0 1 2; do
  check "--help says in words what '$mode' does" grep -qE "^ {25}$mode(,| ) *[^ ]+ [^ ]+" "$work/out"
done
check "--help documents --wait" grep -q -- "--wait SECONDS" "$work/out"
check "--help gives the default text mode" grep -q "default: 0 with --keyboard windows, else 1" "$work/out"

# The simulated window's client area is at (100, 100) of a 1920 x 1080 screen. The modes that move
# the real pointer refuse points off the screen (the pointer would stop at the edge and click
# elsewhere), and the click after them; the sent-event modes reach any point.
printf '%s\r\n' "移动:-101,5" "鼠标:左键单击" "移动:-100,5" | iconv -f UTF-8 -t GB18030 >"$work/edge.txt"
for entry in normal:refused dx:refused dx2:refused windows:moved windows3:moved; do
  mouse="${entry%%:*}"
  run_cli run "$work/edge.txt" --dry-run --mouse "$mouse"
  check "$mouse: a run with a point off the screen exits 0" test "$status" -eq 0
  check "$mouse: (-100, 5) is on the screen" grep -q ":鼠标移动到:-100,5$" "$work/out"
  if [ "${entry##*:}" = refused ]; then
    check "$mouse: (-101, 5) is refused, and the click after it" test "$(count_lines ':鼠标点不在屏幕上:-101,5$')" -eq 2
    check "$mouse: and not moved to" test "$(count_lines ':鼠标移动到:-101,5$')" -eq 0
  else
    check "$mouse: (-101, 5) is moved to" grep -q ":鼠标移动到:-101,5$" "$work/out"
    check "$mouse: nothing is refused" test "$(count_lines '鼠标点不在屏幕上')" -eq 0
  fi
done

sample="$root/examples/脚本/示例.txt"
run_cli run "$sample" --dry-run --count 2 --data-dir "$root/examples"
check "sample run exits 0" test "$status" -eq 0
check "the log starts with the main script" test "$(head -n1 "$work/out" | sed 's/^[^:]*://')" = "执行主脚本"
check "two passes of the first line" test "$(count_lines ':鼠标移动到:100,200$')" -eq 2
check "the GB18030 text reads right" test "$(count_lines ':向窗口发送文本-你好，青梭$')" -eq 2
check "the sub-script runs twice per pass" test "$(count_lines ':鼠标;左键双击$')" -eq 4
check "the run ends with its end line" test "$(tail -n1 "$work/out" | sed 's/^[^:]*://')" = "执行脚本完成"
check "log lines carry the time of day" grep -qE '^[0-9]{1,2}时[0-9]{1,2}分[0-9]{1,2}秒:执行主脚本$' "$work/out"

# A bare name is looked up in the data folder's scripts folder; QINGSUO_HOME names that folder.
mkdir -p "$work/home/脚本"
printf '\xd1\xd3\xca\xb1:10\r\n' >"$work/home/脚本/等.txt"  # 延时:10 in GB18030
QINGSUO_HOME="$work/home" run_cli run 等.txt --dry-run --seconds 1
check "seconds run exits 0" test "$status" -eq 0
check "the seconds run repeats its line" test "$(count_lines ':延时10$')" -gt 5

# Colour checks read the similarity from the option (the simulated window is white).
printf '%s\r\n' "颜色判断:10,10|F0F0F0|满足|跳转到|3" "文本:no" "文本:yes" | iconv -f UTF-8 -t GB18030 >"$work/home/脚本/色.txt"
# The option is what the similarity box holds: an empty box reads as 0, which means 1.0 (exact).
for entry in "default:match" "0.8:match" "0.9:match" "1.0:differ" "0.95:differ" ":differ" "0:differ" "abc:differ"; do
  given="${entry%%:*}"
  expected="${entry##*:}"
  if [ "$given" = default ]; then
    QINGSUO_HOME="$work/home" run_cli run 色.txt --dry-run
  else
    QINGSUO_HOME="$work/home" run_cli run 色.txt --dry-run --colour-similarity "$given"
  fi
  if [ "$expected" = match ]; then
    check "similarity '$given' takes F0F0F0 for white" grep -q ":脚本颜色判断，符合条件脚本跳到3$" "$work/out"
  else
    check "similarity '$given' tells F0F0F0 from white" grep -q ":脚本颜色判断，不符合条件脚本继续向下执行$" "$work/out"
  fi
done

# Names that are not regular files read as missing files, at once: a FIFO must never block the
# program in open() (timeout -s KILL ends a hang, which then fails the checks).
mkdir -p "$work/home/图片" "$work/folder.txt" "$work/home/脚本/目录.txt" "$work/home/图片/目录.bmp"
mkfifo "$work/fifo.txt" "$work/home/脚本/管道.txt" "$work/home/图片/管道.bmp"
for name in fifo.txt folder.txt; do
  timeout -s KILL 20 "$qingsuo" run "$work/$name" --dry-run >"$work/out" 2>"$work/err"
  status=$?
  check "a script named by a $name exits 1 at once (status $status)" test "$status" -eq 1
  check "a script named by a $name is reported as unreadable" grep -q "cannot open the script file.*$name" "$work/err"
done
for name in 管道 目录; do
  printf '%s\r\n' "执行子脚本:$name.txt|1次" "寻找图片:($name.bmp)|0,0,800,600|1.0|找到|跳转到|4行" "文本:没找到" \
    "文本:完" | iconv -f UTF-8 -t GB18030 >"$work/home/脚本/非文件.txt"
  QINGSUO_HOME="$work/home" timeout -s KILL 20 "$qingsuo" run 非文件.txt --dry-run >"$work/out" 2>"$work/err"
  status=$?
  check "a sub-script and a picture named $name run on as missing ones (status $status)" test "$status" -eq 0
  check "$name: the sub-script is not loaded" test "$(count_lines ":执行脚本:$name.txt$")" -eq 0
  check "$name: the picture is not found" grep -q ":向窗口发送文本-没找到$" "$work/out"
  check "$name: the run reaches its end" grep -q ":执行脚本完成$" "$work/out"
done

# A UTF-8 script, as Linux editors write it, reads as UTF-8 (with or without a byte-order mark).
printf '\xef\xbb\xbf%s\r\n' "文本:你好" >"$work/home/脚本/utf8.txt"
printf '%s\n' "文本:青梭" >"$work/home/脚本/utf8-plain.txt"
QINGSUO_HOME="$work/home" run_cli run utf8.txt --dry-run
check "a UTF-8 script with a byte-order mark reads right" grep -q ":向窗口发送文本-你好$" "$work/out"
QINGSUO_HOME="$work/home" run_cli run utf8-plain.txt --dry-run
check "a UTF-8 script without one reads right" grep -q ":向窗口发送文本-青梭$" "$work/out"

# check lists, per line, what a run would stumble on: one line of each kind of mistake.
mkdir -p "$work/checked/脚本" "$work/checked/图片"
printf '%s\r\n' "文本:a" "延迟:5" "移动:100" "颜色判断:1,1|FFFFFF|满足|跳转到|12" "执行子脚本:没有.txt|1次" \
  "寻找图片:(没有.bmp)|0,0,1,1|0.9|找到|跳转到|1" "延时:１２" "报警:两次" "文本:z" |
  iconv -f UTF-8 -t GB18030 >"$work/checked/脚本/错.txt"
run_cli check 错.txt --data-dir "$work/checked"
check "check of a faulty script exits 1" test "$status" -eq 1
check "check names a line of no known kind" grep -q "^line 2: no known kind of line" "$work/out"
check "check names a malformed operand" grep -q "^line 3: a move needs x,y" "$work/out"
check "check names a jump out of range" grep -q "^line 4: jumps to line 12, which does not exist" "$work/out"
check "check names a missing sub-script" grep -q "^line 5: the sub-script '没有.txt' is not in 脚本/" "$work/out"
check "check names a missing picture" grep -q "^line 6: the picture '没有.bmp' is not in 图片/" "$work/out"
check "check names full-width digits" grep -q "^line 7: the delay has full-width digits" "$work/out"
check "check names a count that reads as 0" grep -q "^line 8: the count '两次' reads as 0" "$work/out"
check "check says nothing of clean lines" test "$(wc -l <"$work/out")" -eq 7
for sample_script in "$root"/examples/脚本/*.txt; do
  run_cli check "$sample_script" --data-dir "$root/examples"
  check "the sample $(basename "$sample_script") is clean" test "$status" -eq 0 -a -z "$out"
done
run_cli check "$work/missing.txt"
check "check of a missing script exits 1 and names it" test "$status" -eq 1 -a -n "$err"
run_cli run 错.txt --dry-run --seconds 1 --data-dir "$work/checked"
check "run prints the same findings on standard error" test "$(grep -c "^qingsuo: warning: line " "$work/err")" -eq 7
check "and runs all the same" grep -q ":向窗口发送文本-a$" "$work/out"

for bad in "run" "run a.txt --count" "run a.txt --count abc" "run a.txt --count -1" "run a.txt --count 1 --endless" \
  "run a.txt --bogus" "frobnicate" "run a.txt b.txt --dry-run" "check" "check a.txt b.txt" "check a.txt --bogus" \
  "check a.txt --data-dir"; do
  # shellcheck disable=SC2086
  run_cli $bad
  check "'$bad' is refused" test "$status" -eq 1 -a -n "$err"
done

run_cli run "$work/missing.txt" --dry-run
check "a missing script exits 1" test "$status" -eq 1
check "a missing script is named" grep -q "missing.txt" "$work/err"

: >"$work/empty.txt"
run_cli run "$work/empty.txt" --dry-run
check "an empty script exits 1 with the start check's message" test "$status" -eq 1
check "the start check's message" grep -q "没有需要执行的脚本,请添加脚本" "$work/err"

run_cli run "$sample" --count 1
check "a run names its window or asks for a dry run" grep -q "exactly one of --window ID, --window-title TEXT and --dry-run" "$work/err"
for bad in "--window 0" "--window abc" "--window 0x" "--display gdi3 --dry-run" "--mouse windows4 --dry-run" \
  "--keyboard windows2 --dry-run" "--text-mode 3 --dry-run" "--window 12 --dry-run" "--wait 5 --dry-run" \
  "--window 12 --wait" "--window 12 --wait abc" "--window 12 --wait -1" "--window 12 --wait 1.5" \
  "--text-mode 2 --mouse windows --dry-run" "--text-mode 2 --keyboard dx --dry-run"; do
  # shellcheck disable=SC2086
  run_cli run "$sample" $bad
  check "'run $bad' is refused" test "$status" -eq 1 -a -n "$err"
done
run_cli run "$sample" --text-mode 2 --mouse windows3 --dry-run
check "text mode 2 says which modes it needs" grep -q "needs --mouse normal and --keyboard normal" "$work/err"
DISPLAY=:9999 run_cli windows
check "windows without a display exits 1 and says so" test "$status" -eq 1 -a -n "$err"

# Ctrl+C (SIGINT), SIGTERM and SIGHUP stop the run the way the stop button does, each with the
# usual status of its signal (128 + its number).
printf '\xd1\xd3\xca\xb1:60000\r\n' >"$work/long.txt"  # 延时:60000
for entry in INT:130 TERM:143 HUP:129; do
  signal="${entry%%:*}"
  expected="${entry##*:}"
  "$qingsuo" run "$work/long.txt" --dry-run --endless >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 1 200); do
    grep -q '延时60000' "$work/out" 2>/dev/null && break
    sleep 0.05
  done
  started=$(date +%s%N)
  kill "-$signal" "$pid"
  wait "$pid"
  status=$?
  elapsed_ms=$((($(date +%s%N) - started) / 1000000))
  check "SIG$signal exits $expected (got $status)" test "$status" -eq "$expected"
  check "SIG$signal ends a 60 s delay at once (${elapsed_ms} ms)" test "$elapsed_ms" -lt 5000
  check "SIG$signal: a stopped run writes no end line" test "$(count_lines '执行脚本完成')" -eq 0
done

# The log goes out in batches: every line still arrives, whole and in order, at the end of a run
# and when a run is stopped.
python3 -c 'import sys; sys.stdout.write("".join("移动:%d,1\n" % i for i in range(1, 20001)))' >"$work/many.txt"
# (sent-event mouse mode: most of these points lie past the screen's right edge)
run_cli run "$work/many.txt" --dry-run --mouse windows
check "a fast run logs all its lines" test "$(wc -l <"$work/out")" -eq 20002
check "and in order" test "$(sed -n '2,20001p' "$work/out" | sed 's/^[^:]*:鼠标移动到://' |
  awk -F, '$1 != NR || $2 != 1 { bad = 1 } END { print bad + 0 }')" -eq 0
python3 -c 'import sys; sys.stdout.write("".join("移动:%d,1\n" % i for i in range(1, 1001)))' >"$work/loop.txt"
"$qingsuo" run "$work/loop.txt" --dry-run --endless --mouse windows >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 1 200); do
  [ "$(wc -l <"$work/out")" -gt 5000 ] && break
  sleep 0.05
done
kill -INT "$pid"
wait "$pid"
check "a stopped fast run printed its lines" test "$(wc -l <"$work/out")" -gt 5000
check "every line it printed is whole" test "$(tail -c1 "$work/out" | od -An -c | tr -d ' ')" = '\n'
check "and none was lost or reordered" test "$(sed -n '2,$p' "$work/out" | sed 's/^[^:]*:鼠标移动到://' |
  awk -F, '$1 != (NR - 1) % 1000 + 1 || $2 != 1 { bad = 1 } END { print bad + 0 }')" -eq 0

finish_checks
