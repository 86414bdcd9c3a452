#!/usr/bin/env bash
# Qtractor's or MusE's own scanner reads the bundle, headless, as the host
# does before it offers the plug-in, with an instance lock of the test's own
# planted into it (see own-lock.sh); it must read the plug-in as declared: an
# instrument by TAVO with id 1414612536 (0x54514638), no audio inputs, 2
# outputs, MIDI in and out, 8 parameters and its editor.
#   host-scanner-test.sh qtractor|muse <pocketVERSAL.so> <plugin_instrument_plant>
# Exits 77 (skipped) without the host's scanner.
set -uo pipefail
usage="usage: $0 qtractor|muse <pocketVERSAL.so> <plugin_instrument_plant>"
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?$usage}
plugin=$(realpath "${2:?$usage}")
source "$here/own-lock.sh" "${3:?$usage}"
work=$(mktemp -d)
trap 'rm -rf "$work" "$own_lock_file"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
environment=(PATH=/usr/bin:/bin HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
             XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" PV_MIDI=virtual)

problems=()
expect() {
  grep -qF -- "$1" "$2" || problems+=("it read no $1")
}

case "$host" in
  qtractor)
    scanner=$(ls /usr/lib/*/qtractor/qtractor_plugin_scan /usr/lib/qtractor/qtractor_plugin_scan 2>/dev/null |
              head -n 1)
    if [ -z "$scanner" ]; then
      echo "No qtractor_plugin_scan here (Debian's qtractor package brings it): skipped."
      exit 77
    fi
    planted qtractor_plugin_scan "$plugin"
    # One line a plug-in on its input; one line a plug-in it takes on its output:
    # type|name|audio in:out|MIDI in:out|parameters in:out|features|file|index|id
    echo "VST:$plugin" | env -i "${environment[@]}" "${plant_env[@]}" timeout 60 "$scanner" > "$work/out" 2> "$work/err"
    status=$?
    echo "--- $scanner (exit status $status)"
    cat "$work/out" "$work/err"
    expect "VST|pocketVERSAL Plug-In Editor|0:2|1:1|8:0|" "$work/out"
    expect "|$plugin|0|0x54514638" "$work/out"
    # GUI: the editor; EXT: the chunks; RT: fit for real time.
    grep -qE '\|GUI,EXT,RT\|' "$work/out" || problems+=("it read no editor, chunks and real-time use (GUI,EXT,RT)")
    ;;
  muse)
    scanner=$(command -v muse_plugin_scan)
    if [ -z "$scanner" ]; then
      echo "No muse_plugin_scan here (Debian's muse package brings it): skipped."
      exit 77
    fi
    planted muse_plugin_scan "$plugin"
    # It writes into a file that is there; type 16: Linux VST.
    : > "$work/out"
    env -i "${environment[@]}" "${plant_env[@]}" timeout 60 "$scanner" -t 16 -f "$plugin" -o "$work/out" \
      > "$work/err" 2>&1
    status=$?
    echo "--- $scanner -t 16 -f $plugin (exit status $status)"
    cat "$work/out" "$work/err"
    expect "<plugin file=\"$plugin\" label=\"pocketVERSAL Plug-In Editor\">" "$work/out"
    expect "<type>16</type>" "$work/out"
    # What MusE reads of the declaration: class 3 (the instrument's bit,
    # 2, set) and plug-in flags 3 (its editor and its chunks).
    expect "<class>3</class>" "$work/out"
    expect "<uniqueID>1414612536</uniqueID>" "$work/out"
    expect "<maker>TAVO</maker>" "$work/out"
    expect "<pluginFlags>3</pluginFlags>" "$work/out"
    # Ten ports: no audio inputs, 2 outputs and 8 parameters.
    expect "<portCount>10</portCount>" "$work/out"
    expect "<outports>2</outports>" "$work/out"
    expect "<ctlInports>8</ctlInports>" "$work/out"
    # VST flags 59: it sends and receives (MIDI) events and receives the time.
    expect "<vstPluginFlags>59</vstPluginFlags>" "$work/out"
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac
[ "$status" -eq 0 ] || problems+=("it exited with status $status")
if [ ${#problems[@]} -ne 0 ]; then
  reasons=$(printf '%s; ' "${problems[@]}")
  echo "FAILED: $host's scanner does not take the plug-in as declared: ${reasons%; }."
  exit 1
fi
echo "ok: $host's scanner reads pocketVERSAL Plug-In Editor by TAVO as declared"
