# Sourced by the shell tests: `check NAME COMMAND...` counts a passed or failed check (running
# the shell function `on_failure`, when the test defines one, after a failure), and
# `finish_checks` prints the closing "N passed, N failed" line and sets the exit status.
passed=0
failed=0

check() {
  local name="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    if declare -F on_failure >/dev/null; then on_failure; fi
  fi
}

finish_checks() {
  echo "$passed passed, $failed failed"
  test "$failed" -eq 0
}
