# A knob dragged in an editor-sized window, and a list redrawing one changed item against all of them.
pv_bench(guicontrols_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/guicontrols_bench.cpp
         DEPS pv_guicontrols pv_gui pv_foundation pv_platform)
