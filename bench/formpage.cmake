# Building and binding the largest page layout form as a page.
if(TARGET pv_editorshell)
  pv_bench(formpage_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/formpage_bench.cpp
           DEPS pv_testsupport pv_editorshell pv_editorcontrols pv_guicontrols pv_gui pv_synth pv_sections pv_model
                pv_foundation pv_platform)
  target_compile_definitions(formpage_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
endif()
