# `movrane --help` (and its short forms) prints its usage naming every
# switch and ends with 0, without a display and without opening a page.
# cmake -DMOVRANE=<path> -P movrane_help.cmake
foreach(asked --help -h /?)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=KESTROVA_HEADLESS
                          ${MOVRANE} ${asked}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "movrane ${asked} exited with ${rc}: ${err}")
  endif()
  string(FIND "${out}" "usage: movrane" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "movrane ${asked} does not begin with its usage:\n${out}${err}")
  endif()
  foreach(switch "-t TYPE" "-o FOLDER" "-n FOLDER" "-i FOLDER" "-a NAME" "-s FILE" "-r FOLDER" "--help")
    string(FIND "${out}" "  ${switch}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "movrane ${asked} does not name ${switch}:\n${out}")
    endif()
  endforeach()
endforeach()
