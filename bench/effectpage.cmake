# Rebuilding an effect page for the catalogue's largest parameter table.
if(TARGET pv_pageseffect)
  pv_bench(effectpage_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/effectpage_bench.cpp
           DEPS pv_testsupport pv_pageseffect pv_editorbrowsers pv_editorshell pv_editorcontrols pv_catalogue
                pv_guicontrols pv_gui pv_synth pv_sections pv_model pv_foundation pv_platform)
  target_compile_definitions(effectpage_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
endif()
