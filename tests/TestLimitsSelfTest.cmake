# The limits check on planted test folders: each test without its time limit or a part of its
# environment fails the check and is named with what it lacks, a test that an included file
# adds (as the discovered cases are added) among them; tests with all they need pass, other
# settings beside the needed ones too; a folder without tests fails.
# Run as: cmake -DCHECK=<TestLimits.cmake> -DCTEST=<ctest> -DSCRATCH=<folder> -P ...
cmake_minimum_required(VERSION 3.25)

set(failures "")

# Plants FILES ("name|text" pairs) in FOLDER and runs the check on it; sets result and out.
function(check_planted folder)
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(f ${ARGN})
    string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\1" name "${f}")
    string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\2" text "${f}")
    string(REPLACE "<sc>" ";" text "${text}")  # semicolons would have split the list
    file(WRITE ${folder}/${name} "${text}")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DCTEST=${CTEST} -DBUILD=${folder} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result "${result}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(env "QT_QPA_PLATFORM=offscreen<sc>ASAN_OPTIONS=detect_leaks=0<sc>UBSAN_OPTIONS=print_stacktrace=1")
set(clean
  "add_test(Planted.AllItNeeds /bin/true)
set_tests_properties(Planted.AllItNeeds PROPERTIES TIMEOUT 30 ENVIRONMENT \"${env}\")
add_test(Planted.MoreThanItNeeds /bin/true)
set_tests_properties(Planted.MoreThanItNeeds PROPERTIES TIMEOUT 1 ENVIRONMENT \"LANG=C<sc>QT_QPA_PLATFORM=offscreen<sc>ASAN_OPTIONS=halt_on_error=1:detect_leaks=0:max_malloc_fill_size=0<sc>UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1\")
")

# Each planted test: what it is given, and what the check must say it lacks.
set(cases
  "NoLimit|ENVIRONMENT \"${env}\"|no time limit"
  "LimitOfNone|TIMEOUT 0 ENVIRONMENT \"${env}\"|no time limit"
  "SplitEnvironment|ENVIRONMENT QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 TIMEOUT 120|runs without ASAN_OPTIONS=detect_leaks=0, runs without UBSAN_OPTIONS=print_stacktrace=1"
  "NoEnvironment|TIMEOUT 120|runs without QT_QPA_PLATFORM=offscreen, runs without ASAN_OPTIONS=detect_leaks=0, runs without UBSAN_OPTIONS=print_stacktrace=1"
  "OnAScreen|TIMEOUT 120 ENVIRONMENT \"QT_QPA_PLATFORM=xcb<sc>ASAN_OPTIONS=detect_leaks=0<sc>UBSAN_OPTIONS=print_stacktrace=1\"|runs without QT_QPA_PLATFORM=offscreen"
  "LeaksCheckedAfterAll|TIMEOUT 120 ENVIRONMENT \"QT_QPA_PLATFORM=offscreen<sc>ASAN_OPTIONS=detect_leaks=0:detect_leaks=1<sc>UBSAN_OPTIONS=print_stacktrace=1\"|runs without ASAN_OPTIONS=detect_leaks=0"
  "SetOverAgain|TIMEOUT 120 ENVIRONMENT \"QT_QPA_PLATFORM=offscreen<sc>ASAN_OPTIONS=detect_leaks=0<sc>UBSAN_OPTIONS=print_stacktrace=1<sc>UBSAN_OPTIONS=halt_on_error=1\"|runs without UBSAN_OPTIONS=print_stacktrace=1")
set(testfile "${clean}include(${SCRATCH}/faults/discovered.cmake)\n")
set(discovered "")
foreach(c ${cases})
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|(.*)$" "\\1" name "${c}")
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|(.*)$" "\\2" properties "${c}")
  set(line "add_test(Planted.${name} /bin/true)\nset_tests_properties(Planted.${name} PROPERTIES ${properties})\n")
  if(discovered STREQUAL "")
    set(discovered "${line}")
  else()
    string(APPEND testfile "${line}")
  endif()
endforeach()
check_planted(${SCRATCH}/faults "CTestTestfile.cmake|${testfile}" "discovered.cmake|${discovered}")
if(result EQUAL 0)
  list(APPEND failures "the tests without their limit or environment passed the check")
endif()
foreach(c ${cases})
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|(.*)$" "\\1" name "${c}")
  string(REGEX REPLACE "^([^|]*)\\|([^|]*)\\|(.*)$" "\\3" lacks "${c}")
  string(FIND "${out}" "Planted.${name}: ${lacks}\n" at)
  if(at EQUAL -1)
    list(APPEND failures "Planted.${name} was not named as lacking ${lacks}")
  endif()
endforeach()
if(out MATCHES "Planted.AllItNeeds|Planted.MoreThanItNeeds")
  list(APPEND failures "a test with all it needs was named:\n${out}")
endif()

check_planted(${SCRATCH}/clean "CTestTestfile.cmake|${clean}")
if(NOT result EQUAL 0)
  list(APPEND failures "tests with all they need failed the check:\n${out}")
endif()

check_planted(${SCRATCH}/empty "CTestTestfile.cmake|# nothing here\n")
if(result EQUAL 0 OR NOT out MATCHES "ctest lists no tests")
  list(APPEND failures "a folder without tests passed the check:\n${out}")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The limits check can be fooled:\n  ${text}")
endif()
list(LENGTH cases count)
message(STATUS "${count} tests without their limit or environment, each named; the tests with all they need pass")
