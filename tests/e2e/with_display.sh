#!/usr/bin/env bash
# Runs a command on the end-to-end tests' X server.
# Usage: with_display.sh STATE_FILE COMMAND [ARGS...]   (STATE_FILE as written by xvfb_fixture.sh start)
set -euo pipefail
state="$1"
shift
if [ ! -f "$state" ]; then
  echo "with_display.sh: no X server state in $state (is the xvfb fixture running?)" >&2
  exit 1
fi
DISPLAY="$(sed -n 's/^DISPLAY=//p' "$state")"
export DISPLAY
exec "$@"
