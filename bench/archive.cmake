# The block archive codec beside zlib (level 6) on the same realistic data.
find_package(ZLIB REQUIRED)
pv_bench(archive_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/archive_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/ArchiveSamples.cpp
  DEPS pv_archive ZLIB::ZLIB)
