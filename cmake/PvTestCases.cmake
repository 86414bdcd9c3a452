# Registers a test program's cases with CTest, run by ctest itself before the
# tests run (see pv_test): it lists the program's cases and writes the file of
# add_test calls that the program's include file then reads.
#
# Every case is named "<prefix><Suite>.<Case>" as GoogleTest's own discovery
# names it (values of parameterised cases by index, types by name).
#
# With SHARDS above 0 the cases run together: SHARDS cases at most share one
# process, a shard entry per group runs the program once for its group
# (GoogleTest's own sharding) under pv_caserun, and each case's entry reports
# what that run recorded for it. The shards are a fixture the cases require,
# so a run of any case also runs its shard first. With SHARDS 0 every case
# runs alone in its own process.

# pv_write_case_tests(PROGRAM <file> RUNNER <pv_caserun> WORKING_DIR <dir>
#                     PREFIX <prefix> NAME <program name> SHARD_CASES <n>
#                     TIMEOUT <s> OUT <file> [ENVIRONMENT ...])
function(pv_write_case_tests)
  cmake_parse_arguments(ARG "" "PROGRAM;RUNNER;WORKING_DIR;PREFIX;NAME;SHARD_CASES;TIMEOUT;OUT" "ENVIRONMENT"
                        ${ARGN})
  # The bound stops a hang only: under the race detector a program takes some
  # 15 s of a quiet processor to start and list its cases, and a busy machine
  # may give it a fraction of one.
  execute_process(COMMAND "${ARG_PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${ARG_WORKING_DIR}" TIMEOUT 600
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the cases of ${ARG_PROGRAM} failed (${result}):\n${listing}")
  endif()

  # Lines may hold list separators and brackets in the values' descriptions:
  # they are set aside before the output is made a list.
  string(REPLACE "[" "<pv:osb>" listing "${listing}")
  string(REPLACE "]" "<pv:csb>" listing "${listing}")
  string(REPLACE ";" "<pv:sc>" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")

  set(names)    # the CTest names
  set(filters)  # the matching "Suite.Case" of the program
  set(disabled) # 1 where the case is disabled
  set(suite "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^Running main\\(\\)")
      continue()
    endif()
    if(NOT line MATCHES "^  ")
      string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
      set(type_suffix "")
      if(line MATCHES "#.*TypeParam = (.*)$")
        set(type_suffix "<${CMAKE_MATCH_1}>")
        string(REGEX REPLACE "/.*" "" pretty_suite "${suite}")
      else()
        set(pretty_suite "${suite}")
      endif()
      string(REGEX REPLACE "^DISABLED_" "" pretty_suite "${pretty_suite}")
      continue()
    endif()
    string(STRIP "${line}" case)
    string(REGEX REPLACE " +#.*" "" case "${case}")
    string(REGEX REPLACE "^DISABLED_" "" pretty_case "${case}")
    set(name "${ARG_PREFIX}${pretty_suite}.${pretty_case}${type_suffix}")
    foreach(text name case)
      string(REPLACE "<pv:osb>" "[" ${text} "${${text}}")
      string(REPLACE "<pv:csb>" "]" ${text} "${${text}}")
      string(REPLACE "<pv:sc>" "\\;" ${text} "${${text}}")
    endforeach()
    list(APPEND names "${name}")
    list(APPEND filters "${suite}.${case}")
    if(suite MATCHES "^DISABLED_" OR case MATCHES "^DISABLED_")
      list(APPEND disabled 1)
    else()
      list(APPEND disabled 0)
    endif()
  endforeach()

  # GoogleTest deals the cases it runs out to the shards in turn, in the
  # listing's order; disabled cases it does not run are not dealt.
  list(LENGTH names count)
  set(runnable 0)
  foreach(flag IN LISTS disabled)
    if(NOT flag)
      math(EXPR runnable "${runnable} + 1")
    endif()
  endforeach()
  set(shards 0)
  if(ARG_SHARD_CASES GREATER 0 AND runnable GREATER 0)
    math(EXPR shards "(${runnable} + ${ARG_SHARD_CASES} - 1) / ${ARG_SHARD_CASES}")
  endif()

  set(records "${ARG_WORKING_DIR}/${ARG_NAME}.shards")
  _pv_quote(program "${ARG_PROGRAM}")
  _pv_quote(runner "${ARG_RUNNER}")
  _pv_quote(records "${records}")
  _pv_quote(environment "${ARG_ENVIRONMENT}")
  _pv_quote(working_dir "${ARG_WORKING_DIR}")
  set(common "WORKING_DIRECTORY ${working_dir} ENVIRONMENT ${environment}")
  set(script "")
  if(shards GREATER 0)
    math(EXPR last "${shards} - 1")
    math(EXPR shard_timeout "${ARG_TIMEOUT} * (${ARG_SHARD_CASES} + 1)")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      _pv_quote(shard "${ARG_NAME}.shard-${number}-of-${shards}")
      string(APPEND script
             "add_test(${shard} ${runner} shard ${records} ${shard} ${index} ${shards} ${ARG_TIMEOUT} ${program})\n"
             "set_tests_properties(${shard} PROPERTIES ${common} TIMEOUT ${shard_timeout} FIXTURES_SETUP ${shard})\n")
    endforeach()
  endif()

  set(dealt 0)
  foreach(name filter is_disabled IN ZIP_LISTS names filters disabled)
    _pv_quote(name "${name}")
    _pv_quote(alone_filter "--gtest_filter=${filter}")
    set(alone "${program} ${alone_filter} --gtest_also_run_disabled_tests")
    set(properties "${common} TIMEOUT ${ARG_TIMEOUT} SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
    if(shards GREATER 0 AND NOT is_disabled)
      math(EXPR number "${dealt} % ${shards} + 1")
      math(EXPR dealt "${dealt} + 1")
      _pv_quote(shard "${ARG_NAME}.shard-${number}-of-${shards}")
      _pv_quote(filter "${filter}")
      string(APPEND script "add_test(${name} ${runner} case ${records} ${shard} ${filter} ${alone})\n")
      string(APPEND properties " FIXTURES_REQUIRED ${shard}")
    else()
      string(APPEND script "add_test(${name} ${alone})\n")
    endif()
    if(is_disabled)
      string(APPEND properties " DISABLED TRUE")
    endif()
    string(APPEND script "set_tests_properties(${name} PROPERTIES ${properties})\n")
  endforeach()
  file(WRITE "${ARG_OUT}" "${script}")
endfunction()

# Sets out to value as a bracket argument, which takes it as it stands.
function(_pv_quote out value)
  if(value MATCHES "]==]")
    message(FATAL_ERROR "Cannot quote '${value}' in a test's registration")
  endif()
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()
