# What movrane makes of its arguments, without a display and before any
# page: its usage for -h, --help, -? and their "/" forms (status 0), and
# for an argument it does not know, the argument named, nothing converted,
# status 2 and the status file the installer named saying the run failed,
# also over one an earlier run left. Without a display (none there, or
# --headless), whatever the switches answer, no one can answer the pages:
# the run ends as a cancelled one does, status 0 and the status file
# saying "-1", over one an earlier run left. A status file it cannot
# write (its folder not there) is said on the standard error, and the run
# ends with 3, or with the 2 of an argument it does not know.
# cmake -DMOVRANE=<path> -P movrane_arguments.cmake
#
# Each case: "usage" or "refused" and the arguments named, then "|" and the
# arguments, each separated by a blank. STATUS stands for a status file,
# NOWHERE for one in a folder that is not there ("unwritten" and the
# status expected).
set(cases
    "usage|--help"
    "usage|-h"
    "usage|/h"
    "usage|-?"
    "usage|/?"
    "refused --bogus|--bogus"
    "refused -x|-x foo"
    "refused --version|--version"
    "refused -help|-help"
    "refused help|help"
    "refused -x help|-t 1 -o /no/such -x foo help"
    "refused --bogus|-s STATUS --bogus"
    "cancelled|--headless -s STATUS"
    "cancelled|-s STATUS"
    "cancelled|-t 7 -s STATUS --headless"
    "cancelled|-t 1 -o /no/such -n /no/new -i /no/import -a Adults -s STATUS -r /no/root --headless"
    "unwritten 3|-s NOWHERE"
    "unwritten 3|--headless -s NOWHERE"
    "unwritten 2|-s NOWHERE --bogus")
set(status "${CMAKE_CURRENT_BINARY_DIR}/movrane_arguments_status.txt")
set(nowhere "${CMAKE_CURRENT_BINARY_DIR}/movrane_arguments_no_folder/status.txt")
file(REMOVE_RECURSE "${CMAKE_CURRENT_BINARY_DIR}/movrane_arguments_no_folder")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 expected)
  list(GET parts 1 given)
  string(REPLACE "STATUS" "${status}" given "${given}")
  string(REPLACE "NOWHERE" "${nowhere}" given "${given}")
  separate_arguments(arguments UNIX_COMMAND "${given}")
  separate_arguments(expected UNIX_COMMAND "${expected}")
  list(POP_FRONT expected kind)
  file(WRITE "${status}" "0\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=KESTROVA_HEADLESS
                          ${MOVRANE} ${arguments}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(kind STREQUAL "unwritten")
    list(GET expected 0 ends)
    string(FIND "${err}" "movrane: The status file ${nowhere} could not be written" at)
    if(NOT rc EQUAL ends OR at EQUAL -1 OR EXISTS "${nowhere}")
      message(FATAL_ERROR "movrane ${given} exited with ${rc}, not ${ends} saying the status file was not written:\n"
                          "${out}${err}")
    endif()
  elseif(kind STREQUAL "cancelled")
    file(READ "${status}" written)
    string(FIND "${err}" "the conversion ends as cancelled, nothing converted" at)
    if(NOT rc EQUAL 0 OR at EQUAL -1 OR NOT written STREQUAL "-1\n")
      message(FATAL_ERROR "movrane ${given} exited with ${rc}, the status file saying ${written}:\n${out}${err}")
    endif()
  elseif(kind STREQUAL "usage")
    string(FIND "${out}" "usage: movrane" at)
    if(NOT rc EQUAL 0 OR NOT at EQUAL 0 OR NOT err STREQUAL "")
      message(FATAL_ERROR "movrane ${given} exited with ${rc}, not with its usage:\n${out}${err}")
    endif()
    foreach(switch "-t TYPE" "-o FOLDER" "-n FOLDER" "-i FOLDER" "-a NAME" "-s FILE" "-r FOLDER" "--help")
      string(FIND "${out}" "  ${switch}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "movrane ${given} does not name ${switch}:\n${out}")
      endif()
    endforeach()
  else()
    list(LENGTH expected count)
    set(named "")
    set(i 0)
    foreach(word IN LISTS expected)
      math(EXPR i "${i} + 1")
      if(i EQUAL 1)
        set(named "\"${word}\"")
      elseif(i EQUAL count)
        string(APPEND named " and \"${word}\"")
      else()
        string(APPEND named ", \"${word}\"")
      endif()
    endforeach()
    if(count EQUAL 1)
      set(argument "argument")
    else()
      set(argument "arguments")
    endif()
    set(words "movrane does not know the ${argument} ${named}: nothing was converted. \"movrane --help\" shows the "
              "switches it takes.\n")
    string(CONCAT words ${words})
    if(NOT rc EQUAL 2 OR NOT err STREQUAL words OR NOT out STREQUAL "")
      message(FATAL_ERROR "movrane ${given} exited with ${rc}, saying:\n${out}${err}\nnot:\n${words}")
    endif()
    file(READ "${status}" written)
    if(case MATCHES "STATUS" AND NOT written STREQUAL "2\n")
      message(FATAL_ERROR "movrane ${given} left the status file saying ${written}")
    endif()
  endif()
endforeach()
file(REMOVE "${status}")
