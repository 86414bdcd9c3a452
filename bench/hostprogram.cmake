# The standalone program at rest and playing on the null audio device, in the
# benchmark's process (its main loop on the main thread) over the real
# bundle, on a virtual display of its own: the CPU of each thread, and a knob
# dragged through XTest to the server's pixels.
if(TARGET pv_plugin_bundle AND TARGET pv_host)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HOSTPROGRAM_BENCH_X11 REQUIRED IMPORTED_TARGET x11 xtst)
  find_package(PNG REQUIRED)
  pv_bench(hostprogram_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/hostprogram_bench.cpp
           ${PROJECT_SOURCE_DIR}/tests/plugin/HostDisplay.cpp
           DEPS pv_testsupport pv_host pv_foundation pv_platform ${CMAKE_DL_LIBS}
                PkgConfig::HOSTPROGRAM_BENCH_X11 PNG::PNG)
  target_compile_definitions(hostprogram_bench PRIVATE
    PV_PLUGIN_PATH="$<TARGET_FILE:pv_plugin_bundle>"
    PV_BUNDLE_DIR="${PV_BUNDLE_DIR}")
  add_dependencies(hostprogram_bench pv_plugin_bundle)
  # The program looks for its unit beside itself first: the benchmark lies
  # apart from the other programs.
  set_target_properties(hostprogram_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/program)
endif()
