#!/usr/bin/env bash
# The editor's open-and-close soak: the plug-in's editor opened and closed
# 1,000 times in the test host while MIDI flows both ways, twenty cases of 50
# cycles with stays of 20 ms to 2 s, run ten side by side (five to ten minutes
# under the sanitizers on 8 cores). The suite runs a short form of it; these
# cases are disabled there.
#   tools/editor-soak.sh [build folder, by default build/asan]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
program=$build/tests/plugin/plugin_host_tests
[ -x "$program" ] || { echo "no $program: build the target plugin_host_tests first" >&2; exit 2; }
logs=$build/tests/plugin/editor-soak
mkdir -p "$logs"
export PV_MIDI=virtual DISPLAY= WAYLAND_DISPLAY=
# A case that hangs is ended, as ctest would end it.
seq 1 20 | xargs -P 10 -I{} sh -c \
  'if timeout 900 "$1" --gtest_also_run_disabled_tests --gtest_filter="DISABLED_Soak/EditorCycles.*/$2" \
       > "$3/case-$2.log" 2>&1; then echo "case $2 passed"; else echo "case $2 FAILED: $3/case-$2.log"; exit 1; fi' \
  soak "$program" {} "$logs"
