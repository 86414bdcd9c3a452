# The plug-in's MIDI routing: one audio block with host MIDI.
pv_bench(plugin_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/plugin_bench.cpp
         DEPS pv_testsupport pv_plugin)
