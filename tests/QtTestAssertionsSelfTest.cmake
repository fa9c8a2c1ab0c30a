# The QtTest macro check on sources planted for it: every macro, wherever it stands on a line,
# fails the check and is named with its file and line; what the compiler does not read as
# code passes. The macro list is held against QtTest's own headers, so that a macro a newer
# Qt adds is not let through.
# Run as: cmake -DCHECK=<QtTestAssertions.cmake> -DSCRATCH=<folder> -DQTTEST_DIRS="<QtTest include dirs>" -P ...
cmake_minimum_required(VERSION 3.25)
set(CHECK_ONLY_LIST ON)
include(${CHECK})
unset(CHECK_ONLY_LIST)

set(failures "")

# The list against the headers: each function-like macro whose name says it asserts, waits
# or skips, apart from the headers' own helpers.
set(defined "")
foreach(dir ${QTTEST_DIRS})
  file(GLOB headers ${dir}/QtTest/qtestcase.h ${dir}/QtTest/qtestaccessible.h ${dir}/qtestcase.h ${dir}/qtestaccessible.h)
  foreach(h ${headers})
    file(READ ${h} text)
    string(REGEX MATCHALL "\n#[ \t]*define[ \t]+Q(VERIFY[A-Z0-9_]*|COMPARE[A-Z0-9_]*|TRY_[A-Z0-9_]*|FAIL|SKIP|EXPECT_FAIL|TEST)\\(" lines "${text}")
    foreach(l ${lines})
      string(REGEX REPLACE "^\n#[ \t]*define[ \t]+([A-Z0-9_]+)\\($" "\\1" name "${l}")
      if(NOT name MATCHES "_(IMPL|INTERNAL)$")
        list(APPEND defined ${name})
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES defined)
list(LENGTH defined found)
if(found LESS 20)
  list(APPEND failures "QtTest's headers were not found in ${QTTEST_DIRS} (found: ${defined})")
endif()
foreach(name ${defined})
  if(NOT name IN_LIST qtest_macros)
    list(APPEND failures "${name} is defined by QtTest but the check lets it through")
  endif()
endforeach()

# Each way of writing a line, with every macro in turn: one planted file a way, a macro a
# line. Every line must fail the check, named with its file, line and macro.
set(ways
  "alone|  @(a, b)<sc>"
  "after a string holding //|  const char* u = \"http://host\"<sc> @(u, b)<sc>"
  "after a comment of its own, with a space|  /* wait */ @ (a)<sc> // done"
  "inside a block|  if (a) { go()<sc> @(a)<sc> }"
  "after a quote in a character|  c = '\"'<sc> @(\"x\")<sc>")
set(way 0)
foreach(w ${ways})
  math(EXPR way "${way} + 1")
  string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\1" what "${w}")
  string(REGEX REPLACE "^([^|]*)\\|(.*)$" "\\2" form "${w}")
  set(code "TEST(Planted, Case) {\n")
  set(expected "")
  set(line 1)
  foreach(m ${qtest_macros})
    math(EXPR line "${line} + 1")
    string(REPLACE "@" "${m}" planted "${form}")
    string(APPEND code "${planted}\n")
    list(APPEND expected "${line}:${m}")
  endforeach()
  string(REPLACE "<sc>" ";" code "${code}}\n")  # semicolons would have split the list
  set(top ${SCRATCH}/${way})
  file(REMOVE_RECURSE ${top})
  file(WRITE ${top}/tests/Planted_test.cpp "${code}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DTOP=${top} -DROOTS=tests -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(result EQUAL 0)
    list(APPEND failures "${what}: the check passed")
  endif()
  foreach(e ${expected})
    string(REPLACE ":" ";" pair "${e}")
    list(GET pair 0 l)
    list(GET pair 1 m)
    if(NOT out MATCHES "tests/Planted_test.cpp:${l}: ${m}([^A-Z0-9_]|$)")
      list(APPEND failures "${what}: ${m} on line ${l} was not named")
    endif()
  endforeach()
endforeach()

# What the compiler does not read as a macro passes.
set(code [=[
TEST(Planted, Case) {
  // QVERIFY(a) would not fail the case
  x = 1; /* QTRY_VERIFY2(a, b) */ y = 2;
  f("QCOMPARE(a, b)"); g("\"QFAIL(x)\"");
  f(R"(QSKIP("no"))");
  MY_QVERIFY(a); QVERIFYING(b); QTEST_MAIN_LIKE(c);
}
]=])
set(top ${SCRATCH}/clean)
file(REMOVE_RECURSE ${top})
file(WRITE ${top}/tests/Planted_test.cpp "${code}")
execute_process(COMMAND ${CMAKE_COMMAND} -DTOP=${top} -DROOTS=tests -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  list(APPEND failures "lines with no macro in code failed the check:\n${out}")
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The QtTest macro check can be fooled:\n  ${text}")
endif()
list(LENGTH qtest_macros count)
message(STATUS "${count} macros in ${way} ways of writing a line, each caught; no line without one caught")
