# Runs a copy of the executable that has no window module beside it, asking for a window: it
# must stop with status 1 and name the module it could not open (never one found elsewhere).
file(REMOVE_RECURSE ${WORK})
file(COPY ${EXE} DESTINATION ${WORK})
get_filename_component(_name ${EXE} NAME)
execute_process(
  COMMAND ${WORK}/${_name} --package ${PACKAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got '${status}'\n${out}\n${err}")
endif()
if(NOT err MATCHES "Cannot open the window: [^\n]*${WORK}/zulmo-quiz-window.so")
  message(FATAL_ERROR "the console does not name the missing module:\n${out}\n${err}")
endif()
