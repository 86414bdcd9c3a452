#!/usr/bin/env bash
# The plug-in's editor in Ardour's own window, on a virtual display of the
# test's own: a session made by Ardour's Lua session tool (the plug-in on a
# MIDI track) is given the saved window state of an open plug-in editor, and
# Ardour (its GUI, Dummy backend, a configuration that skips its first-run
# dialogs) opens it. The screenshot must show the front panel. Each run of
# the host takes an instance lock of the test's own (see own-lock.sh).
# With --second-track the session has a second MIDI track with the plug-in,
# and the window opened is its editor: the first track's instance talks to
# the planted instrument, so the second's editor must show the panel veiled
# by the notice that says why it does nothing, while the MIDI the backend
# plays into the first track goes on reaching the instrument.
#   ardour-editor-test.sh [--second-track] <path>/pocketVERSAL.so <plugin_instrument_plant>
#                         <plugin_panel_screenshot> [shot.png]
# The last screenshot is kept as shot.png (default: the test's folder, removed).
# Exits 77 when Ardour or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 [--second-track] <pocketVERSAL.so> <plugin_instrument_plant> <plugin_panel_screenshot> [shot.png]"
tracks=1
if [ "${1:-}" = --second-track ]; then
  tracks=2
  shift
fi
plugin=$(realpath "${1:?$usage}")
plant=$(realpath "${2:?$usage}")
screenshot=$(realpath "${3:?$usage}")
here=$(cd "$(dirname "$0")" && pwd)

lua=$(ls /usr/bin/ardour*-lua 2>/dev/null | head -n 1)
scanner=$(ls /usr/lib/ardour*/ardour-vst-scanner 2>/dev/null | head -n 1)
ardour=""
[ -x /usr/bin/ardour ] && ardour=/usr/bin/ardour
# The program the ardour script starts, by its name.
gui=$(basename "$(ls /usr/lib/ardour*/ardour-[0-9]* 2>/dev/null | head -n 1)")
xvfb=$(command -v Xvfb || true)
if [ -z "$lua" ] || [ -z "$scanner" ] || [ -z "$ardour" ] || [ -z "$gui" ] || [ -z "$xvfb" ]; then
  echo "No Ardour (Debian's ardour package) or no Xvfb (xvfb) here: skipped."
  exit 77
fi
major=$(basename "$(dirname "$scanner")" | tr -dc '0-9')

source "$here/own-lock.sh" "$plant"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work" "$own_lock_file"
}
trap cleanup EXIT
shot=${4:-$work/shot.png}
mkdir -p "$work/home" "$work/vst" "$work/runtime"
chmod 700 "$work/runtime"
cp -R "$(cd "$(dirname "$plugin")/../.." && pwd)" "$work/vst/"
# The host trusts its scanner's cache only when it is newer than the plug-in.
find "$work/vst" -exec touch -d "@$(($(date +%s) - 60))" {} +
bundle="$work/vst/pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so"
resources="$work/vst/pocketVERSAL.vst/Contents/Resources"

environment=(PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
             XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
             XDG_RUNTIME_DIR="$work/runtime" LXVST_PATH="$work/vst" PV_MIDI=virtual)
planted "$(basename "$scanner")" "$bundle"
env -i "${environment[@]}" "${plant_env[@]}" LD_LIBRARY_PATH="$(dirname "$scanner")" \
    timeout 60 "$scanner" "$bundle" > "$work/scan.log" 2>&1
planted luasession "$bundle"
if ! env -i "${environment[@]}" "${plant_env[@]}" timeout 120 "$lua" "$here/ardour-editor-session.lua" "$work/session" \
     "$tracks" > "$work/session.log" 2>&1; then
  cat "$work/session.log"
  echo "FAILED: Ardour's Lua session tool made no session with the plug-in"
  exit 1
fi

# The session remembers the last track's plug-in editor window as open:
# Ardour names it after the track's and the plug-in's ids.
session="$work/session/pv.ardour"
route=$(sed -n 's/.*<Route version="[0-9]*" id="\([0-9]*\)" name="MIDI[^"]*".*/\1/p' "$session" | sed -n "${tracks}p")
processor=$(sed -n 's/.*<Processor id="\([0-9]*\)" name="pocketVERSAL Plug-In Editor".*type="lxvst".*/\1/p' "$session" |
            sed -n "${tracks}p")
if [ -z "$route" ] || [ -z "$processor" ]; then
  echo "FAILED: the saved session names no $tracks MIDI tracks with the plug-in"
  exit 1
fi
# The first track hears the backend's first MIDI input, which plays notes of
# its own in the configuration below.
input='<Port type="midi" name="\(MIDI[^/"]*\)/midi_in 1"/>'
connected='<Port type="midi" name="\1/midi_in 1"><Connection other="system:midi_capture_dummy_1"/></Port>'
[ "$tracks" = 2 ] && sed -i "0,\|$input|s||$connected|" "$session"
window="<Window name=\"P-$route-$processor\" visible=\"1\" x-off=\"0\" y-off=\"0\" x-size=\"812\" y-size=\"640\" custom-ui=\"1\"/>"
sed -i "s|</Session>|  <Extra><UI>$window</UI></Extra>\n</Session>|" "$session"

# A configuration of a user who has been here before and chose the Dummy
# backend, which starts by itself; with a second track its MIDI inputs play
# notes of their own.
midi_option="1 in, 1 out, Silence"
[ "$tracks" = 2 ] && midi_option="Midi Event Generators"
config="$work/home/.config/ardour$major"
mkdir -p "$config"
touch "$config/.a$major"
cat > "$config/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="$midi_option" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
XML

"$xvfb" -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "FAILED: Xvfb did not start"
  exit 1
fi
display=":$(head -n 1 "$work/display")"

planted "$gui" "$bundle"
instrument=()
[ "$tracks" = 2 ] && instrument=(PV_PLANT_RECORD="$work/record" PV_PLANT_SEED=7)
env -i "${environment[@]}" "${plant_env[@]}" "${instrument[@]}" DISPLAY="$display" "$ardour" --no-splash \
    --no-announcements "$session" > "$work/ardour.log" 2>&1 &
pids+=($!)
fail() {
  echo "--- Ardour's output"
  tail -n 40 "$work/ardour.log"
  if [ "$tracks" = 2 ]; then
    echo "--- what the instrument received"
    tail -n 20 "$work/record" 2>/dev/null
  fi
  echo "FAILED: $1"
  exit 1
}
if [ "$tracks" = 1 ]; then
  "$screenshot" "$display" "$resources/Background_Base.png" "$shot" 180 ||
    fail "Ardour's window does not show the plug-in's front panel"
  echo "Ardour shows the plug-in's editor."
  exit 0
fi
"$screenshot" "$display" "$resources/Background_Base.png" "$shot" 180 inert ||
  fail "the second track's editor does not show the panel veiled by the inert notice, with nothing over it"
# The first track's instance passes no note on before it has connected and
# synchronised with the instrument; the backend plays notes all along.
seen=$(wc -l < "$work/record" 2>/dev/null || echo 0)
played() { tail -n "+$((seen + 1))" "$work/record" 2>/dev/null | grep -qE '^9. [0-7][0-9A-F] [0-7][0-9A-F]$'; }
for _ in $(seq 1800); do
  played && break
  sleep 0.1
done
played || fail "waited 180 s for the first track's notes to reach the instrument"
echo "ok: the second track's editor says why it does nothing, and the first track's notes reach the instrument"
