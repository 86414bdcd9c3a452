#!/usr/bin/env bash
# The layer check on a small tree of its own: an include of an earlier or the
# same folder passes, one of a later folder fails and names the file; a
# README whose layers are not the guide's fails.
set -uo pipefail
check=${1:?usage: $0 <tools/check-layers.sh>}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/model" "$tree/synth" "$tree/docs"
readme() { printf '# Fixture\n\n- The code'"'"'s layers, bottom up: %s.\n' "$1" > "$tree/README.md"; }
readme '`model/`, `synth/`'
printf '# Fixture\n\n## Layout\n\n- `model/`: below.\n- `synth/`: above.\n\n## Other\n\n- `late/`: not a layer.\n' > "$tree/docs/developing.md"

expect() {  # expect <exit code> <description>
  "$check" "$tree" > "$tree/out" 2>&1
  local rc=$?
  if [ $rc -ne "$1" ]; then
    echo "FAILED: $2: exit $rc, expected $1"; cat "$tree/out"; exit 1
  fi
}

printf '#include "model/Own.h"\n' > "$tree/model/Own.h"
printf '#include "model/Own.h"\n#include "late/Any.h"\n' > "$tree/synth/Uses.cpp"
expect 0 "downward and same-folder includes"

printf '#include "model/Own.h"\n  #include "synth/Uses.h"\n' > "$tree/model/Up.h"
expect 1 "an upward include"
grep -q 'model/Up.h:2: model/ includes synth/' "$tree/out" || { echo "FAILED: the fault is not named"; cat "$tree/out"; exit 1; }
rm "$tree/model/Up.h"
expect 0 "the upward include gone"
for layers in '`synth/`, `model/`' '`model/`' '`model/`, `synth/`, `late/`'; do
  readme "$layers"
  expect 2 "a README with the layers $layers"
done
rm "$tree/README.md"
expect 2 "no README"
echo "layer check: passed"
