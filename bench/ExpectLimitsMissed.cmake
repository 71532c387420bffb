# Runs a benchmark that must fail: passes only when it exits with a status other than 0, the last line
# of its output says LIMITS MISSED (naming the limit MISSED_LABEL, word for word, where one is given;
# with ONLY, MISSED_LABEL is the one limit missed, so that a limit missed for another reason cannot
# pass for it), its output matches the expression OUTPUT where one is given, and it wrote nothing beside itself nor
# into the user's settings (pointed here at an empty folder of WORK's). WORK/a-file is a text file (no
# database); with BLOCKED_TMPDIR, $TMPDIR names a folder that it stands in the way of. Its windows are
# drawn off the screen, whatever the desktop's platform is.
# cmake -DPROGRAM=<file> -DARGS=<;-list> -DWORK=<folder> [-DMISSED_LABEL=<text> [-DONLY=ON]]
#       [-DOUTPUT=<text>] [-DBLOCKED_TMPDIR=ON] -P ExpectLimitsMissed.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/config)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{QT_QPA_PLATFORM} offscreen)
file(WRITE ${WORK}/a-file "This is a text file, not a database, and it is long enough to fill a header.\n")
if(BLOCKED_TMPDIR)
  set(ENV{TMPDIR} ${WORK}/a-file/tmp)
endif()
get_filename_component(beside ${PROGRAM} DIRECTORY)
file(GLOB before LIST_DIRECTORIES true ${beside}/*)

execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${output}${errors}")

file(GLOB after LIST_DIRECTORIES true ${beside}/*)
list(REMOVE_ITEM after ${before})
file(GLOB_RECURSE settings ${WORK}/config/*)
string(STRIP "${output}" output)
string(REGEX REPLACE "^.*\n" "" last "${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "the benchmark exited with status 0")
endif()
if(NOT last MATCHES "^LIMITS MISSED")
  message(FATAL_ERROR "the last line does not say LIMITS MISSED: ${last}")
endif()
# The last line names the limits missed after ": ", each followed by "; " or the end.
if(DEFINED MISSED_LABEL)
  string(FIND "${last};" " ${MISSED_LABEL};" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "the last line does not name \"${MISSED_LABEL}\": ${last}")
  endif()
  # "LIMITS MISSED: 1 of <checked>: <label>", the label word for word to the end of the line.
  string(REGEX MATCH "^LIMITS MISSED: 1 of [0-9]+: " one "${last}")
  string(LENGTH "${one}" start)
  string(SUBSTRING "${last}" ${start} -1 named)
  if(ONLY AND (NOT one OR NOT named STREQUAL MISSED_LABEL))
    message(FATAL_ERROR "\"${MISSED_LABEL}\" is not the only limit missed: ${last}")
  endif()
endif()
if(ONLY AND NOT DEFINED MISSED_LABEL)
  message(FATAL_ERROR "ONLY takes the label of the one limit to be missed (MISSED_LABEL)")
endif()
if(DEFINED OUTPUT AND NOT output MATCHES "${OUTPUT}")
  message(FATAL_ERROR "the output does not match \"${OUTPUT}\"")
endif()
if(after)
  message(FATAL_ERROR "the benchmark wrote beside itself: ${after}")
endif()
if(settings)
  message(FATAL_ERROR "the benchmark wrote into the user's settings: ${settings}")
endif()
file(REMOVE_RECURSE ${WORK})
