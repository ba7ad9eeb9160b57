# Runs the executable headless on a copy of the package with a settings file that does not
# parse: start-up must stop with a non-zero status and say which file failed.
file(REMOVE_RECURSE ${WORK})
file(COPY ${PACKAGE}/ DESTINATION ${WORK})
file(WRITE ${WORK}/config/settings.xml "<settings><property id=\"API_URL\"")
execute_process(
  COMMAND ${EXE} --headless --run-ms 5000 --package ${WORK}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(status EQUAL 0 OR NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "expected a non-zero exit status, got '${status}'\n${out}\n${err}")
endif()
if(NOT err MATCHES "Start-up stopped: config/settings.xml: not valid XML")
  message(FATAL_ERROR "the console does not name the settings file:\n${out}\n${err}")
endif()
