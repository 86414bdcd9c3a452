#!/usr/bin/env bash
# Ardour's scanner reads the bundle again and again, each time loading it,
# opening an effect, closing it and unloading it: the unload watch in the
# scanner (see UnloadWatch.cpp) looks at each unload and ends the scanner
# naming any thread of ours still running, or any file of the bundle still
# mapped. Every run must end with the scanner's acceptance and the watch's
# word that nothing of the plug-in was left.
#   scanner-unload-test.sh <tools/scan-plugin.sh> <pocketVERSAL.so> <plugin_unload_watch> [runs]
# Exits 77 (skipped) without a scanner.
set -uo pipefail
usage="usage: $0 <scan-plugin.sh> <pocketVERSAL.so> <plugin_unload_watch> [runs]"
here=$(cd "$(dirname "$0")" && pwd)
scan=${1:?$usage}
plugin=$(realpath "${2:?$usage}")
source "$here/own-lock.sh" "${3:?$usage}"
runs=${4:-20}
trap 'rm -f "$own_lock_file"' EXIT
planted ardour-vst-scanner "$plugin"
for run in $(seq "$runs"); do
  out=$(env "${plant_env[@]}" "$scan" --check "$plugin" 2>&1)
  status=$?
  [ "$status" -eq 77 ] && { echo "$out"; exit 77; }
  if [ "$status" -ne 0 ] || ! grep -q "unload watch: the host unloaded the plug-in, nothing of it left" <<<"$out"; then
    echo "$out"
    echo "FAILED: run $run of $runs (exit status $status): the scanner's unload left something of the plug-in, or never came"
    exit 1
  fi
done
echo "the scanner loaded, closed and unloaded the plug-in $runs times, leaving nothing of it"
