# The checks of a test script: each prints "ok - " or "FAILED - " and its
# description, and the script ends with one summary line.
passed=0 failed=0

# Runs the command and counts it in `passed` or `failed`.
check() { # description, then a command that must succeed
  local description=$1; shift
  if "$@"; then passed=$((passed + 1)); echo "ok - $description"
  else failed=$((failed + 1)); echo "FAILED - $description"; fi
}

# The summary line, "NAME: N passed, M failed", which test runners read; fails
# when a check failed.
check_summary() { # name
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
