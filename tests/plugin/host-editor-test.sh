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
desktop_find_panel host "$screenshot" "$shot"
grep -qs ': editor open$' "$work/host.calls" || host_fail host "$host_name showed the panel without opening the editor"

# Played once the plug-in has connected, so that the keyboard reaches the instrument.
desktop_play_until_connected "$work/record" || host_fail host "the plug-in never connected to the instrument"
desktop_click_lowest_key host "$panel_left" "$panel_top" "$work/record"
echo "--- $host_name's calls to the plug-in"
cat "$work/host.calls"
echo "ok: $host_name's window shows the plug-in's editor, and a click on its keyboard reaches the instrument"
