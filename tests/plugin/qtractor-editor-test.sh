#!/usr/bin/env bash
# The plug-in's editor in Qtractor's own window (see qtractor-host.sh): in a
# session with the plug-in on a MIDI track, the user clicks the track, opens
# its properties (Shift+F2), their plug-in page (Ctrl+Tab) and double-clicks
# the plug-in, which opens its editor. A screenshot of the display must show the
# front panel, and a click on the lowest key of the panel's keyboard must
# reach the planted instrument as that note.
#   qtractor-editor-test.sh <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                           <plugin_host_window_input> <plugin_panel_screenshot> <plugin_sequencer_stand_in>
#                           [shot.png]
# The screenshot is kept as shot.png (default: the test's folder, removed).
# Exits 77 when Qtractor, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 <pocketVERSAL.so> <plant> <plugin_host_call_watch> <plugin_host_window_input> <plugin_panel_screenshot> <plugin_sequencer_stand_in> [shot.png]"
here=$(cd "$(dirname "$0")" && pwd)
for program in qtractor jackd jack_transport jack_lsp Xvfb openbox; do
  if ! command -v "$program" > /dev/null; then
    echo "No $program here (Debian's qtractor, jackd2, xvfb and openbox packages): skipped."
    exit 77
  fi
done
source "$here/host-desktop.sh" "${1:?$usage}" "${2:?$usage}"
source "$here/qtractor-host.sh"
qtractor_watch=$(realpath "${3:?$usage}")
window_input=$(realpath "${4:?$usage}")
screenshot=$(realpath "${5:?$usage}")
qtractor_sequencer=$(realpath "${6:?$usage}")
shot=${7:-$work/shot.png}

fail() {
  echo "--- Qtractor's output"
  tail -n 30 "$work/qtractor.log"
  echo "--- the host's calls"
  cat "$work/qtractor.calls" 2>/dev/null
  echo "FAILED: $1"
  exit 1
}
hand() { env -i "${environment[@]}" "$window_input" "$display" "$@"; }

desktop_start_display || exit 1
desktop_start_jack || exit 1
desktop_filter_bank_a
mkdir -p "$work/session"
qtractor_session "$work/session/pv.qtr"
qtractor_clip "$work/session/pv.mid"
qtractor_start qtractor "$work/session/pv.qtr" PV_PLANT_RECORD="$work/record" PV_PLANT_SEED=7
# The track made current by a click on its name in the track list.
read -r x y _ < <(hand wait "pv.qtr" 60) || fail "Qtractor showed no window"
hand click $((x + 100)) $((y + 160)) || fail "no click on the display"
hand key "pv.qtr" shift+F2 30 || fail "no Shift+F2 into Qtractor's window"
hand key "Track —" ctrl+Tab 30 || fail "Qtractor showed no track properties"
read -r x y _ < <(hand wait "Track —" 30) || fail "the track's properties went away"
# The plug-in's line, the first of the page's list.
hand click $((x + 100)) $((y + 50)) 2 || fail "no double click on the display"
found=$("$screenshot" "$display" "$resources/Background_Base.png" "$shot" 60) ||
  fail "Qtractor's window does not show the plug-in's front panel: $found"
echo "$found"
grep -q ': editor open$' "$work/qtractor.calls" || fail "Qtractor showed the panel without opening the editor"
read -r left top < <(sed -n 's/.* at \([0-9]*\),\([0-9]*\),.*/\1 \2/p' <<< "$found")

# Played once the plug-in has connected, so that the keyboard reaches the instrument.
desktop_play_until_connected "$work/record" || fail "the plug-in never connected to the instrument"
# The panel's keyboard lies at 131,528 of the panel; its lowest key is A0.
hand click $((left + 135)) $((top + 578)) || fail "no click on the display"
wait_until 30 "the key's note to reach the instrument" grep -qE '^9. 15 40$' "$work/record" ||
  fail "the click on the panel's lowest key did not reach the instrument"
wait_until 30 "the key's release to reach the instrument" grep -qE '^8. 15 40$' "$work/record" ||
  fail "the key's release did not reach the instrument"
echo "--- Qtractor's calls to the plug-in"
cat "$work/qtractor.calls"
echo "ok: Qtractor's window shows the plug-in's editor, and a click on its keyboard reaches the instrument"
