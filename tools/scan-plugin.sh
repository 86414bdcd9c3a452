#!/usr/bin/env bash
# Loads the plug-in in a real host's scanner, headless, and shows its verdict:
# Ardour's ardour-vst-scanner (Debian package ardour) reads the plug-in the way
# Ardour does before it offers it on a track.
#   tools/scan-plugin.sh [--check] <path>/pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so
# With --check it fails unless the scanner read what the plug-in declares.
# Exits 77 when no scanner is installed.
set -uo pipefail

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
plugin=${1:?usage: $0 [--check] <pocketVERSAL.so>}

scanner=""
for candidate in /usr/lib/ardour*/ardour-vst-scanner /usr/lib/*/ardour*/ardour-vst-scanner; do
  if [ -x "$candidate" ]; then
    scanner=$candidate
    break
  fi
done
if [ -z "$scanner" ]; then
  echo "No ardour-vst-scanner here: install Debian's ardour package to see a real host's verdict."
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# A scanner that hangs has not unloaded the plug-in cleanly.
env LD_LIBRARY_PATH="$(dirname "$scanner")" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime" \
    timeout 60 "$scanner" -v -f "$plugin" > "$work/log" 2>&1
status=$?
echo "--- $scanner -v -f $plugin (exit status $status)"
cat "$work/log"
info=$(find "$work/cache" -name '*.v2i' -print -quit)
if [ -n "$info" ]; then
  echo "--- $(basename "$info")"
  cat "$info"
  echo
fi
[ "$check" -eq 1 ] || exit 0

failed=0
expect() {
  if ! grep -q -- "$1" "$2"; then
    echo "MISSING in $(basename "$2"): $1"
    failed=1
  fi
}
if [ -z "$info" ]; then
  echo "MISSING: the scanner wrote no plug-in information"
  exit 1
fi
expect 'id="1414612536"' "$info"
expect 'name="pocketVERSAL Plug-In Editor"' "$info"
expect 'creator="TAVO"' "$info"
expect 'category="Instrument"' "$info"
expect 'n_inputs="0"' "$info"
expect 'n_outputs="2"' "$info"
expect 'n_midi_inputs="1"' "$info"
expect 'n_midi_outputs="1"' "$info"
expect "Found Plugin: '8FQT' pocketVERSAL Plug-In Editor" "$work/log"
if grep -qiE 'instantiation failed|error' "$work/log"; then
  echo "FAILED: the scanner's run reported an error"
  failed=1
fi
[ "$status" -eq 0 ] || failed=1
exit $failed
