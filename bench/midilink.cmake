# A program bank received from the simulated instrument through the MIDI link.
pv_bench(midilink_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/midilink_bench.cpp
         DEPS pv_testsupport pv_midilink pv_model pv_foundation pv_platform)
