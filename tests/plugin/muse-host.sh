# shellcheck shell=bash disable=SC2034
# Sourced by host-session-test.sh, host-editor-test.sh and
# muse-reinsert-test.sh, after host-desktop.sh: MusE (Debian's muse package)
# on the test's desktop and JACK server, as a user who has been here before: a
# configuration that asks nothing at start (no splash, no tips, no question
# before it initialises the instruments), shows the synthesizer tracks in its
# track list and follows JACK's transport. MusE's dummy audio driver (-a)
# needs a timer device (/dev/rtc or ALSA's) that machines without sound
# hardware lack; on JACK's (-j) it needs none, and JACK's dummy backend needs
# no sound card. Its song: the plug-in as a synthesizer track (where asked,
# its parameter 0 automated at 0.75), and a MIDI track that plays to it, in a
# loop of one bar, a note, program change 9 and controller 74 before the
# note's end.
# Saved with Ctrl+S in MusE's window; its editor shown by the song. MusE looks
# for its Linux VST plug-ins alone (-p -S -I -2: no LADSPA, MESS, DSSI or LV2
# plug-ins), so that it starts in seconds.
host_name=MusE
# Parameter 0 drives the cutoff, controller 74: 0.75 of its range is 95.
host_automated_controller="B0 4A 5F"
desktop_require "muse, jackd2, xvfb and openbox" muse jackd jack_transport jack_lsp Xvfb openbox

# <folder> hidden|shown [automated]: the configuration and the song, whose
# name it prints; automated, parameter 0 is automated at 0.75.
host_prepare() {
  local config="$work/home/.config/MusE/MusE" shown=0 automation=""
  [ "$2" = shown ] && shown=1
  if [ "${3:-}" = automated ]; then
    automation='<automation>1</automation>
      <controller id="36864" cur="0.75" color="#00ff00" visible="1">
        0 0.75, 480000 0.75,
        </controller>'
  fi
  mkdir -p "$config" "$1"
  cat > "$config/MusE-seq.cfg" <<'XML'
<?xml version="1.0"?>
<muse version="3.3">
  <configuration>
    <warnInitPending>0</warnInitPending>
    <showSplashScreen>0</showSplashScreen>
    <didYouKnow>0</didYouKnow>
    <useJackTransport>1</useJackTransport>
    <warnIfBadTiming>0</warnIfBadTiming>
    <synthTracksVisible>1</synthTracksVisible>
    </configuration>
  </muse>
XML
  cat > "$1/pv.med" <<XML
<?xml version="1.0"?>
<muse version="3.3">
  <song>
    <cpos>0</cpos>
    <lpos>0</lpos>
    <rpos>1536</rpos>
    <loop>1</loop>
    <master>1</master>
    <len>15360</len>
    <sampleRate>48000</sampleRate>
    <AudioOutput>
      <name>Out 1</name>
      <channels>2</channels>
      </AudioOutput>
    <SynthI>
      <name>pv</name>
      <channels>2</channels>
      $automation
      <synthType>VST (synths)</synthType>
      <class>pocketVERSAL</class>
      <label>pocketVERSAL Plug-In Editor</label>
      <port>0</port>
      <nativeGuiVisible>$shown</nativeGuiVisible>
      </SynthI>
    <miditrack>
      <name>Track 1</name>
      <device>0</device>
      <channel>0</channel>
      <part>
        <name>Track 1</name>
        <poslen tick="0" len="1536" />
        <event tick="0" len="384" a="60" b="100" c="0" />
        <event tick="96" type="1" a="262145" b="16776969" />
        <event tick="192" type="1" a="74" b="64" />
        </part>
      </miditrack>
    <Route channel="0" channels="2">
      <source name="pv"/>
      <dest name="Out 1"/>
      </Route>
    </song>
  </muse>
XML
  echo "$1/pv.med"
}

# <name> <song.med> [VAR=value...]: MusE on the song, with the instrument
# plant and the host call watch (log $work/<name>.calls) in it.
host_start() {
  local name=$1 song=$2
  shift 2
  planted muse "$bundle"
  desktop_run "$name" "${plant_env[@]}" LD_PRELOAD="$own_lock_plant:$host_watch" PV_WATCH_LOG="$work/$name.calls" "$@" \
              muse -j -p -S -I -2 "$song"
  host_pid=${desktop_pids[-1]}
}

host_save() { desktop_hand key "MusE Project" ctrl+s 60; }
host_saved_with_chunk() { grep -q '<customData>' "$1" && grep -q '^ *</muse>' "$1"; }
host_chunk_of() { sed -n '/<customData>/,/<\/customData>/p' "$1"; }
# The song shows it.
host_open_editor() { :; }

# A user's hand on MusE's main window, each step a failure of the run <name>
# when MusE does not take it. The track list lies at the same place of the
# window on the test's display: the song's synthesizer track is its second
# row.
muse_main_window() {
  desktop_hand wait "MusE Project" 180 || host_fail "$1" "MusE showed no window"
}
# A click on the synthesizer track's name selects it.
muse_select_synth_track() {
  local x y
  read -r x y _ < <(muse_main_window "$1")
  desktop_hand click $((x + 222)) $((y + 225)) || host_fail "$1" "no click on the display"
}
# Edit > Tracks > Delete Selected (Ctrl+Del): the song has unsaved changes.
muse_delete_selected_tracks() {
  desktop_hand key "MusE Project" ctrl+Delete 60 || host_fail "$1" "MusE took no keys"
  desktop_hand wait "<unsaved changes>" 60 > /dev/null || host_fail "$1" "MusE did not delete the track"
}
# Edit > Tracks > Add Track > Synths... (Shift+S), and a double click on the
# plug-in, the dialog's one synthesizer: MusE makes a new synthesizer track
# with it, selected.
muse_add_synth_track() {
  local x y opens
  opens=$(grep -c ': open$' "$work/$1.calls")
  desktop_hand key "MusE Project" shift+s 60 || host_fail "$1" "MusE took no keys"
  read -r x y _ < <(desktop_hand wait "Select Software Synthesizer" 60) ||
    host_fail "$1" "MusE showed no list of synthesizers"
  desktop_hand click $((x + 100)) $((y + 74)) 2 || host_fail "$1" "no double click on the display"
  wait_until 60 "MusE to make the plug-in for the new track" more_opens "$work/$1.calls" "$opens" ||
    host_fail "$1" "MusE made no plug-in for a new synthesizer track"
}
more_opens() { [ "$(grep -c ': open$' "$1")" -gt "$2" ]; }
# Edit > Open Synth Plugin GUI... (Ctrl+U) shows the selected synthesizer
# track's editor.
muse_open_synth_editor() {
  desktop_hand key "MusE Project" ctrl+u 60 || host_fail "$1" "MusE took no keys"
}
