#!/usr/bin/env bash
# tools/scan-plugin.sh --check on the bundle, with an instance lock of the
# test's own planted into the scanner (see own-lock.sh).
#   scanner-test.sh <tools/scan-plugin.sh> <pocketVERSAL.so> <plugin_instrument_plant>
# Exits 77 (skipped) without a scanner.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scan=${1:?usage: $0 <scan-plugin.sh> <pocketVERSAL.so> <plugin_instrument_plant>}
plugin=$(realpath "${2:?usage: $0 <scan-plugin.sh> <pocketVERSAL.so> <plugin_instrument_plant>}")
source "$here/own-lock.sh" "${3:?usage: $0 <scan-plugin.sh> <pocketVERSAL.so> <plugin_instrument_plant>}"
trap 'rm -f "$own_lock_file"' EXIT
planted ardour-vst-scanner "$plugin"
env "${plant_env[@]}" "$scan" --check "$plugin"
