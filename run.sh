#!/usr/bin/env bash
# Installs what the build needs, builds the deliverables in release form,
# installs the plug-in bundle where hosts look for the user's VST plug-ins,
# opens the standalone program (which hosts the installed plug-in) when
# there is a display ($DISPLAY), and ends with a real host's verdict on it:
# the last line says whether Ardour's scanner accepts the plug-in, and the
# exit status is 1 when it rejects it.
#   ./run.sh [folder]   the folder defaults to $PV_VST_DIR, else ~/.vst
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
pv_install_packages

dir=build/release
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF
cmake --build "$dir"

target=${1:-${PV_VST_DIR:-$HOME/.vst}}
bundle="$dir/bundle/pocketVERSAL.vst"
mkdir -p "$target"
rm -rf "$target/pocketVERSAL.vst"
cp -R "$bundle" "$target/"
plugin="$target/pocketVERSAL.vst/Contents/x86_64-linux/pocketVERSAL.so"
echo "Installed the plug-in: $plugin"
echo "A host finds it when $target is among the folders it searches for Linux VST plug-ins (Ardour: LXVST_PATH=$target)."
program="$dir/host/pocketVERSAL-Editor"
echo "The standalone program: $program"

# With a display the standalone program opens with the installed plug-in's
# editor in its window, until that window is closed or the program quits.
if [ -n "${DISPLAY:-}" ]; then
  VST_PATH="$target" "$program" || echo "The standalone program ended with an error (see above)."
fi

# No scanner is no rejection: the verdict line says so.
status=0
tools/scan-plugin.sh --check "$plugin" || status=$?
[ "$status" -eq 77 ] && status=0
exit "$status"
