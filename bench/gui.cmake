# Composing an editor-sized window after one control changed and after a full invalidation.
pv_bench(gui_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/gui_bench.cpp DEPS pv_gui pv_foundation pv_platform)
