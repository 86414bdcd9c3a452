# The real bundle's editor on a virtual display of the benchmark's own: the
# process at rest with the editor open, and a drag of a front-panel knob
# through XTest to the server's pixels.
if(TARGET pv_plugin_bundle)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PLUGINEDITOR_BENCH_X11 REQUIRED IMPORTED_TARGET x11 xtst)
  find_package(PNG REQUIRED)
  pv_bench(plugineditor_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/plugineditor_bench.cpp
           ${PROJECT_SOURCE_DIR}/tests/plugin/HostDisplay.cpp
           DEPS pv_testsupport pv_plugin ${CMAKE_DL_LIBS} PkgConfig::PLUGINEDITOR_BENCH_X11 PNG::PNG GTest::gtest)
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/plugin/HostDisplay.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_compile_definitions(plugineditor_bench PRIVATE
    PV_PLUGIN_PATH="$<TARGET_FILE:pv_plugin_bundle>" PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
  add_dependencies(plugineditor_bench pv_plugin_bundle)
endif()
