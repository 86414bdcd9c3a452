#!/usr/bin/env bash
# Runs a real-host test while another process holds the user's instance lock,
# as a host of the user's with the plug-in open does: the test must pass, and
# no instance in it may have stayed inert for want of the user's lock.
#   user-lock-held-test.sh <test command...>
# Exits 77 when the test does (skipped).
set -uo pipefail
folder="/tmp/pocketVERSAL-$(id -u)"
lock="$folder/com.tavo.pocketversal.plugin.lock"
mkdir -m 700 "$folder" 2>/dev/null
# Holds the lock until killed, and says so in a file once it holds it; exits
# at once when a host of the user's holds it already, which serves as well.
# Nothing probes the lock while the holder may be taking it: a probe's own
# instant of holding would make the holder's try fail and leave the lock free.
held=$(mktemp)
rm -f "$held"
( exec 9>>"$lock" && flock -n 9 && : > "$held" && exec sleep 600 ) &
holder=$!
trap 'kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; rm -f "$held"' EXIT
# Bounded: the holder either writes the file or ends within moments.
for _ in $(seq 600); do
  [ -e "$held" ] && break
  kill -0 "$holder" 2>/dev/null || break
  sleep 0.05
done
if [ ! -e "$held" ] && kill -0 "$holder" 2>/dev/null; then
  echo "FAILED: the holder neither took the user's lock $lock nor ended within 30 s"
  exit 1
fi
# The holder is settled: it holds the lock, or it ended because another
# process held it; the probe may now look without racing it.
if flock -n "$lock" true; then
  echo "FAILED: nothing holds the user's lock $lock"
  exit 1
fi

out=$("$@" 2>&1)
status=$?
echo "$out"
[ "$status" -eq 77 ] && exit 77
if [ "$status" -ne 0 ]; then
  echo "FAILED: the test failed (exit status $status) while the user's lock was held"
  exit 1
fi
# An instance that stays inert names the lock it found held.
if grep -qF "$lock" <<< "$out"; then
  echo "FAILED: an instance found the user's lock held and stayed inert"
  exit 1
fi
echo "ok: the test passed while another process held $lock"
