#!/usr/bin/env bash
# The plug-in's editor in Qtractor's or MusE's own window (see
# qtractor-host.sh and muse-host.sh): the host shows it as its user asks
# (see host_open_editor). A screenshot of the display must show the front
# panel, and a click on the lowest key of the panel's keyboard must reach
# the planted instrument as that note.
#   host-editor-test.sh qtractor|muse <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                       <plugin_host_window_input> <plugin_sequencer_stand_in> <plugin_panel_screenshot>
#                       [shot.png]
# The screenshot is kept as shot.png (default: the test's folder, removed).
# Exits 77 when the host, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 qtractor|muse <pocketVERSAL.so> <plant> <plugin_host_call_watch> <plugin_host_window_input>"
usage+=" <plugin_sequencer_stand_in> <plugin_panel_screenshot> [shot.png]"
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?$usage}
source "$here/host-desktop.sh" "${2:?$usage}" "${3:?$usage}" "${4:?$usage}" "${5:?$usage}" "${6:?$usage}"
source "$here/$host-host.sh"
screenshot=$(realpath "${7:?$usage}")
shot=${8:-$work/shot.png}

desktop_start_host_shown "$work/record"
host_open_editor host
found=$("$screenshot" "$display" "$resources/Background_Base.png" "$shot" 180) ||
  host_fail host "$host_name's window does not show the plug-in's front panel: $found"
echo "$found"
grep -qs ': editor open$' "$work/host.calls" || host_fail host "$host_name showed the panel without opening the editor"
read -r left top < <(sed -n 's/.* at \([0-9]*\),\([0-9]*\),.*/\1 \2/p' <<< "$found")

# Played once the plug-in has connected, so that the keyboard reaches the instrument.
desktop_play_until_connected "$work/record" || host_fail host "the plug-in never connected to the instrument"
# The panel's keyboard lies at 131,528 of the panel; its lowest key is A0.
desktop_hand click $((left + 135)) $((top + 578)) || host_fail host "no click on the display"
wait_until 60 "the key's note to reach the instrument" grep -qE '^9. 15 40$' "$work/record" ||
  host_fail host "the click on the panel's lowest key did not reach the instrument"
wait_until 60 "the key's release to reach the instrument" grep -qE '^8. 15 40$' "$work/record" ||
  host_fail host "the key's release did not reach the instrument"
echo "--- $host_name's calls to the plug-in"
cat "$work/host.calls"
echo "ok: $host_name's window shows the plug-in's editor, and a click on its keyboard reaches the instrument"
