# Opening the Combination's timbre-parameter page and switching its tabs.
if(TARGET pv_pagesmodes)
  pv_bench(modespages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/modespages_bench.cpp
           DEPS pv_testsupport pv_pagesmodes pv_editorshell
                pv_editorcontrols pv_guicontrols pv_gui pv_synth pv_sections pv_model pv_foundation pv_platform)
  target_compile_definitions(modespages_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
endif()
