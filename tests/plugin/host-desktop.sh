# shellcheck shell=bash disable=SC2034
# Sourced by the tests that run a real host's own windows: a desktop of the
# test's own. A work folder (removed at the end) with a home, configuration,
# cache, data and runtime folders, the bundle copied alone into a folder of
# Linux VST plug-ins, an Xvfb display under openbox, and where asked a JACK
# server (dummy backend, no sound card) under a server name of the test's
# own; everything started is ended with the test.
#   source host-desktop.sh <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>
#                          <plugin_host_window_input> <plugin_sequencer_stand_in>
#   desktop_start_display       # sets display
#   desktop_start_jack          # sets JACK_DEFAULT_SERVER in environment
#   desktop_filter_bank_a       # the plug-in's setup: program bank A alone
#   desktop_start_host_shown <record>
#     all three, and the host (run "host") on a session of its own whose
#     plug-in's editor is shown where the host allows (see the host's
#     host_prepare), the instrument's record in <record>; sets session
#   desktop_play_until_connected <record> [from]
#     JACK's transport plays the host's loop until its note (90 3C 64) and
#     the note's end reach the instrument (the plug-in passes the track's
#     notes on once it has connected), from the record's line <from> on,
#     then stops
#   desktop_run <name> <command...>   # in the background, its output in $work/<name>.log
#   wait_until <seconds> <what> <command...>  # fails saying what it waited for
#   line_of <record> <line> [from]  # where the line stands in the record
#   more_calls <calls> <pattern> <count>  # the host made more than <count> such calls
#   count_calls <calls> <pattern>
#   desktop_require <packages> <program...>  # skips the test (77) without them
#   desktop_hand <plugin_host_window_input's command...>  # a person's hand
#   host_fail <name> <why>      # ends the test, with what run <name> left
#   desktop_find_panel <name> <plugin_panel_screenshot> <shot.png> [inert]
#     waits for the plug-in's front panel on the display (with inert, veiled
#     under the notice of an instance that stands back for another), says
#     where it is and sets panel_left and panel_top; the screenshot is kept
#     as shot.png
#   desktop_click_lowest_key <name> <left> <top> <record>
#     a click on the lowest key of the panel at left,top reaches the
#     instrument as that note, and its release follows
# environment holds the variables every program of the test runs with;
# bundle is the copy's pocketVERSAL.so, resources its Resources folder;
# host_watch and host_sequencer are the modules a host module preloads.
desktop_usage="usage: source host-desktop.sh <pocketVERSAL.so> <plugin_instrument_plant> <plugin_host_call_watch>"
desktop_usage+=" <plugin_host_window_input> <plugin_sequencer_stand_in>"
desktop_plugin=$(realpath "${1:?$desktop_usage}")
source "$(dirname "${BASH_SOURCE[0]}")/own-lock.sh" "${2:?$desktop_usage}"
host_watch=$(realpath "${3:?$desktop_usage}")
desktop_window_input=$(realpath "${4:?$desktop_usage}")
host_sequencer=$(realpath "${5:?$desktop_usage}")
work=$(mktemp -d)
desktop_pids=()
desktop_jack_pid=""
desktop_cleanup() {
  # The last started ends first: the host before its server and display. The
  # JACK server is asked to end, so that it gives its place in JACK's
  # registry and its shared memory back.
  local i pid
  for ((i = ${#desktop_pids[@]} - 1; i >= 0; i--)); do
    pid=${desktop_pids[$i]}
    if [ "$pid" = "$desktop_jack_pid" ]; then
      kill -TERM "$pid" 2>/dev/null
      for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
    fi
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work" "$own_lock_file"
}
trap desktop_cleanup EXIT
mkdir -p "$work/home/.config" "$work/home/.cache" "$work/home/.local/share" "$work/vst" "$work/runtime"
chmod 700 "$work/runtime"
cp -R "$(cd "$(dirname "$desktop_plugin")/../.." && pwd)" "$work/vst/"
bundle="$work/vst/pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so"
resources="$work/vst/pocketVERSAL.vst/Contents/Resources"
environment=(PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
             XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"
             XDG_RUNTIME_DIR="$work/runtime" LXVST_PATH="$work/vst" VST_PATH="$work/vst" PV_MIDI=virtual)

# The plug-in's setup in the test's home: its filter selects program bank A
# alone, the data a song keeps and the plug-in receives from the instrument
# and sends to it, so that the tests' transfers take seconds, not minutes.
desktop_filter_bank_a() {
  printf 'pocketVERSAL preferences 1\n' > "$work/home/.config/pocketVERSAL Editor.prefs"
  local key value
  for key in AllSw ProgSw ProgASw ProgBSw ProgCSw ProgDSw ProgESw CombiSw MultiSw DrumkitSw ArpPatSw; do
    value=0
    case $key in ProgSw | ProgASw) value=1 ;; esac
    printf 'i\tFilter.%s\t%s\n' "$key" "$value" >> "$work/home/.config/pocketVERSAL Editor.prefs"
  done
}

desktop_start_host_shown() {
  desktop_start_display || exit 1
  desktop_start_jack || exit 1
  desktop_filter_bank_a
  session=$(host_prepare "$work/session" shown)
  host_start host "$session" PV_PLANT_RECORD="$1" PV_PLANT_SEED=7
}

wait_until() {
  local seconds=$1 what=$2
  shift 2
  local end=$((SECONDS + seconds))
  until "$@"; do
    if [ "$SECONDS" -ge "$end" ]; then
      echo "FAILED: waited $seconds s for $what"
      return 1
    fi
    sleep 0.1
  done
}

desktop_require() {
  local packages=$1 program
  shift
  for program in "$@"; do
    if ! command -v "$program" > /dev/null; then
      echo "No $program here (Debian's $packages packages): skipped."
      exit 77
    fi
  done
}

desktop_hand() { env -i "${environment[@]}" "$desktop_window_input" "$display" "$@"; }

host_fail() {
  echo "--- $host_name's output"
  tail -n 30 "$work/$1.log"
  echo "--- its calls to the plug-in"
  cat "$work/$1.calls" 2>/dev/null
  echo "--- what the instrument received"
  tail -n 30 "$work/$1.record" 2>/dev/null
  if [ -n "${display:-}" ]; then
    echo "--- the windows on the display, bottom to top (x y width height title)"
    desktop_hand list
  fi
  shift
  echo "FAILED: $*"
  exit 1
}

desktop_run() {
  local name=$1
  shift
  "${desktop_shm[@]}" env -i "${environment[@]}" "$@" > "$work/$name.log" 2>&1 &
  desktop_pids+=($!)
}

# JACK keeps its server's sockets, its registry and its clients' metadata
# database in /dev/shm, shared by every JACK user of the machine: clients
# killed leave the database's locks taken, until it refuses new clients
# ("unable to allocate memory for mutex"). Where the system lets the test
# have a mount namespace of its own, the server and its clients run in one
# with a /dev/shm of the test's own (each started through desktop_shm);
# elsewhere they share the machine's.
desktop_shm=()
desktop_own_shm() {
  local holder refused="JACK shares the machine's /dev/shm: no mount namespace of the test's own here."
  if ! unshare --mount --propagation private sh -c 'mount -t tmpfs pv-shm /dev/shm' 2> /dev/null; then
    echo "$refused"
    return 0
  fi
  unshare --mount --propagation private sh -c 'mount -t tmpfs -o mode=1777 pv-shm /dev/shm && exec sleep infinity' \
    > /dev/null 2>&1 &
  holder=$!
  desktop_pids+=("$holder")
  local end=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$end" ]; do
    if nsenter --target "$holder" --mount grep -q '^pv-shm /dev/shm ' /proc/self/mounts 2> /dev/null; then
      desktop_shm=(nsenter --target "$holder" --mount)
      return 0
    fi
    sleep 0.1
  done
  echo "$refused"
}

desktop_start_display() {
  Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  desktop_pids+=($!)
  wait_until 60 "Xvfb to start" test -s "$work/display" || return 1
  display=":$(head -n 1 "$work/display")"
  environment+=(DISPLAY="$display")
  # The keyboard's focus follows the window manager's activation, as on a
  # desktop (the tests' keys wait for it).
  desktop_run openbox openbox
}

# JACK keeps each server in a registry of eight places shared by the whole
# machine, and takes back the place of a server that died only for a new
# server of the same name: the tests' servers take one of a few names, each
# held by one test at a time (a lock file held open for the test's life),
# so that a test killed on the way leaves no place lost for good.
desktop_start_jack() {
  desktop_own_shm
  local folder="/tmp/pocketVERSAL-jack-$(id -u)" end=$((SECONDS + 120)) slot
  mkdir -p "$folder"
  while :; do
    for slot in 1 2 3 4; do
      exec {desktop_jack_lock}>> "$folder/$slot.lock"
      flock -n "$desktop_jack_lock" && break 2
      exec {desktop_jack_lock}>&-
    done
    if [ "$SECONDS" -ge "$end" ]; then
      echo "FAILED: waited 120 s for one of the JACK server names of the tests ($folder) to be free"
      return 1
    fi
    sleep 0.5
  done
  local server="pv-test-$slot"
  environment+=(JACK_DEFAULT_SERVER="$server" JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1)
  # A host's block may take long on a busy machine: the server waits ten
  # seconds for it before it gives the host up.
  desktop_run jackd jackd --no-realtime -t 10000 -n "$server" -d dummy -r 48000 -p 1024
  desktop_jack_pid=${desktop_pids[-1]}
  wait_until 60 "the JACK server $server to start" jack_answers || {
    cat "$work/jackd.log"
    return 1
  }
}

jack_answers() {
  "${desktop_shm[@]}" env -i "${environment[@]}" jack_lsp > /dev/null 2>&1
}

desktop_transport() { "${desktop_shm[@]}" env -i "${environment[@]}" jack_transport <<< "$1" > /dev/null 2>&1; }

# The number of the record's first line that is $2, from line $3 on; empty
# when there is none.
line_of() {
  awk -v want="$2" -v from="${3:-1}" 'NR >= from && $0 == want { print NR; exit }' "$1"
}

count_calls() { grep -c -- "$2" "$1" 2>/dev/null; }
more_calls() { [ "$(count_calls "$1" "$2")" -gt "$3" ]; }

# A note that reaches the instrument was played once the plug-in had
# connected (it passes no note on before), and so was what follows it.
desktop_pass_played() {
  local on
  on=$(line_of "$1" "90 3C 64" "${2:-1}")
  [ -n "$on" ] && [ -n "$(line_of "$1" "80 3C 00" "$on")" ]
}

desktop_play_until_connected() {
  desktop_transport play
  wait_until 180 "the track's note and its end to reach the instrument" desktop_pass_played "$1" "${2:-1}" ||
    return 1
  desktop_transport stop
}

# Whether the record has a line that matches the expression, from line $3 on.
has_line_matching() { awk -v want="$2" -v from="$3" 'NR >= from && $0 ~ want { found = 1; exit } END { exit !found }' "$1"; }

desktop_find_panel() {
  local found
  found=$("$2" "$display" "$resources/Background_Base.png" "$3" 180 ${4:+"$4"}) ||
    host_fail "$1" "$host_name's window does not show the plug-in's front panel${4:+ veiled under the inert notice}:" \
              "$found"
  echo "$found"
  read -r panel_left panel_top < <(sed -n 's/.* at \([0-9]*\),\([0-9]*\),.*/\1 \2/p' <<< "$found")
}

# The panel's keyboard lies at 131,528 of the panel; its lowest key is A0.
desktop_click_lowest_key() {
  local from
  from=$(($(wc -l < "$4") + 1))
  desktop_hand click $(($2 + 135)) $(($3 + 578)) || host_fail "$1" "no click on the display"
  wait_until 60 "the key's note to reach the instrument" has_line_matching "$4" '^9. 15 40$' "$from" ||
    host_fail "$1" "the click on the panel's lowest key did not reach the instrument"
  wait_until 60 "the key's release to reach the instrument" has_line_matching "$4" '^8. 15 40$' "$from" ||
    host_fail "$1" "the key's release did not reach the instrument"
}
