#!/usr/bin/env bash
# The plug-in in a Qtractor session (see qtractor-host.sh), played, saved and
# opened again, with the simulated instrument planted into Qtractor's process
# and the host's calls written down (HostCallWatch.cpp):
#   1. a session with no saved data of the plug-in's: once the plug-in has
#      connected, JACK's transport (jack_transport) plays the loop, and the
#      clip's note, controller 74, bank select, program change 9 and the
#      note's end reach the instrument in that order; the instrument's memory is what it was
#      before Qtractor started (nothing of the plug-in's defaults is sent to
#      it). SIGUSR1, Qtractor's signal to save, saves the session with the
#      plug-in's chunk.
#   2. Qtractor opens the saved session, with an instrument whose memory
#      differs: the instrument receives the session's data, each dump once,
#      until the bank the plug-in's setup selects (see host-desktop.sh) is
#      the first instrument's; saved again, the session keeps the same chunk.
# Qtractor's automation is kept in a curve file of its own making, which no
# command or file of the test can make: the automation is tried in MusE and
# Ardour.
#   qtractor-session-test.sh <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                            <plugin_host_window_input> <plugin_sequencer_stand_in> [calls.txt]
# The host's calls of both runs are printed (and kept in calls.txt).
# Exits 77 when Qtractor, JACK or Xvfb is not installed.
set -uo pipefail
usage="usage: $0 <pocketVERSAL.so> <plant> <plugin_host_call_watch> <plugin_host_window_input> <plugin_sequencer_stand_in> [calls.txt]"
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
qtractor_sequencer=$(realpath "${5:?$usage}")
calls_copy=${6:-}

fail() {
  echo "--- Qtractor's output"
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
dumps() { grep -E '^F0 42 3. 00 01 0D 73 ' "$1" | sed 's/ \.\.\. .*//'; }
same_bank_a() { [ -s "$2" ] && [ "$(grep '^program bank A ' "$1")" = "$(grep '^program bank A ' "$2")" ]; }
saved_with_chunk() { grep -q '<config key="chunk">' "$1" && grep -q '^</session>' "$1"; }
chunk_of() { sed -n '/<config key="chunk">/,/<\/config>/p' "$1"; }
count_calls() { grep -c -- "$2" "$1" 2>/dev/null; }
more_calls() { [ "$(count_calls "$1" "$2")" -gt "$3" ]; }
save() {
  local before
  before=$(count_calls "$work/$1.calls" "get chunk")
  kill -USR1 "$qtractor_pid"
  wait_until 30 "Qtractor to ask the plug-in for its chunk" more_calls "$work/$1.calls" "get chunk" "$before" ||
    fail "$1" "Qtractor saved without asking the plug-in for its chunk"
  wait_until 30 "Qtractor to save the session with the plug-in's chunk" saved_with_chunk "$session" ||
    fail "$1" "the saved session keeps no chunk of the plug-in"
}

desktop_start_display || exit 1
desktop_start_jack || exit 1
desktop_filter_bank_a
mkdir -p "$work/session"
session="$work/session/pv.qtr"
qtractor_session "$session"
qtractor_clip "$work/session/pv.mid"

# 1. Played with no saved data.
qtractor_start first "$session" PV_PLANT_RECORD="$work/first.record" PV_PLANT_MEMORY="$work/first.memory" \
               PV_PLANT_SEED=7
wait_until 60 "Qtractor to make the plug-in" grep -q ': open$' "$work/first.calls" ||
  fail first "Qtractor made no plug-in"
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
save first
echo "ok: the session saved with the plug-in's chunk"
if [ -n "$(dumps "$record")" ]; then
  fail first "the instrument received dumps from a session that had none: $(dumps "$record" | head -n 3 | tr '\n' ';')"
fi
if ! cmp -s "$work/first.memory.start" "$work/first.memory"; then
  diff "$work/first.memory.start" "$work/first.memory"
  fail first "the instrument's memory changed while Qtractor loaded and played a session with no data of the plug-in's"
fi
echo "ok: nothing of the instrument's memory was overwritten"
kill -9 "$qtractor_pid"
wait "$qtractor_pid" 2>/dev/null
first_chunk=$(chunk_of "$session")

# 2. Opened again, with an instrument whose memory differs.
qtractor_start again "$session" PV_PLANT_RECORD="$work/again.record" PV_PLANT_MEMORY="$work/again.memory" \
               PV_PLANT_SEED=9
wait_until 60 "Qtractor to give the plug-in the session's chunk" grep -q 'set chunk' "$work/again.calls" ||
  fail again "Qtractor gave the plug-in no chunk"
wait_until 60 "the instrument to hold the session's bank" same_bank_a "$work/first.memory.start" "$work/again.memory" ||
  fail again "the instrument did not receive the session's data"
save again
repeated=$(dumps "$work/again.record" | sort | uniq -d)
[ -z "$repeated" ] || fail again "the instrument received these dumps more than once: $repeated"
echo "ok: the instrument received the session's data once ($(dumps "$work/again.record" | wc -l) dumps)"
[ "$(chunk_of "$session")" = "$first_chunk" ] || fail again "the session saved again keeps another chunk"
echo "ok: the session saved again keeps the same chunk"

echo "--- Qtractor's calls to the plug-in: the session with no data, played and saved"
cat "$work/first.calls"
echo "--- opened again and saved"
cat "$work/again.calls"
[ -n "$calls_copy" ] && cat "$work/first.calls" <(echo "--- opened again") "$work/again.calls" > "$calls_copy"
echo "ok: Qtractor played, saved and reopened the plug-in's session"
