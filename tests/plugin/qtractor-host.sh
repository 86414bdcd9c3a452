# shellcheck shell=bash disable=SC2034
# Sourced by host-session-test.sh, host-editor-test.sh and
# host-instances-test.sh, after host-desktop.sh: Qtractor (Debian's qtractor
# package) on the test's desktop
# and JACK server. Its engine will not start without the ALSA sequencer,
# which a machine without sound drivers in its kernel lacks: a sequencer of
# the test's own stands in for it in Qtractor's process
# (SequencerStandIn.cpp). Its session: a loop of two seconds over a MIDI
# track with the plug-in on it and a clip (see qtractor_clip). Saved on
# SIGUSR1, Qtractor's signal to save; its editor opened from the track's
# list of plug-ins. Qtractor keeps automation in a curve file of its own
# making: qtractor-reso-curve.mid is one Qtractor wrote, with the curve
# that holds the plug-in's parameter 1 (Reso) at 0.755 from the loop's start
# on (two nodes drawn on the track, played), which an automated session
# (see host_prepare) names as Qtractor did. Not the cutoff, which the clip's
# own controller 74 moves as well. Its user has added a VST plug-in before:
# its dialog of plug-ins lists the VST ones (see host_insert_plugin).
host_name=Qtractor
# Parameter 1 drives the resonance, controller 71: 0.755 of its range is 96.
host_automated_controller="B0 47 60"
desktop_require "qtractor, jackd2, xvfb and openbox" qtractor jackd jack_transport jack_lsp Xvfb openbox

# The clip's file: a standard MIDI file (one track, 960 ticks a beat) with a
# note, a bank select (0, 0) and program change 9, and controller 74 at 64
# before the note's end.
qtractor_clip() {
  local track='\x00\x90\x3c\x64\x81\x70\xb0\x00\x00\x00\xb0\x20\x00\x00\xc0\x09\x81\x70\xb0\x4a\x40'
  track+='\x83\x60\x80\x3c\x00\x00\xff\x2f\x00'
  local length
  length=$(printf "$track" | wc -c)
  { printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x03\xc0MTrk'
    printf "\\x00\\x00\\x00\\x$(printf %02x "$length")"
    printf "$track"; } > "$1"
}

# <folder> hidden|shown [automated]: the configuration, the session and its
# clip, and automated, the curve; prints the session's name.
host_prepare() {
  local curve=""
  mkdir -p "$1" "$work/home/.config/rncbc.org"
  # What Qtractor keeps of the last choice in its dialog of plug-ins: VST.
  printf '[Default]\nPluginType=3\n' > "$work/home/.config/rncbc.org/Qtractor.conf"
  qtractor_clip "$1/pv.mid"
  if [ "${3:-}" = automated ]; then
    cp "$(dirname "${BASH_SOURCE[0]}")/qtractor-reso-curve.mid" "$1/reso-curve.mid"
    curve='<curve-file>
      <curve-items>
       <curve-item index="1" mode="Hold" name="Reso">
        <type>NONREGPARAM</type>
        <channel>0</channel>
        <param>0</param>
        <mode>Hold</mode>
        <process>1</process>
        <capture>0</capture>
        <locked>0</locked>
        <logarithmic>0</logarithmic>
        <color>#800000</color>
       </curve-item>
      </curve-items>
      <filename>reso-curve.mid</filename>
     </curve-file>'
  fi
  cat > "$1/pv.qtr" <<XML
<!DOCTYPE qtractorSession>
<session version="Qtractor 0.9.31" name="pv">
 <properties>
  <directory>$1</directory>
  <description></description>
  <sample-rate>48000</sample-rate>
  <tempo>120</tempo>
  <ticks-per-beat>960</ticks-per-beat>
  <beats-per-bar>4</beats-per-bar>
  <beat-divisor>2</beat-divisor>
 </properties>
 <state>
  <loop-start>0</loop-start>
  <loop-end>96000</loop-end>
 </state>
 <devices>
  <audio-engine>
   <audio-control>
    <transport-mode>duplex</transport-mode>
    <timebase>1</timebase>
   </audio-control>
   <audio-bus name="Master" mode="duplex">
    <channels>2</channels>
    <auto-connect>1</auto-connect>
   </audio-bus>
  </audio-engine>
  <midi-engine>
   <midi-bus name="Master" mode="duplex"/>
  </midi-engine>
 </devices>
 <tracks>
  <track type="midi" name="Track 1">
   <properties>
    <input-bus>Master</input-bus>
    <output-bus>Master</output-bus>
    <midi-omni>0</midi-omni>
    <midi-channel>0</midi-channel>
   </properties>
   <clips>
    <clip name="Track 1">
     <properties>
      <name>Track 1</name>
      <start>0</start>
      <offset>0</offset>
      <length>96000</length>
     </properties>
     <midi-clip>
      <filename>$1/pv.mid</filename>
      <track-channel>0</track-channel>
     </midi-clip>
    </clip>
   </clips>
   <plugins>
    <plugin type="VST2">
     <filename>$bundle</filename>
     <index>0</index>
     <label>pocketVERSAL_Plug_In_Editor</label>
     <activated>1</activated>
     $curve
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
XML
  echo "$1/pv.qtr"
}

# <name> <session.qtr> [VAR=value...]: Qtractor on the session, with the
# sequencer, the instrument plant and the host call watch (log
# $work/<name>.calls) in it.
host_start() {
  local name=$1 session=$2
  shift 2
  planted qtractor "$bundle"
  desktop_run "$name" "${plant_env[@]}" LD_PRELOAD="$host_sequencer:$own_lock_plant:$host_watch" \
              PV_WATCH_LOG="$work/$name.calls" "$@" qtractor "$session"
  host_pid=${desktop_pids[-1]}
}

host_save() { kill -USR1 "$host_pid"; }
host_saved_with_chunk() { grep -q '<config key="chunk">' "$1" && grep -q '^</session>' "$1"; }
host_chunk_of() { sed -n '/<config key="chunk">/,/<\/config>/p' "$1"; }

# <run>: Qtractor's main window, once it has loaded the session, which it
# has once it has resumed the plug-in on the session's track; its place on
# the screen is host_x, host_y.
host_wait_loaded() {
  local place
  place=$(desktop_hand wait "pv.qtr" 180) || host_fail "$1" "Qtractor showed no window: $place"
  read -r host_x host_y _ <<< "$place"
  wait_until 180 "Qtractor to load the session (the plug-in on its track resumed)" \
    grep -q ': resume$' "$work/$1.calls" || host_fail "$1" "Qtractor never resumed the plug-in on the session's track"
}

# Where track <n>'s list of plug-ins lies on the screen: in the track list's
# Bus column, under the bus; the list's rows are 96 pixels high.
qtractor_plugin_list() { echo $((host_x + 180)) $((host_y + 179 + 96 * ($1 - 1))); }

# The user double-clicks the plug-in in the track's list of plug-ins, which
# opens its editor.
host_open_editor() {
  host_wait_loaded "$1"
  desktop_hand click $(qtractor_plugin_list 1) 2 || host_fail "$1" "no double click on the display"
}

# The menu a right click on a track's list of plug-ins pops up, a window
# titled "Qtractor" alone: its place, "x y".
qtractor_menu_place() { desktop_hand list | sed -n 's/^\(-\{0,1\}[0-9]* -\{0,1\}[0-9]*\) [0-9]* [0-9]* "Qtractor"$/\1/p'; }
qtractor_menu_shown() { [ -n "$(qtractor_menu_place)" ]; }
qtractor_menu_gone() { [ -z "$(qtractor_menu_place)" ]; }
window_shown() { desktop_hand list | grep -qF "\"$1\""; }
window_gone() { ! window_shown "$1"; }

# <run> <track> <offset> <item>: the user right-clicks the track's list of
# plug-ins and picks the menu's item that lies <offset> pixels under its top
# (its items are 22 pixels apart).
qtractor_plugin_menu() {
  local x y
  read -r x y < <(qtractor_plugin_list "$2")
  desktop_hand click "$x" "$y" 1 3 || host_fail "$1" "no right click on the display"
  wait_until 60 "Qtractor's menu of track $2's plug-ins" qtractor_menu_shown ||
    host_fail "$1" "a right click on track $2's plug-ins showed no menu"
  read -r x y < <(qtractor_menu_place)
  desktop_hand click $((x + 50)) $((y + $3)) || host_fail "$1" "no click on the display"
  wait_until 60 "the menu to close once \"$4\" was picked" qtractor_menu_gone ||
    host_fail "$1" "the menu of track $2's plug-ins stayed open after a click on \"$4\""
}

# <run> <track>: right-click > Remove on the track's plug-in. Qtractor keeps
# the instance for its undo: it suspends it and no more.
host_remove_plugin() {
  local suspended
  suspended=$(count_calls "$work/$1.calls" ': suspend$')
  qtractor_plugin_menu "$1" "$2" 124 Remove
  wait_until 60 "Qtractor to take the plug-in off track $2 (suspended)" \
    more_calls "$work/$1.calls" ': suspend$' "$suspended" || host_fail "$1" "Qtractor did not remove the plug-in"
}

# <run> <track>: right-click > Add Plugin... on the track's list of plug-ins,
# then a double click on the plug-in in Qtractor's dialog (it has listed the
# folder's VST plug-ins, its scan done, once it shows). Qtractor opens the
# new instance's editor at once; its window's place, "x y width height", is
# put in host_editor.
host_insert_plugin() {
  local place x y
  qtractor_plugin_menu "$1" "$2" 10 "Add Plugin..."
  place=$(desktop_hand wait "Plugins — Qtractor" 120) || host_fail "$1" "Qtractor showed no dialog of plug-ins: $place"
  read -r x y _ <<< "$place"
  desktop_hand click $((x + 100)) $((y + 55)) 2 || host_fail "$1" "no double click on the display"
  host_editor=$(desktop_hand wait "pocketVERSAL Plug-In Editor - Track $2 —" 120) ||
    host_fail "$1" "Qtractor showed no editor of the plug-in inserted on track $2: $host_editor"
}

# <run>: Track > Add Track... (Shift+Insert in the main window), a MIDI track
# (Alt+M in the dialog), added with Return; it comes under the others.
host_add_track() {
  desktop_hand key "pv.qtr" shift+Insert 60 || host_fail "$1" "Qtractor's main window took no key"
  desktop_hand key "Track — Qtractor" alt+m 60 || host_fail "$1" "Qtractor showed no dialog of a new track"
  desktop_hand key "Track — Qtractor" Return 60 || host_fail "$1" "the dialog of a new track took no key"
  wait_until 60 "the dialog of a new track to close" window_gone "Track — Qtractor" ||
    host_fail "$1" "the dialog of a new track stayed open"
}
