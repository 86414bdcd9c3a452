# Opening the arpeggio pattern editor (576 grid switches) and moving it to
# another step.
if(TARGET pv_pagesglobal)
  pv_bench(globalpages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/globalpages_bench.cpp
           DEPS pv_testsupport pv_pagesglobal pv_editordialogs pv_editorbrowsers pv_editorshell pv_editorcontrols
                pv_artmanifest pv_guicontrols pv_gui pv_synth pv_persist pv_archive pv_catalogue pv_sections
                pv_midilink pv_model pv_foundation pv_platform)
  target_compile_definitions(globalpages_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
endif()
