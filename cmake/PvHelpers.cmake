# pv_library(<name> SOURCES ... DEPS ...)
# One static library per source folder; the repository root is the include root,
# so headers are included as "folder/Header.h".
function(pv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

# pv_test(<name> [PREFIX <folder>] SOURCES ... DEPS ...)
# A GoogleTest executable whose cases are registered with CTest one by one.
# Cases are named "<PREFIX>.<suite>.<case>" in CTest when a PREFIX is given,
# so that `ctest -R '^model\.'` runs one folder's tests.
function(pv_test name)
  cmake_parse_arguments(ARG "" "PREFIX" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/SanitizerSuppressions.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Every case starts a process of its own. A position-independent program has
  # its static data relocated at each start, and the sanitizers' static data
  # is large: fixed addresses save a good part of every start.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  set(prefix "")
  if(ARG_PREFIX)
    set(prefix "${ARG_PREFIX}.")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_PREFIX "${prefix}" NO_PRETTY_VALUES PROPERTIES TIMEOUT 300 ENVIRONMENT PV_MIDI=virtual)
endfunction()

# pv_bench(<name> SOURCES ... DEPS ...)
function(pv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# pv_folder_library(<name> DEPS ... [SUBDIRS ...] [EXCLUDE ...])
# The static library of a source folder: every .cpp in the folder (and its
# subfolders named in SUBDIRS) but the files named in EXCLUDE. Nothing is made
# while the folder has no sources.
function(pv_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS;EXCLUDE" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(sources)
    pv_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
  endif()
endfunction()

# pv_folder_tests(<prefix> DEPS ... [EXCLUDE ...])
# One test program for the folder, <prefix>_tests, made of its *_test.cpp files
# but those named in EXCLUDE. Linking is most of a sanitizer build's time, so a
# folder links once; its cases still run one per process under their own names.
function(pv_folder_tests prefix)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM tests ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      list(APPEND deps ${dep})
    endif()
  endforeach()
  if(tests)
    pv_test(${prefix}_tests PREFIX ${prefix} SOURCES ${tests} DEPS ${deps})
  endif()
endfunction()
