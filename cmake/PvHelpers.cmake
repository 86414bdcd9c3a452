# pv_library(<name> SOURCES ... DEPS ...)
# One static library per source folder; the repository root is the include root,
# so headers are included as "folder/Header.h".
function(pv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

# pv_test(<name> [PREFIX <folder>] [SHARD_CASES <n>] SOURCES ... DEPS ...)
# A GoogleTest executable whose cases are registered with CTest one by one,
# named "<PREFIX>.<suite>.<case>" when a PREFIX is given, so that
# `ctest -R '^model\.'` runs one folder's tests.
# Without SHARD_CASES every case runs in a process of its own. With it, the
# cases run together, at most <n> to a process, in shards that ctest runs side
# by side; each case's entry still passes or fails with that case and shows
# its output (see cmake/PvTestCases.cmake and tools/caserun).
function(pv_test name)
  cmake_parse_arguments(ARG "" "PREFIX;SHARD_CASES" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/SanitizerSuppressions.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A position-independent program has its static data relocated at each
  # start, and the sanitizers' static data is large: fixed addresses save a
  # good part of every start.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  # The tests' own code is compiled unoptimised: optimising the test
  # framework's expansions took most of a build's processor time, and the
  # product's libraries the tests run keep the build's optimisation. Under
  # AddressSanitizer the tests' locals are not watched once out of scope (the
  # product's are): that instrumentation of every test body cost a fifth more.
  target_compile_options(${name} PRIVATE -O0)
  if(PV_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize-address-use-after-scope)
  endif()
  set(prefix "")
  if(ARG_PREFIX)
    set(prefix "${ARG_PREFIX}.")
  endif()
  set(shard_cases 0)
  if(ARG_SHARD_CASES)
    set(shard_cases ${ARG_SHARD_CASES})
    add_dependencies(${name} pv_caserun)
  endif()
  # The cases run without the user's display: a test that needs one starts
  # its own, and no alert or menu of a test waits on the user's screen.
  # The cases are listed when ctest runs, after the build: the list is made
  # again whenever the program is newer than it.
  # A case's time bound stops a hang only. The race detector runs the longest
  # cases (a whole bank's send while the host automates every block) several
  # times slower than the other builds, and a busy machine slows them again.
  set(case_timeout 300)
  if(PV_TSAN)
    set(case_timeout 1200)
  endif()
  set(cases_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  if(NOT EXISTS [==[${cases_file}]==] OR
     NOT [==[${cases_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${name}>]==] OR
     NOT [==[${cases_file}]==] IS_NEWER_THAN [==[${include_file}]==])
    include([==[${PROJECT_SOURCE_DIR}/cmake/PvTestCases.cmake]==])
    pv_write_case_tests(PROGRAM [==[$<TARGET_FILE:${name}>]==] RUNNER [==[$<TARGET_FILE:pv_caserun>]==]
                        WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==] PREFIX [==[${prefix}]==] NAME ${name}
                        SHARD_CASES ${shard_cases} TIMEOUT ${case_timeout} OUT [==[${cases_file}]==]
                        ENVIRONMENT PV_MIDI=virtual DISPLAY= WAYLAND_DISPLAY=)
  endif()
  include([==[${cases_file}]==])
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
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
  # A folder of ours without sources yet makes no library; those using it
  # leave it out until it has some.
  set(deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR NOT dep MATCHES "^pv_")
      list(APPEND deps ${dep})
    endif()
  endforeach()
  if(sources)
    pv_library(${name} SOURCES ${sources} DEPS ${deps})
  endif()
endfunction()

# pv_folder_tests(<prefix> DEPS ... [EXCLUDE ...] [SHARD_CASES <n>])
# One test program for the folder, <prefix>_tests, made of its *_test.cpp files
# but those named in EXCLUDE. Linking is most of a sanitizer build's time, so a
# folder links once; and starting a sanitizer process costs about a quarter of
# a second, so its cases run together, SHARD_CASES (by default 30) to a process,
# each still under its own name.
function(pv_folder_tests prefix)
  cmake_parse_arguments(ARG "" "SHARD_CASES" "DEPS;EXCLUDE" ${ARGN})
  if(NOT ARG_SHARD_CASES)
    set(ARG_SHARD_CASES 30)
  endif()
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
    pv_test(${prefix}_tests PREFIX ${prefix} SHARD_CASES ${ARG_SHARD_CASES} SOURCES ${tests} DEPS ${deps})
  endif()
endfunction()
