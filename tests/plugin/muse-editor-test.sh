#!/usr/bin/env bash
# The plug-in's editor in MusE's own window (see muse-host.sh): a song whose
# synthesizer track has the plug-in's own window shown. A screenshot of the
# display must show the front panel, and a click on the lowest key of the
# panel's keyboard must reach the planted instrument as that note.
#   muse-editor-test.sh <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                       <plugin_host_window_input> <plugin_panel_screenshot> [shot.png]
# The screenshot is kept as shot.png (default: the test's folder, removed).
# Exits 77 when MusE, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 <pocketVERSAL.so> <plant> <plugin_host_call_watch> <plugin_host_window_input> <plugin_panel_screenshot> [shot.png]"
here=$(cd "$(dirname "$0")" && pwd)
for program in muse jackd jack_transport jack_lsp Xvfb openbox; do
  if ! command -v "$program" > /dev/null; then
    echo "No $program here (Debian's muse, jackd2, xvfb and openbox packages): skipped."
    exit 77
  fi
done
source "$here/host-desktop.sh" "${1:?$usage}" "${2:?$usage}"
source "$here/muse-host.sh"
muse_watch=$(realpath "${3:?$usage}")
window_input=$(realpath "${4:?$usage}")
screenshot=$(realpath "${5:?$usage}")
shot=${6:-$work/shot.png}

fail() {
  echo "--- MusE's output"
  tail -n 30 "$work/muse.log"
  echo "--- the host's calls"
  cat "$work/muse.calls" 2>/dev/null
  echo "FAILED: $1"
  exit 1
}

desktop_start_display || exit 1
desktop_start_jack || exit 1
muse_config
desktop_filter_bank_a
mkdir -p "$work/song"
muse_song "$work/song/pv.med" 1
muse_start muse "$work/song/pv.med" PV_PLANT_RECORD="$work/record" PV_PLANT_SEED=7
found=$("$screenshot" "$display" "$resources/Background_Base.png" "$shot" 60) ||
  fail "MusE's window does not show the plug-in's front panel: $found"
echo "$found"
grep -q ': editor open$' "$work/muse.calls" || fail "MusE showed the panel without opening the editor"
read -r left top < <(sed -n 's/.* at \([0-9]*\),\([0-9]*\),.*/\1 \2/p' <<< "$found")

# Played once the plug-in has connected, so that the keyboard reaches the instrument.
desktop_play_until_connected "$work/record" || fail "the plug-in never connected to the instrument"
# The panel's keyboard lies at 131,528 of the panel; its lowest key is A0.
"$window_input" "$display" click $((left + 135)) $((top + 578)) || fail "no click on the display"
wait_until 30 "the key's note to reach the instrument" grep -qE '^9. 15 40$' "$work/record" ||
  fail "the click on the panel's lowest key did not reach the instrument"
wait_until 30 "the key's release to reach the instrument" grep -qE '^8. 15 40$' "$work/record" ||
  fail "the key's release did not reach the instrument"
echo "--- MusE's calls to the plug-in"
cat "$work/muse.calls"
echo "ok: MusE's window shows the plug-in's editor, and a click on its keyboard reaches the instrument"
