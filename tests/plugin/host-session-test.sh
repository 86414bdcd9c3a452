#!/usr/bin/env bash
# The plug-in in a session of Qtractor's or MusE's own (see qtractor-host.sh
# and muse-host.sh), played, saved and opened again, with the simulated
# instrument planted into the host's process and the host's calls written
# down (HostCallWatch.cpp):
#   1. a session with no saved data of the plug-in's: once the plug-in has
#      connected, JACK's transport (jack_transport) plays the session's loop,
#      and the MIDI track's note, program change 9, controller 74 and the
#      note's end reach the instrument in that order; the instrument's
#      memory is what it was before the host started (nothing of the
#      plug-in's defaults is sent to it). The host saves the session (its own
#      way: see host_save) with the plug-in's chunk.
#   2. The host opens the saved session, with an instrument whose memory
#      differs: the instrument receives the session's data, each dump once,
#      until the bank the plug-in's setup selects (see host-desktop.sh) is
#      the first instrument's; a host that gives the track's program and
#      controller again as it opens the session (MusE) has the controller
#      reach the instrument after the program, as the track played them
#      last; saved again, the session keeps the same chunk.
#   3. A session whose automation moves a parameter (see host_prepare),
#      played: the value reaches the instrument as the controller the
#      parameter drives (host_automated_controller).
#   host-session-test.sh qtractor|muse <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                        <plugin_host_window_input> <plugin_sequencer_stand_in> [calls.txt]
# The host's calls of both runs are printed (and kept in calls.txt).
# Exits 77 when the host, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 qtractor|muse <pocketVERSAL.so> <plant> <plugin_host_call_watch> <plugin_host_window_input>"
usage+=" <plugin_sequencer_stand_in> [calls.txt]"
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?$usage}
source "$here/host-desktop.sh" "${2:?$usage}" "${3:?$usage}" "${4:?$usage}" "${5:?$usage}" "${6:?$usage}"
source "$here/$host-host.sh"
calls_copy=${7:-}

# The instrument's dumps received, each named by its header.
dumps() { grep -E '^F0 42 3. 00 01 0D 73 ' "$1" | sed 's/ \.\.\. .*//'; }
# What the session's data brings to the instrument: the bank the plug-in's
# setup selects.
same_bank_a() { [ -s "$2" ] && [ "$(grep '^program bank A ' "$1")" = "$(grep '^program bank A ' "$2")" ]; }
# The last time the host's controller reached the instrument follows the
# last time its program change did.
controller_follows_program() {
  local program controller
  program=$(grep -n -x "C0 09" "$1" | tail -n 1 | cut -d: -f1)
  controller=$(grep -n -x "B0 4A 40" "$1" | tail -n 1 | cut -d: -f1)
  [ -n "$program" ] && [ -n "$controller" ] && [ "$controller" -gt "$program" ]
}
# The session written anew since it was as $2 said (its time of change), whole.
saved_since() { [ "$(stat -c %y "$1")" != "$2" ] && host_saved_with_chunk "$1"; }
save() {
  local calls changed
  calls=$(count_calls "$work/$1.calls" "get chunk")
  changed=$(stat -c %y "$session")
  host_save || host_fail "$1" "$host_name did not take the user's wish to save"
  wait_until 60 "$host_name to ask the plug-in for its chunk" more_calls "$work/$1.calls" "get chunk" "$calls" ||
    host_fail "$1" "$host_name saved without asking the plug-in for its chunk"
  wait_until 60 "$host_name to save the session with the plug-in's chunk" saved_since "$session" "$changed" ||
    host_fail "$1" "the saved session keeps no chunk of the plug-in"
}

desktop_start_display || exit 1
desktop_start_jack || exit 1
desktop_filter_bank_a
session=$(host_prepare "$work/session" hidden)

# 1. Played with no saved data.
host_start first "$session" PV_PLANT_RECORD="$work/first.record" PV_PLANT_MEMORY="$work/first.memory" PV_PLANT_SEED=7
wait_until 180 "$host_name to make the plug-in" grep -qs ': open$' "$work/first.calls" ||
  host_fail first "$host_name made no plug-in"
desktop_play_until_connected "$work/first.record" || host_fail first "the track's MIDI never reached the instrument"
record="$work/first.record"
on=$(line_of "$record" "90 3C 64")
program=$(line_of "$record" "C0 09" "${on:-1}")
controller=$(line_of "$record" "B0 4A 40" "${program:-1}")
off=$(line_of "$record" "80 3C 00" "${controller:-1}")
if [ -z "$on" ] || [ -z "$controller" ] || [ -z "$program" ] || [ -z "$off" ]; then
  host_fail first "the note, program change 9, controller 74 and the note's end did not reach the instrument" \
            "in that order"
fi
echo "ok: note, program change, controller and note-off reached the instrument in the track's order"
save first
echo "ok: the session saved with the plug-in's chunk"
if [ -n "$(dumps "$record")" ]; then
  host_fail first "the instrument received dumps from a session that had none:" \
            "$(dumps "$record" | head -n 3 | tr '\n' ';')"
fi
if ! cmp -s "$work/first.memory.start" "$work/first.memory"; then
  diff "$work/first.memory.start" "$work/first.memory"
  host_fail first "the instrument's memory changed while $host_name loaded and played a session" \
            "with no data of the plug-in's"
fi
echo "ok: nothing of the instrument's memory was overwritten"
kill -9 "$host_pid"
wait "$host_pid" 2>/dev/null
first_chunk=$(host_chunk_of "$session")

# 2. Opened again, with an instrument whose memory differs.
host_start again "$session" PV_PLANT_RECORD="$work/again.record" PV_PLANT_MEMORY="$work/again.memory" PV_PLANT_SEED=9
wait_until 180 "$host_name to give the plug-in the session's chunk" grep -qs 'set chunk' "$work/again.calls" ||
  host_fail again "$host_name gave the plug-in no chunk"
wait_until 120 "the instrument to hold the session's bank" same_bank_a "$work/first.memory.start" "$work/again.memory" ||
  host_fail again "the instrument did not receive the session's data"
if grep -q 'events: B0 4A 40' "$work/again.calls"; then
  wait_until 60 "the controller $host_name gave after the program to reach the instrument after it" \
    controller_follows_program "$work/again.record" ||
    host_fail again "the controller $host_name gave after the program reached the instrument before it"
  echo "ok: the controller $host_name gave again after the program reached the instrument after it"
fi
save again
repeated=$(dumps "$work/again.record" | sort | uniq -d)
[ -z "$repeated" ] || host_fail again "the instrument received these dumps more than once: $repeated"
echo "ok: the instrument received the session's data once ($(dumps "$work/again.record" | wc -l) dumps)"
if [ "$(host_chunk_of "$session")" != "$first_chunk" ]; then
  # Where they part, in the session's lines of the chunk's text, tells which
  # part of the plug-in's data came back otherwise.
  parted=$(diff <(echo "$first_chunk") <(host_chunk_of "$session"))
  host_fail again "the session saved again keeps another chunk; its lines that differ from the first save's:" \
            "$(grep -c '^[<>]' <<< "$parted") of $(echo "$first_chunk" | wc -l)," \
            "first at $(grep -m 3 -E '^[0-9]' <<< "$parted" | tr '\n' ' ')"
fi
echo "ok: the session saved again keeps the same chunk"

echo "--- $host_name's calls to the plug-in: the session with no data, played and saved"
cat "$work/first.calls"
echo "--- opened again and saved"
cat "$work/again.calls"
[ -n "$calls_copy" ] && cat "$work/first.calls" <(echo "--- opened again") "$work/again.calls" > "$calls_copy"
echo "ok: $host_name played, saved and reopened the plug-in's session"
kill -9 "$host_pid"
wait "$host_pid" 2>/dev/null

# 3. A session whose automation moves a parameter of the plug-in's. Apart
# from the sessions above, whose chunks must match: the automation changes
# the instrument's current program, which the track's program change puts
# back, so that what a save holds would depend on where the transport
# stopped.
automated=$(host_prepare "$work/automated" hidden automated)
host_start automated "$automated" PV_PLANT_RECORD="$work/automated.record" PV_PLANT_SEED=7
wait_until 180 "$host_name to make the plug-in" grep -qs ': open$' "$work/automated.calls" ||
  host_fail automated "$host_name made no plug-in"
desktop_play_until_connected "$work/automated.record" ||
  host_fail automated "the track's MIDI never reached the instrument"
# The automated parameter drives a controller of the instrument's, which
# must arrive at the value the host's automation holds.
wait_until 60 "the automated parameter's controller ($host_automated_controller) to reach the instrument" \
  grep -qx "$host_automated_controller" "$work/automated.record" ||
  host_fail automated "the host's automation never reached the instrument as $host_automated_controller"
echo "ok: the automation reached the instrument as the controller its parameter drives ($host_automated_controller)"
