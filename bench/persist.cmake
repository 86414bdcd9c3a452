# Saving and loading the whole image: the host's song chunk (compressed
# banks), the all-data file and the PCG file.
pv_bench(persist_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/persist_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/ArchiveSamples.cpp
  DEPS pv_persist)
