# Every test of a build folder has a time limit and the environment the tests are meant to run
# in, so that ctest run by hand behaves as under scripts/test.sh: a test without a limit that
# hangs holds the whole run, and one without the sanitizers' settings reports otherwise. Read
# from ctest's own listing of the folder, which holds the cases discovered from each test
# program once it is built.
# Run as: cmake -DCTEST=<ctest> -DBUILD=<build folder> -P TestLimits.cmake
cmake_minimum_required(VERSION 3.25)

# Each variable with the setting it must hold, among any others (":"-separated).
set(required QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1)

# Adds to bad what the test of the listing TEST lacks.
function(check_test test)
  string(JSON name GET "${test}" name)
  set(limit 0)
  set(environment "")
  string(JSON properties ERROR_VARIABLE none LENGTH "${test}" properties)
  if(NOT none)
    math(EXPR lastp "${properties} - 1")
    foreach(p RANGE ${lastp})
      string(JSON property GET "${test}" properties ${p} name)
      if(property STREQUAL "TIMEOUT")
        string(JSON limit GET "${test}" properties ${p} value)
      elseif(property STREQUAL "ENVIRONMENT")
        string(JSON values LENGTH "${test}" properties ${p} value)
        math(EXPR lastv "${values} - 1")
        foreach(v RANGE ${lastv})
          string(JSON value GET "${test}" properties ${p} value ${v})
          list(APPEND environment "${value}")
        endforeach()
      endif()
    endforeach()
  endif()

  set(faults "")
  # A limit of 0 is none: ctest then waits as long as it is let.
  if(NOT limit GREATER 0)
    list(APPEND faults "no time limit")
  endif()
  foreach(r ${required})
    string(REGEX MATCH "^[^=]*" variable "${r}")
    string(REPLACE "${variable}=" "" setting "${r}")
    # The last value of a variable is the one the test gets, and within it the last setting
    # of an option; a setting without "=" is the value's first.
    set(value "")
    foreach(e ${environment})
      if(e MATCHES "^${variable}=(.*)$")
        set(value "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    string(REPLACE ":" ";" settings "${value}")
    set(got "")
    if(setting MATCHES "^([^=]*)=")
      set(option "${CMAKE_MATCH_1}")
      foreach(s ${settings})
        if(s MATCHES "^${option}=")
          set(got "${s}")
        endif()
      endforeach()
    elseif(settings)
      list(GET settings 0 got)
    endif()
    if(NOT got STREQUAL setting)
      list(APPEND faults "runs without ${r}")
    endif()
  endforeach()
  if(faults)
    list(JOIN faults ", " faults)
    set(bad ${bad} "${name}: ${faults}" PARENT_SCOPE)
  endif()
endfunction()

# Listing the tests runs none and writes no log, so this may run inside a ctest of the same folder.
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE rc OUTPUT_VARIABLE json ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD}:\n${err}")
endif()
string(JSON tests ERROR_VARIABLE jerr GET "${json}" tests)
if(NOT jerr)
  string(JSON count LENGTH "${tests}")
endif()
if(jerr OR count EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests in ${BUILD}")
endif()

# Reading each test out of the whole listing would take time in the square of their number, so
# the listing is cut into its tests where CMake writes one after another ("\n  },\n  {\n": no
# string holds a line break) and each is read alone.
string(ASCII 1 sc)
string(ASCII 2 lb)
string(ASCII 3 rb)
string(STRIP "${tests}" pieces)
string(REGEX REPLACE "^\\[(.*)\\]$" "\\1" pieces "${pieces}")
string(REPLACE ";" "${sc}" pieces "${pieces}")
string(REPLACE "[" "${lb}" pieces "${pieces}")
string(REPLACE "]" "${rb}" pieces "${pieces}")
string(REPLACE "\n  },\n  {\n" "\n  };{\n" pieces "${pieces}")
list(LENGTH pieces cut)
if(NOT cut EQUAL count)
  message(FATAL_ERROR "the listing of ${count} tests came apart in ${cut} pieces: CMake writes it otherwise now")
endif()

set(bad "")
foreach(test IN LISTS pieces)
  string(REPLACE "${sc}" ";" test "${test}")
  string(REPLACE "${lb}" "[" test "${test}")
  string(REPLACE "${rb}" "]" test "${test}")
  check_test("${test}")
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "Tests of ${BUILD} without their limit or their environment:\n  ${text}")
endif()
message(STATUS "${count} tests, each with a time limit and its environment")
