# Runs a benchmark that must fail: passes only when it exits with a status other than 0, the last line
# of its output says LIMITS MISSED (naming the limit MISSED_LABEL, word for word, where one is given;
# with ONLY, MISSED_LABEL is the one limit missed for want of a figure or a condition: another limit that
# the last line names passes only where its figure was measured and missed by its value alone, which a
# slow, busy or sanitized build may do, while one never measured fails the case), its output matches
# the expression OUTPUT where one is given, and it wrote nothing beside itself nor into the user's
# settings (pointed here at an empty folder of WORK's). WORK/a-file is a text file (no database); with
# BLOCKED_TMPDIR, $TMPDIR names a folder that it stands in the way of. Its windows are drawn off the
# screen, whatever the desktop's platform is.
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
  # "LIMITS MISSED: <missed> of <checked>: <label>; <label>", each label word for word.
  if(ONLY)
    string(REGEX REPLACE "^LIMITS MISSED: [0-9]+ of [0-9]+: " "" names "${last}")
    string(REPLACE "; " ";" names "${names}")
    list(REMOVE_ITEM names "${MISSED_LABEL}")
    foreach(label IN LISTS names)
      # Its figure's line: the label, the value measured, the limit and MISSED (a line of a figure never
      # measured says "not measured" instead, one of a condition says MISSED and why).
      string(REGEX REPLACE "([][()*+.?^$|\\{}])" "\\\\\\1" pattern "${label}")
      if(NOT output MATCHES "(^|\n)${pattern} +-?[0-9]+\\.[0-9]+[^\n]*\\(limit [^\n]*\\)  MISSED(\n|$)")
        message(FATAL_ERROR "\"${MISSED_LABEL}\" is not the only limit missed: \"${label}\" was missed "
                            "for another reason than its value: ${last}")
      endif()
    endforeach()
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
