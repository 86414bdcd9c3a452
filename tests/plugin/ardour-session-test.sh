#!/usr/bin/env bash
# The plug-in bundle in an Ardour session, headless: Ardour's Lua session tool
# (ardour<N>-lua, Debian package ardour) with the Dummy backend, in a home,
# configuration, cache, session and instance lock of the test's own, with the
# simulated instrument planted into the host's process (see
# InstrumentPlant.cpp and own-lock.sh).
# ardour-session.lua plays the session, then opens it again; the session's
# chunk of the plug-in must come back unchanged from the reopened instance.
#   ardour-session-test.sh <path>/pocketVERSAL.so <path>/plugin_instrument_plant.so
# Exits 77 when Ardour's Lua session tool is not installed.
set -uo pipefail
plugin=$(realpath "${1:?usage: $0 <pocketVERSAL.so> <instrument plant>}")
plant=$(realpath "${2:?usage: $0 <pocketVERSAL.so> <instrument plant>}")
here=$(cd "$(dirname "$0")" && pwd)

lua=""
for candidate in /usr/bin/ardour*-lua; do
  if [ -x "$candidate" ]; then
    lua=$candidate
    break
  fi
done
scanner=""
for candidate in /usr/lib/ardour*/ardour-vst-scanner; do
  if [ -x "$candidate" ]; then
    scanner=$candidate
    break
  fi
done
if [ -z "$lua" ] || [ -z "$scanner" ]; then
  echo "No Ardour Lua session tool or scanner here (Debian's ardour package brings them): skipped."
  exit 77
fi

source "$here/own-lock.sh" "$plant"
work=$(mktemp -d)
trap 'rm -rf "$work" "$own_lock_file"' EXIT
mkdir -p "$work/home" "$work/vst" "$work/runtime"
chmod 700 "$work/runtime"
# The bundle alone in the host's search folder for Linux VST plug-ins.
cp -R "$(cd "$(dirname "$plugin")/../.." && pwd)" "$work/vst/"
# The host trusts its scanner's cache only when it is newer than the plug-in,
# to the second.
find "$work/vst" -exec touch -d "@$(($(date +%s) - 60))" {} +
bundle="$work/vst/pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so"

environment=(PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
             XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
             XDG_RUNTIME_DIR="$work/runtime" LXVST_PATH="$work/vst" PV_MIDI=virtual)

# The host offers what its scanner has read into its cache.
planted "$(basename "$scanner")" "$bundle"
env -i "${environment[@]}" "${plant_env[@]}" LD_LIBRARY_PATH="$(dirname "$scanner")" \
    timeout 60 "$scanner" "$bundle" > "$work/scan.log" 2>&1

# Both runs of the host with the lock of the test's own.
planted luasession "$bundle"
host() {
  local phase=$1
  shift
  env -i "${environment[@]}" "${plant_env[@]}" "$@" \
      timeout 240 "$lua" "$here/ardour-session.lua" "$phase" "$work/session" "$work/record" \
      > "$work/$phase.log" 2>&1
  local status=$?
  echo "--- $lua ardour-session.lua $phase (exit status $status)"
  cat "$work/$phase.log"
  return $status
}

# The chunk the session keeps for the plug-in, as stored (base64 on one line).
chunk() {
  sed -n 's/.*<chunk[^>]*>\([^<]*\)<\/chunk>.*/\1/p' "$1"
}

host play PV_PLANT_RECORD="$work/record" PV_PLANT_SEED=7 || exit 1
host reopen || exit 1

first=$(chunk "$work/session/pv.ardour")
again=$(chunk "$work/session/reopened.ardour")
if [ -z "$first" ]; then
  echo "FAILED: the saved session keeps no chunk of the plug-in"
  exit 1
fi
if [ "$first" != "$again" ]; then
  echo "FAILED: the reopened plug-in did not restore the session's chunk"
  exit 1
fi
echo "ok: the reopened plug-in restored the session's chunk (${#first} characters)"
