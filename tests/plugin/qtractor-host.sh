# shellcheck shell=bash disable=SC2034
# Sourced by the Qtractor tests, after host-desktop.sh: Qtractor (Debian's
# qtractor package) on the test's desktop and JACK server. Its engine will
# not start without the ALSA sequencer, which a machine without sound drivers
# in its kernel lacks: a sequencer of the test's own stands in for it in
# Qtractor's process (SequencerStandIn.cpp).
#   qtractor_session <session.qtr>
#     a session of Qtractor's own: a loop of two seconds over a MIDI track
#     with the plug-in on it and a clip (pv.mid beside the session, see
#     qtractor_clip)
#   qtractor_clip <pv.mid>
#   qtractor_start <name> <session.qtr> [VAR=value...]
#     Qtractor on the session, with the instrument plant, the host call watch
#     (log $work/<name>.calls) and the sequencer in it; qtractor_pid is its
#     process
qtractor_plant=$own_lock_plant
qtractor_watch=""
qtractor_sequencer=""

qtractor_session() {
  cat > "$1" <<XML
<!DOCTYPE qtractorSession>
<session version="Qtractor 0.9.31" name="$(basename "$1" .qtr)">
 <properties>
  <directory>$(dirname "$1")</directory>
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
      <filename>$(dirname "$1")/pv.mid</filename>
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
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
XML
}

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

qtractor_start() {
  local name=$1 session=$2
  shift 2
  planted qtractor "$bundle"
  desktop_run "$name" "${plant_env[@]}" LD_PRELOAD="$qtractor_sequencer:$qtractor_plant:$qtractor_watch" \
              PV_WATCH_LOG="$work/$name.calls" "$@" qtractor "$session"
  qtractor_pid=${desktop_pids[-1]}
}
