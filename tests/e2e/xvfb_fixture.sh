#!/usr/bin/env bash
# Starts and stops the throw-away X server that the end-to-end tests share.
# Usage: xvfb_fixture.sh start|stop STATE_FILE
# start picks a free display with -displayfd and writes DISPLAY=, XVFB_PID= and WATCHDOG_PID=
# lines into STATE_FILE; stop ends both processes and removes the file. A watchdog ends the
# server as well if the process that ran start (ctest) goes away without running stop.
set -euo pipefail
action="${1:-}"
state="${2:-}"
if [ -z "$action" ] || [ -z "$state" ]; then
  echo "usage: $0 start|stop STATE_FILE" >&2
  exit 2
fi

stop_server() {
  local xvfb_pid="" watchdog_pid=""
  if [ -f "$state" ]; then
    xvfb_pid="$(sed -n 's/^XVFB_PID=//p' "$state")"
    watchdog_pid="$(sed -n 's/^WATCHDOG_PID=//p' "$state")"
  fi
  if [ -n "$watchdog_pid" ]; then kill "$watchdog_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$state" "$state.displayfd" "$state.log"
}

case "$action" in
  start)
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps installs it)" >&2; exit 1; }
    stop_server  # a server left by an interrupted run goes first
    mkdir -p "$(dirname "$state")"
    : >"$state.displayfd"
    # Its own session, input from /dev/null and output to a log, so ctest does not wait on its pipes.
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
      3>"$state.displayfd" </dev/null >"$state.log" 2>&1 &
    xvfb_pid=$!
    number=""
    for _ in $(seq 100); do
      number="$(head -n1 "$state.displayfd" | tr -dc '0-9')"
      [ -n "$number" ] && break
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
      sleep 0.1
    done
    if [ -z "$number" ]; then
      echo "Xvfb did not start; its log:" >&2
      cat "$state.log" >&2 || true
      kill "$xvfb_pid" 2>/dev/null || true
      rm -f "$state.displayfd"
      exit 1
    fi
    watched="$PPID"
    setsid bash -c 'while kill -0 "$1" 2>/dev/null && kill -0 "$2" 2>/dev/null; do sleep 1; done; kill "$2" 2>/dev/null' \
      watchdog "$watched" "$xvfb_pid" </dev/null >/dev/null 2>&1 &
    watchdog_pid=$!
    printf 'DISPLAY=:%s\nXVFB_PID=%s\nWATCHDOG_PID=%s\n' "$number" "$xvfb_pid" "$watchdog_pid" >"$state"
    rm -f "$state.displayfd"
    echo "Xvfb on :$number (pid $xvfb_pid)"
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "usage: $0 start|stop STATE_FILE" >&2
    exit 2
    ;;
esac
