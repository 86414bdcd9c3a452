#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds every test and runs it.
#   ./test.sh          tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --tsan   tests under ThreadSanitizer
#   ./test.sh --plain  tests without sanitizers
# The sanitizer build also builds the fuzz targets with clang and runs each a
# few seconds on its seeds.
# The plug-in bundle is also tried in real hosts (Ardour's scanner, an Ardour
# session), which cannot run sanitizer builds: beside a sanitizer build the
# bundle is built without them in build/hosts for those tests alone.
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
status=0
# One test more than there are cores: the tests that wait on real time (the
# plug-in's connects, its editor on a display) leave their core to another.
ctest --test-dir "$dir" --output-on-failure -j "$(( $(nproc) + 1 ))" || status=$?

if [ "$mode" = --asan ]; then
  # The fuzz targets (clang's libFuzzer) stay built and their seeds keep
  # passing: each runs a few seconds from its seeds, in a working corpus of
  # its own, so that fuzz/corpus stays as it is.
  fuzz=build/fuzz
  targets=(archive_expand persist_load host_chunk pcg_import)
  CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DPV_FUZZ=ON -DPV_TESTS=OFF
  cmake --build "$fuzz" --target "${targets[@]/%/_fuzz}"
  mkdir -p "$fuzz/artifacts"
  for t in "${targets[@]}"; do
    work=$(mktemp -d)
    "$fuzz/fuzz/${t}_fuzz" -max_total_time=3 -max_len=2200000 -rss_limit_mb=4096 -artifact_prefix="$fuzz/artifacts/" \
      "$work" "fuzz/corpus/$t" || status=$?
    rm -rf "$work"
  done
fi

if [ "$mode" != --plain ]; then
  hosts=build/hosts
  # The hosts load the bundle, play it and show its window: -O1 proves that as
  # well as the full optimisation and compiles in four fifths of its time.
  cmake -S . -B "$hosts" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" \
        -DPV_TESTS=OFF -DPV_HOST_TESTS=ON
  cmake --build "$hosts" --target pv_plugin_bundle plugin_instrument_plant plugin_unload_watch plugin_refusing plugin_panel_screenshot \
    plugin_host_call_watch plugin_host_window_input plugin_sequencer_stand_in
  ctest --test-dir "$hosts" --output-on-failure || status=$?
fi
exit "$status"
