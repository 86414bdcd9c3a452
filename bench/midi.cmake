# Packing and unpacking bulk SysEx data.
pv_bench(midi_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/midi_bench.cpp DEPS pv_midilink)
