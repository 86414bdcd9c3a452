# The sound browser's list rebuilt after a filter change, against the idle tick.
if(TARGET pv_editorbrowsers)
  pv_bench(editorbrowsers_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/editorbrowsers_bench.cpp
           DEPS pv_editorbrowsers pv_editorshell pv_editorcontrols pv_guicontrols pv_gui pv_synth pv_sections pv_model
                pv_foundation pv_platform)
  target_compile_definitions(editorbrowsers_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
endif()
