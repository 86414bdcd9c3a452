# The plug-in's editor: the host's open to the first flush of its window.
if(TARGET pv_plugin)
  pv_bench(vsteditor_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/vsteditor_bench.cpp
           DEPS pv_testsupport pv_plugin)
  target_compile_definitions(vsteditor_bench PRIVATE PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
  if(TARGET pv_art)
    add_dependencies(vsteditor_bench pv_art)
  endif()
endif()
