# One idle tick of a bound page of 300 controls after 1,000 parameter notices.
if(TARGET pv_editorshell)
  pv_bench(editorshell_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/editorshell_bench.cpp
           DEPS pv_editorshell pv_editorcontrols pv_guicontrols pv_gui pv_sections pv_model pv_foundation pv_platform)
  target_compile_definitions(editorshell_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
endif()
