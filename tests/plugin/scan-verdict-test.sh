#!/usr/bin/env bash
# tools/scan-plugin.sh --check on a plug-in the host rejects: the last line is
# the rejection and the exit status 1. Exits 77 (skipped) without a scanner.
#   scan-verdict-test.sh <tools/scan-plugin.sh> <a plug-in that refuses>
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$1" --check "$2" > "$out" 2>&1
status=$?
cat "$out"
[ "$status" -eq 77 ] && exit 77
if [ "$status" -ne 1 ]; then
  echo "FAILED: exit status $status, not 1"
  exit 1
fi
if ! tail -n 1 "$out" | grep -q '^Verdict: rejected: '; then
  echo "FAILED: the last line is no rejection"
  exit 1
fi
