#!/usr/bin/env bash
# The plug-in's synthesizer track deleted in MusE and the synthesizer added
# again, as a user does it in MusE's window (see muse-host.sh). MusE keeps the
# deleted instance for an undo, unsuspended, and only stops processing it:
#   1. the song's track plays; deleted (Edit > Tracks > Delete Selected), then
#      a new synthesizer track with the plug-in (Edit > Tracks > Add Track >
#      Synths...): the MIDI track's note and its end reach the instrument
#      through the new instance, and its editor (Edit > Open Synth Plugin
#      GUI...) shows the front panel, live: a click on its lowest key reaches
#      the instrument.
#   2. Undo twice (Ctrl+Z): the new track goes, the deleted one comes back.
#      MusE goes on, and the old instance's editor shows the front panel,
#      live again: a click on its lowest key reaches the instrument. (MusE
#      gives the MIDI port back to no synthesizer at the undo, so the MIDI
#      track no longer plays to it.)
#   muse-reinsert-test.sh <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                         <plugin_host_window_input> <plugin_sequencer_stand_in> <plugin_panel_screenshot>
#                         [shots folder]
# The screenshots are kept in the shots folder (default: the test's folder,
# removed). Exits 77 when MusE, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 <pocketVERSAL.so> <plant> <plugin_host_call_watch> <plugin_host_window_input>"
usage+=" <plugin_sequencer_stand_in> <plugin_panel_screenshot> [shots folder]"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/host-desktop.sh" "${1:?$usage}" "${2:?$usage}" "${3:?$usage}" "${4:?$usage}" "${5:?$usage}"
source "$here/muse-host.sh"
screenshot=$(realpath "${6:?$usage}")
shots=${7:-$work}
mkdir -p "$shots"

still_running() { kill -0 "$host_pid" 2> /dev/null || host_fail host "MusE ended: $1"; }
count_connections() { grep -c ': connected to the instrument (' "$work/host.log"; }
more_connections() { [ "$(count_connections)" -gt "$1" ]; }
no_window() { ! desktop_hand list | grep -qF "$1"; }

desktop_start_display || exit 1
desktop_start_jack || exit 1
desktop_filter_bank_a
session=$(host_prepare "$work/session" hidden)
record="$work/record"
host_start host "$session" PV_PLANT_RECORD="$record" PV_PLANT_SEED=7
muse_main_window host > /dev/null
wait_until 180 "MusE to make the plug-in" grep -qs ': open$' "$work/host.calls" || host_fail host "MusE made no plug-in"
desktop_play_until_connected "$record" || host_fail host "the track's MIDI never reached the instrument"

# 1. Deleted, and added again.
muse_select_synth_track host
muse_delete_selected_tracks host
muse_add_synth_track host
from=$(($(wc -l < "$record") + 1))
desktop_play_until_connected "$record" "$from" ||
  host_fail host "the track's MIDI never reached the instrument through the new synthesizer track"
echo "ok: the MIDI track's note and its end reached the instrument through the new synthesizer track"
muse_open_synth_editor host
desktop_hand wait "pocketVERSAL Plug-In Editor-1:" 60 > /dev/null || host_fail host "MusE showed no editor of the new track"
desktop_find_panel host "$screenshot" "$shots/muse-reinserted.png"
desktop_click_lowest_key host "$panel_left" "$panel_top" "$record"
echo "ok: the new instance's editor shows the front panel, and its keyboard reaches the instrument"

# 2. Undo twice: the old track comes back.
connections=$(count_connections)
desktop_hand key "MusE Project" ctrl+z 60 || host_fail host "MusE took no keys"
wait_until 60 "MusE to close the new track's editor" no_window "pocketVERSAL Plug-In Editor-1:" ||
  host_fail host "MusE kept the editor of the track the undo removed"
desktop_hand key "MusE Project" ctrl+z 60 || host_fail host "MusE took no keys"
still_running "at the undo of the deletion"
muse_select_synth_track host
muse_open_synth_editor host
desktop_hand wait "pv:pocketVERSAL Plug-In Editor" 60 > /dev/null || host_fail host "MusE showed no editor of the old track"
desktop_find_panel host "$screenshot" "$shots/muse-undone.png"
# Its keyboard reaches the instrument once its connection has ended.
wait_until 180 "the old instance to connect to the instrument again" more_connections "$connections" ||
  host_fail host "the old instance never connected to the instrument again"
desktop_click_lowest_key host "$panel_left" "$panel_top" "$record"
still_running "after the undo"
echo "--- MusE's calls to the plug-in"
cat "$work/host.calls"
echo "ok: undone twice, MusE brought the old instance back, and its keyboard reaches the instrument"
