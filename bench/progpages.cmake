# Opening each page of the Program tab and switching its lower tabs.
if(TARGET pv_editormain)
  pv_bench(progpages_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/progpages_bench.cpp
           DEPS pv_testsupport pv_editormain pv_synth)
  target_compile_definitions(progpages_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
  if(TARGET pv_art)
    add_dependencies(progpages_bench pv_art)
  endif()
endif()
