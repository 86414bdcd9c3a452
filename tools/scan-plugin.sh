#!/usr/bin/env bash
# Loads the plug-in in a real host's scanner, headless, and shows its verdict:
# Ardour's ardour-vst-scanner (Debian package ardour) reads the plug-in the way
# Ardour does before it offers it on a track. The last line printed is the
# verdict: "Verdict: ..." says whether the host takes the plug-in as it is
# declared.
#   tools/scan-plugin.sh [--check] <path>/pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so
# With --check it exits 1 when the host rejects the plug-in (or reads it
# otherwise than declared). Exits 77 when no scanner is installed.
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
  echo "Verdict: none: no ardour-vst-scanner here (Debian's ardour package brings it)."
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
problems=()
expect() {
  if ! grep -q -- "$1" "$2"; then
    problems+=("it read no $1")
  fi
}
if [ -z "$info" ]; then
  problems+=("it wrote no plug-in information")
else
  expect 'id="1414612536"' "$info"
  expect 'name="pocketVERSAL Plug-In Editor"' "$info"
  expect 'creator="TAVO"' "$info"
  expect 'category="Instrument"' "$info"
  expect 'n_inputs="0"' "$info"
  expect 'n_outputs="2"' "$info"
  expect 'n_midi_inputs="1"' "$info"
  expect 'n_midi_outputs="1"' "$info"
  expect 'has_editor="1"' "$info"
fi
expect "Found Plugin: '8FQT' pocketVERSAL Plug-In Editor" "$work/log"
if grep -qiE 'instantiation failed|error' "$work/log"; then
  problems+=("its run reported an error")
fi
[ "$status" -eq 0 ] || problems+=("it exited with status $status")

if [ ${#problems[@]} -eq 0 ]; then
  echo "Verdict: accepted: Ardour's scanner reads pocketVERSAL Plug-In Editor by TAVO, an instrument with no audio inputs, 2 outputs, MIDI in and out, and its editor."
  exit 0
fi
reasons=$(printf '%s; ' "${problems[@]}")
echo "Verdict: rejected: Ardour's scanner does not take the plug-in as declared: ${reasons%; }."
[ "$check" -eq 1 ] && exit 1
exit 0
