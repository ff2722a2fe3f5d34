#!/usr/bin/env bash
# Runs end-to-end test scripts one after another (they share port 47651) and prints the tally.
# Usage: tests/run-e2e.sh tests/e2e/*.test.sh tests/windows/*.test.sh
passed=0 failed=0
for t in "$@"; do
  echo "# $t"
  if bash "$t"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $t"; fi
done
echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
