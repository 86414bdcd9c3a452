# Starting the bitmap cache and font registry with every font, and one drag step of the editor's knob and of its value bar with the redraw.
pv_bench(editorcontrols_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/editorcontrols_bench.cpp
         DEPS pv_editorcontrols pv_guicontrols pv_gui pv_foundation pv_platform)
target_compile_definitions(editorcontrols_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
