# The plug-in's MIDI routing and the whole effect: audio blocks with host MIDI
# (alone and connected to the simulated instrument), and instantiation as a
# host pays it, in a fresh process that loads the bundle (pluginhost_probe).
pv_bench(plugin_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/plugin_bench.cpp
         DEPS pv_testsupport pv_plugin)
if(TARGET pv_plugin_bundle)
  add_executable(pluginhost_probe ${CMAKE_CURRENT_LIST_DIR}/pluginhost_probe.cpp)
  target_include_directories(pluginhost_probe PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(pluginhost_probe PRIVATE ${CMAKE_DL_LIBS} pv_midisystem)
  target_compile_definitions(plugin_bench PRIVATE
    PV_PLUGIN_PATH="$<TARGET_FILE:pv_plugin_bundle>"
    PV_PLUGIN_PROBE_PATH="$<TARGET_FILE:pluginhost_probe>")
  add_dependencies(plugin_bench pv_plugin_bundle pluginhost_probe)
endif()
