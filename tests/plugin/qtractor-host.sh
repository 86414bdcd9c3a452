# shellcheck shell=bash disable=SC2034
# Sourced by host-session-test.sh and host-editor-test.sh, after
# host-desktop.sh: Qtractor (Debian's qtractor package) on the test's desktop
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
# own controller 74 moves as well.
host_name=Qtractor
# Parameter 1 drives the resonance, controller 71: 0.755 of its range is 96.
host_automated_controller="B0 47 60"
desktop_require "qtractor, jackd2, xvfb and openbox" qtractor jackd jack_transport jack_lsp Xvfb openbox

# The clip's file: a standard MIDI file (one track, 960 ticks a beat) with a
# note, controller 74 at 64, a bank select (0, 0) and program change 9 before
# the note's end.
qtractor_clip() {
  local track='\x00\x90\x3c\x64\x81\x70\xb0\x4a\x40\x81\x70\xb0\x00\x00\x00\xb0\x20\x00\x00\xc0\x09'
  track+='\x83\x60\x80\x3c\x00\x00\xff\x2f\x00'
  local length
  length=$(printf "$track" | wc -c)
  { printf 'MThd\x00\x00\x00\x06\x00\x00\x00\x01\x03\xc0MTrk'
    printf "\\x00\\x00\\x00\\x$(printf %02x "$length")"
    printf "$track"; } > "$1"
}

# <folder> hidden|shown [automated]: the session and its clip, and
# automated, the curve; prints the session's name.
host_prepare() {
  local curve=""
  mkdir -p "$1"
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

# The user double-clicks the plug-in in the track's list of plug-ins (the
# track list's Bus column), which opens its editor. The list shows the
# plug-in once the session has loaded, which it has once Qtractor has
# resumed the plug-in.
host_open_editor() {
  local x y
  read -r x y _ < <(desktop_hand wait "pv.qtr" 180) || host_fail "$1" "Qtractor showed no window"
  wait_until 180 "Qtractor to load the session (the plug-in on its track resumed)" \
    grep -q ': resume$' "$work/$1.calls" || host_fail "$1" "Qtractor never resumed the plug-in on the session's track"
  desktop_hand click $((x + 180)) $((y + 179)) 2 || host_fail "$1" "no double click on the display"
}
