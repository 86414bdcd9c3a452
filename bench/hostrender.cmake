# The standalone program's own cost per audio buffer: its I/O procedure around
# a unit that renders nothing (the MIDI manager's entries by their double).
pv_bench(hostrender_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostrender_bench.cpp
         ${PROJECT_SOURCE_DIR}/tests/host/MidiManagerDouble.cpp
         DEPS pv_host pv_foundation pv_platform)
