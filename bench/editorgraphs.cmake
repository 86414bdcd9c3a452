# Redrawing the editor's envelope and filter graphs.
pv_bench(editorgraphs_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/editorgraphs_bench.cpp
         DEPS pv_editorcontrols pv_guicontrols pv_gui pv_foundation pv_platform)
target_compile_definitions(editorgraphs_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
