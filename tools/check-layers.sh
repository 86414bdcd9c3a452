#!/usr/bin/env bash
# Fails when a source file includes a header of a folder listed after its own
# in the layout section of docs/developing.md: folders build on those before
# them only. The README names the same folders in the same order, on its
# line that begins "- The code's layers".
#   tools/check-layers.sh [root]   root defaults to the repository
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# The folders in layer order: the "- `name/`" items of the "## Layout" section.
guide="$root/docs/developing.md"
mapfile -t layers < <(awk '/^## /{inside = ($0 == "## Layout")} inside' "$guide" 2>/dev/null |
                      sed -n 's/^- `\([a-z]*\)\/`.*/\1/p')
if [ ${#layers[@]} -eq 0 ]; then
  echo "check-layers: no layout section in $guide" >&2
  exit 2
fi
readme=$(grep -m1 "^- The code's layers" "$root/README.md" 2>/dev/null | grep -oE '`[a-z]+/`' | tr -d '`/' | tr '\n' ' ' || true)
if [ "$readme" != "${layers[*]} " ]; then
  echo "check-layers: the README's layers (${readme:-none}) are not those of $guide (${layers[*]})" >&2
  exit 2
fi
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

faults=0
for folder in "${layers[@]}"; do
  [ -d "$root/$folder" ] || continue
  while IFS=: read -r file line used; do
    if [ -n "${rank[$used]+x}" ] && [ "${rank[$used]}" -gt "${rank[$folder]}" ]; then
      echo "${file#"$root"/}:$line: $folder/ includes $used/, which is listed after it" >&2
      faults=$((faults + 1))
    fi
  done < <(grep -rnoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z]+/' "$root/$folder" |
           sed -E 's/^([^:]*):([0-9]+):.*"([a-z]+)\/$/\1:\2:\3/')
done
if [ $faults -gt 0 ]; then
  echo "check-layers: $faults upward include(s)" >&2
  exit 1
fi
echo "check-layers: ${#layers[@]} folders, every include runs downward"
