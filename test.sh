#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds every test and runs it.
#   ./test.sh          tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --tsan   tests under ThreadSanitizer
#   ./test.sh --plain  tests without sanitizers
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
pv_install_packages

mode=${1:---asan}
case "$mode" in
  --asan)  dir=build/asan;  flags=(-DPV_SANITIZE=ON) ;;
  --tsan)  dir=build/tsan;  flags=(-DPV_TSAN=ON) ;;
  --plain) dir=build/plain; flags=() ;;
  *) echo "usage: $0 [--asan|--tsan|--plain]" >&2; exit 2 ;;
esac

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_TESTS=ON "${flags[@]}"
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
