# Every way from the pilot to the program's work runs it as a command (platform/Commands.h): no
# file under src/ connects a signal, queues a call or handles one of Qt's events itself, where a
# std::bad_alloc would reach Qt's own code, built without exceptions, and end the program. A
# connection is made with Commands::On, a call from the event loop with Commands::Later, and an
# event handler is an On… function of a class derived from Commands::Guarded.
# Run as: cmake -DSRC=<src folder> -P WaysIn.cmake
cmake_minimum_required(VERSION 3.25)

# The files that may: where the ways in are made, and what stands outside every command.
set(allowed
  "platform/Commands.h: the ways in themselves"
  "platform/Commands.cpp: the ways in themselves"
  "platform/OutOfMemory.cpp: the guard's own recovery after a paint, which runs as a command"
  "app/TovrinApplication.h: notify, the last resort for what no command caught"
  "app/TovrinApplication.cpp: notify, the last resort for what no command caught")

# A connection, a queued call, a continuation run in a context, or the declaration or definition
# of one of Qt's event handlers (every virtual of QObject, QWidget and QDialog that an event or a
# dialog's button reaches). The functions that connect or queue are named however they are
# spelt: called, their parenthesis on the next line, taken by address or given another name by
# a macro. A menu item, an action or a shortcut given a functor is a connection too, which only
# the check at run time (WaysIn_test) tells from one given none.
set(handlers "event|eventFilter|[a-z][A-Za-z]*Event|accept|reject|done|notify")
set(word_end "([^A-Za-z0-9_]|$)")
set(ways
  "a connection|(^|[^A-Za-z0-9_])(connect|connectSlotsByName)${word_end}"
  "a queued call|(^|[^A-Za-z0-9_])(singleShot|invokeMethod|callOnTimeout)${word_end}"
  "a continuation|(\\.|->)[ \t]*then[ \t]*\\("
  "an event handler|(^|[^A-Za-z0-9_])(void|bool|auto)[ \t&*]+([A-Za-z_][A-Za-z0-9_]*::)*(${handlers})[ \t]*\\(")
# A handler's name whose type stands at the end of the line before. Its type may also follow it
# (auto ... -> void).
set(handler_name "^[ \t]*([A-Za-z_][A-Za-z0-9_]*::)*(${handlers})[ \t]*\\(")
set(handler_type "(^|[^A-Za-z0-9_])(void|bool|auto)[ \t&*]*$")

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*)
cmake_policy(SET CMP0007 NEW)  # keep empty lines, so that line numbers stay true
set(bad "")
foreach(f ${sources})
  if(NOT f MATCHES "\\.(h|hh|hpp|hxx|c|cc|cpp|cxx)$")
    continue()
  endif()
  set(exempt OFF)
  foreach(a ${allowed})
    string(REGEX REPLACE ":.*" "" file "${a}")
    if(f STREQUAL file)
      set(exempt ON)
    endif()
  endforeach()
  if(exempt)
    continue()
  endif()
  file(READ ${SRC}/${f} text)
  # What the compiler does not read as code goes first, each within its line so that line
  # numbers stay true: raw strings, character and string literals, then comments.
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
  set(before "")
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(line MATCHES "${handler_name}" AND before MATCHES "${handler_type}")
      list(APPEND bad "${f}:${n}: an event handler")
    endif()
    set(before "${line}")
    foreach(way ${ways})
      string(FIND "${way}" "|" bar)
      string(SUBSTRING "${way}" 0 ${bar} what)
      math(EXPR bar "${bar} + 1")
      string(SUBSTRING "${way}" ${bar} -1 pattern)
      if(line MATCHES "${pattern}")
        list(APPEND bad "${f}:${n}: ${what}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "A way from the pilot to the program's work outside Commands (Commands::On, "
                      "Commands::Later, an On… handler of Commands::Guarded):\n  ${text}")
endif()
