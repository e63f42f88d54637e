#!/usr/bin/env bash
# The command line's run of no-op lines, end to end: lines per second of `qingsuo run --dry-run`
# with its output through a pipe, less the start-up (a one-line script, timed in the same run),
# and the peak memory (maximum resident set) of runs of 10,000 and 1,000,000 executed lines:
# once as a script that long, once as a 10,000-line script run 100 times.
#
#   tools/bench/runner_cli_figures.sh build-rel/qingsuo [lines-for-speed]
set -euo pipefail

qingsuo=${1:?usage: runner_cli_figures.sh path/to/qingsuo [lines]}
lines=${2:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script() {  # script NAME LINE COUNT
  python3 -c 'import sys; sys.stdout.write((sys.argv[1] + "\n") * int(sys.argv[2]))' "$2" "$3" >"$work/$1.txt"
}

seconds() {  # seconds SCRIPT [options...]: wall time of one run, its output through a pipe
  local start end
  start=$(date +%s.%N)
  "$qingsuo" run "$work/$1.txt" --dry-run --data-dir "$work/data" "${@:2}" 2>/dev/null | cat >/dev/null
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

peak_kb() {  # peak_kb SCRIPT [options...]
  /usr/bin/time -f %M "$qingsuo" run "$work/$1.txt" --dry-run --data-dir "$work/data" "${@:2}" 2>&1 >/dev/null |
    tail -1
}

script one '延时:0' 1
startup=$(seconds one)
printf 'start-up (a one-line script): %.3f s\n\n' "$startup"
printf '%-26s %12s %12s\n' 'kind' 'lines/s' 'goal'
for kind in '延时:0' '移动:10,10' '移动:10' '键盘:' '找色:暂停' '激活窗口:' '颜色判断:10,10|123456|满足|跳转到|1'; do
  script speed "$kind" "$lines"
  total=$(seconds speed)
  python3 -c "import sys; t = $total - $startup; print('%-26s %12.0f %12s' % (sys.argv[1], $lines / t if t > 0 else 0, '100000'))" "$kind"
done

echo
script small '移动:10,10' 10000
script big '移动:10,10' 1000000
printf '%-44s %10s\n' 'peak RSS of a dry run' 'MB'
printf '%-44s %10.1f\n' '10,000-line script, once' "$(python3 -c "print($(peak_kb small) / 1024)")"
printf '%-44s %10.1f\n' '10,000-line script, 100 times (1M lines)' "$(python3 -c "print($(peak_kb small --count 100) / 1024)")"
printf '%-44s %10.1f\n' '1,000,000-line script, once' "$(python3 -c "print($(peak_kb big) / 1024)")"
