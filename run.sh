#!/usr/bin/env bash
# Installs what the build needs, builds the deliverables in release form and runs the program.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
pv_install_packages

dir=build/release
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_TESTS=OFF
cmake --build "$dir"

program="$dir/host/pocketVERSAL-Editor"
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "Built the libraries of the editor in $dir; the standalone program is not part of this build yet."
