#!/usr/bin/env bash
# A second instance of the plug-in in a host's session of its own (see
# qtractor-host.sh), made as the host's user makes it, through the host's
# windows, once the plug-in on the session's track has connected to the
# simulated instrument and played the track's note:
#   again   the user removes the plug-in from its track (the host keeps the
#           instance for its undo) and inserts it again: the new instance's
#           editor shows the front panel, and the track's note reaches the
#           instrument through it;
#   second  the user adds a track and inserts the plug-in on it: its editor
#           opens at the panel's size and shows the panel veiled under the
#           notice of an instance that stands back for another, and the
#           first track's note still reaches the instrument.
#   host-instances-test.sh qtractor again|second <pocketVERSAL.so> <plugin_instrument_plant>
#                          <plugin_host_call_watch> <plugin_host_window_input> <plugin_sequencer_stand_in>
#                          <plugin_panel_screenshot> [shot.png]
# The screenshot of the new editor is kept as shot.png (default: the test's
# folder, removed). Exits 77 when the host, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 qtractor again|second <pocketVERSAL.so> <plant> <plugin_host_call_watch>"
usage+=" <plugin_host_window_input> <plugin_sequencer_stand_in> <plugin_panel_screenshot> [shot.png]"
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?$usage}
how=${2:?$usage}
case $how in again | second) ;; *) echo "$usage" >&2; exit 2 ;; esac
source "$here/host-desktop.sh" "${3:?$usage}" "${4:?$usage}" "${5:?$usage}" "${6:?$usage}" "${7:?$usage}"
source "$here/$host-host.sh"
screenshot=$(realpath "${8:?$usage}")
shot=${9:-$work/shot.png}
record="$work/host.record"

desktop_start_host_shown "$record"
host_wait_loaded host
desktop_play_until_connected "$record" || host_fail host "the track's MIDI never reached the instrument"
echo "ok: the plug-in on the session's track passed the track's note on to the instrument"
# What reaches the instrument from here on came after the new instance.
mark=$(($(wc -l < "$record") + 1))

case $how in
  again)
    host_remove_plugin host 1
    host_insert_plugin host 1
    read -r editor_x editor_y _ <<< "$host_editor"
    desktop_play_until_connected "$record" "$mark" ||
      host_fail host "the track's note never reached the instrument through the plug-in inserted again"
    echo "ok: the track's note reached the instrument through the plug-in inserted again"
    desktop_find_panel host "$screenshot" "$shot"
    ;;
  second)
    host_add_track host
    host_insert_plugin host 2
    read -r editor_x editor_y editor_w editor_h <<< "$host_editor"
    [ "$editor_w x $editor_h" = "812 x 600" ] ||
      host_fail host "the second track's editor opened at ${editor_w}x$editor_h, not at the panel's 812x600"
    desktop_find_panel host "$screenshot" "$shot" inert
    ;;
esac
[ "$panel_left,$panel_top" = "$editor_x,$editor_y" ] ||
  host_fail host "the panel seen is not in the new instance's editor, which lies at $editor_x,$editor_y"
if [ "$how" = second ]; then
  desktop_play_until_connected "$record" "$mark" ||
    host_fail host "the first track's note no longer reached the instrument once the second track had the plug-in"
  echo "ok: the first track's note still reached the instrument"
fi
echo "--- $host_name's calls to the plug-in"
cat "$work/host.calls"
echo "ok: $host_name's new instance of the plug-in does what its editor shows"
