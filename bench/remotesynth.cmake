# Receive all and transmit all of the whole image between the remote-instrument
# object and the simulated instrument.
pv_bench(remotesynth_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/remotesynth_bench.cpp
         DEPS pv_testsupport pv_synth)
