#!/usr/bin/env bash
# The plug-in in a MusE song (see muse-host.sh), played, saved and opened
# again, with the simulated instrument planted into MusE's process and the
# host's calls written down (HostCallWatch.cpp):
#   1. a song with no saved data of the plug-in's: once the plug-in has
#      connected, JACK's transport (jack_transport) plays the loop, and the
#      note, the controller and the program change reach the instrument in
#      the track's order; the automation sets parameter 0; the instrument's
#      memory is what it was before MusE started (nothing of the plug-in's
#      defaults is sent to it). Ctrl+S in MusE's window saves the song with
#      the plug-in's chunk.
#   2. MusE opens the saved song, with an instrument whose memory differs:
#      the instrument receives the song's data, each dump once, until the
#      bank the plug-in's setup selects (see host-desktop.sh) is the first
#      instrument's; saved again, the song keeps the same chunk.
#   muse-session-test.sh <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                        <plugin_host_window_input> [calls.txt]
# The host's calls of both runs are printed (and kept in calls.txt).
# Exits 77 when MusE, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 <pocketVERSAL.so> <plant> <plugin_host_call_watch> <plugin_host_window_input> [calls.txt]"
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
calls_copy=${5:-}

fail() {
  echo "--- MusE's output"
  tail -n 30 "$work/$1.log"
  echo "--- the host's calls"
  cat "$work/$1.calls" 2>/dev/null
  echo "--- what the instrument received"
  tail -n 30 "$work/$1.record" 2>/dev/null
  echo "FAILED: $2"
  exit 1
}

# The line's number in the record, from line $3 on; empty when not there.
line_of() {
  awk -v want="$2" -v from="${3:-1}" 'NR >= from && $0 == want { print NR; exit }' "$1"
}
has_line() { [ -n "$(line_of "$@")" ]; }
# The instrument's dumps received, each named by its header.
dumps() { grep -E '^F0 42 3. 00 01 0D 73 ' "$1" | sed 's/ \.\.\. .*//'; }
same_memory() { cmp -s "$1" "$2"; }
# What the song's data brings to the instrument: the bank the plug-in's
# setup selects.
same_bank_a() { [ -s "$2" ] && [ "$(grep '^program bank A ' "$1")" = "$(grep '^program bank A ' "$2")" ]; }
saved_with_chunk() { grep -q '<customData>' "$1" && grep -q '^ *</muse>' "$1"; }
chunk_of() { sed -n '/<customData>/,/<\/customData>/p' "$1"; }
count_calls() { grep -c -- "$2" "$1" 2>/dev/null; }
more_calls() { [ "$(count_calls "$1" "$2")" -gt "$3" ]; }

desktop_start_display || exit 1
desktop_start_jack || exit 1
muse_config
desktop_filter_bank_a
song="$work/song/pv.med"
mkdir -p "$work/song"
muse_song "$song" 0

# 1. Played with no saved data.
muse_start first "$song" PV_PLANT_RECORD="$work/first.record" PV_PLANT_MEMORY="$work/first.memory" PV_PLANT_SEED=7
wait_until 60 "MusE to make the plug-in" grep -q ': open$' "$work/first.calls" || fail first "MusE made no plug-in"
desktop_play_until_connected "$work/first.record" || fail first "the track's MIDI never reached the instrument"
record="$work/first.record"
on=$(line_of "$record" "90 3C 64")
controller=$(line_of "$record" "B0 4A 40" "${on:-1}")
program=$(line_of "$record" "C0 09" "${controller:-1}")
off=$(line_of "$record" "80 3C 00" "${program:-1}")
if [ -z "$on" ] || [ -z "$controller" ] || [ -z "$program" ] || [ -z "$off" ]; then
  fail first "the note, controller 74, program change 9 and the note's end did not reach the instrument in that order"
fi
echo "ok: note, controller, program change and note-off reached the instrument in the track's order"
grep -q 'set parameter 0 0.750' "$work/first.calls" || fail first "the automation did not set parameter 0 to 0.75"
echo "ok: the automation set parameter 0"

before=$(count_calls "$work/first.calls" "get chunk")
muse_key ctrl+s || fail first "no Ctrl+S into MusE's window"
wait_until 30 "MusE to save the song with the plug-in's chunk" saved_with_chunk "$song" ||
  fail first "the saved song keeps no chunk of the plug-in"
wait_until 30 "MusE to ask the plug-in for its chunk" more_calls "$work/first.calls" "get chunk" "$before" ||
  fail first "MusE saved without asking the plug-in for its chunk"
echo "ok: the song saved with the plug-in's chunk"
if [ -n "$(dumps "$record")" ]; then
  fail first "the instrument received dumps from a song that had none: $(dumps "$record" | head -n 3 | tr '\n' ';')"
fi
if ! same_memory "$work/first.memory.start" "$work/first.memory"; then
  diff "$work/first.memory.start" "$work/first.memory"
  fail first "the instrument's memory changed while MusE loaded and played a song with no data of the plug-in's"
fi
echo "ok: nothing of the instrument's memory was overwritten"
kill -9 "$muse_pid"
wait "$muse_pid" 2>/dev/null
first_chunk=$(chunk_of "$song")

# 2. Opened again, with an instrument whose memory differs.
muse_start again "$song" PV_PLANT_RECORD="$work/again.record" PV_PLANT_MEMORY="$work/again.memory" PV_PLANT_SEED=9
wait_until 60 "MusE to give the plug-in the song's chunk" grep -q 'set chunk' "$work/again.calls" ||
  fail again "MusE gave the plug-in no chunk"
wait_until 60 "the instrument to hold the song's bank" same_bank_a "$work/first.memory.start" "$work/again.memory" ||
  fail again "the instrument did not receive the song's data"
before=$(count_calls "$work/again.calls" "get chunk")
muse_key ctrl+s || fail again "no Ctrl+S into MusE's window"
wait_until 30 "MusE to ask the plug-in for its chunk" more_calls "$work/again.calls" "get chunk" "$before" ||
  fail again "MusE saved without asking the plug-in for its chunk"
wait_until 30 "MusE to save the song" saved_with_chunk "$song" || fail again "the song was not saved again"
repeated=$(dumps "$work/again.record" | sort | uniq -d)
[ -z "$repeated" ] || fail again "the instrument received these dumps more than once: $repeated"
echo "ok: the instrument received the song's data once ($(dumps "$work/again.record" | wc -l) dumps)"
[ "$(chunk_of "$song")" = "$first_chunk" ] || fail again "the song saved again keeps another chunk"
echo "ok: the song saved again keeps the same chunk"

echo "--- MusE's calls to the plug-in: the song with no data, played and saved"
cat "$work/first.calls"
echo "--- opened again and saved"
cat "$work/again.calls"
[ -n "$calls_copy" ] && cat "$work/first.calls" <(echo "--- opened again") "$work/again.calls" > "$calls_copy"
echo "ok: MusE played, saved and reopened the plug-in's song"
