# No test source asserts, waits or skips with QtTest's macros: inside a gtest case a failed
# QVERIFY or QCOMPARE, a QTRY_ wait that timed out or a QSKIP only returns from the function;
# gtest never sees it and the case passes. Waits are ASSERT_TRUE(QTest::qWaitFor(...)), checks
# are gtest's.
# Run as: cmake -DTOP=<project folder> -DROOTS="tests;fuzz" -P QtTestAssertions.cmake
# Included with CHECK_ONLY_LIST set, it only defines the list below (for its self-test).

# Every assertion, wait and skip macro that QtTest's headers define for use in a test
# function (qtestcase.h, qtestaccessible.h); the self-test holds this list against them.
set(qtest_macros
  QVERIFY QVERIFY2 QVERIFY_THROWS_EXCEPTION QVERIFY_THROWS_NO_EXCEPTION QVERIFY_EXCEPTION_THROWN
  QVERIFY_EVENT
  QCOMPARE QCOMPARE_EQ QCOMPARE_NE QCOMPARE_LT QCOMPARE_LE QCOMPARE_GT QCOMPARE_GE
  QTRY_VERIFY QTRY_VERIFY2 QTRY_VERIFY_WITH_TIMEOUT QTRY_VERIFY2_WITH_TIMEOUT
  QTRY_COMPARE QTRY_COMPARE_WITH_TIMEOUT
  QTRY_COMPARE_EQ QTRY_COMPARE_NE QTRY_COMPARE_LT QTRY_COMPARE_LE QTRY_COMPARE_GT QTRY_COMPARE_GE
  QTRY_COMPARE_EQ_WITH_TIMEOUT QTRY_COMPARE_NE_WITH_TIMEOUT QTRY_COMPARE_LT_WITH_TIMEOUT
  QTRY_COMPARE_LE_WITH_TIMEOUT QTRY_COMPARE_GT_WITH_TIMEOUT QTRY_COMPARE_GE_WITH_TIMEOUT
  QFAIL QSKIP QEXPECT_FAIL QTEST)
if(CHECK_ONLY_LIST)
  return()
endif()

list(JOIN qtest_macros "|" names)
set(macro "(^|[^A-Za-z0-9_])(${names})[ \t]*\\(")
set(sources "")
foreach(root ${ROOTS})
  file(GLOB_RECURSE found RELATIVE ${TOP} ${TOP}/${root}/*.cpp ${TOP}/${root}/*.h)
  list(APPEND sources ${found})
endforeach()
cmake_policy(SET CMP0007 NEW)  # keep empty lines, so that line numbers stay true
set(bad "")
foreach(f ${sources})
  file(READ ${TOP}/${f} text)
  if(NOT text MATCHES "Q(TRY_|VERIFY|COMPARE|FAIL|EXPECT_FAIL|SKIP|TEST)")
    continue()
  endif()
  # What the compiler does not read as code goes first, each within its line so that line
  # numbers stay true: raw strings, character and string literals (a "//" inside one starts
  # no comment), then comments.
  string(REGEX REPLACE "R\"\\(([^)\n]|\\)[^\"\n])*\\)\"" "R\"\"" text "${text}")
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)'" "''" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "/\\*([^*\n]|\\*+[^*/\n])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  # One list element a line: take out what a CMake list would read as its own.
  string(REPLACE "\\" "<bs>" text "${text}")
  string(REPLACE ";" "<sc>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "${macro}")
      list(APPEND bad "${f}:${n}: ${CMAKE_MATCH_2}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "QtTest assertions do not fail a gtest case; use ASSERT_TRUE(QTest::qWaitFor(...)) "
                      "and gtest's checks instead:\n  ${text}")
endif()
