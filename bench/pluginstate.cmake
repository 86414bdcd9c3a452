# The host's chunk calls while the plug-in sends a bank in the background, and
# a bank chunk set into an instance not yet resumed.
pv_bench(pluginstate_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/pluginstate_bench.cpp
         DEPS pv_testsupport pv_plugin)
