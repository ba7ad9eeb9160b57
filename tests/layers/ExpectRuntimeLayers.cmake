# Builds the two-module runtime fixture in runtime/ and expects the build to refuse exactly the
# planted crossing.
#   MODE includes: base includes a header of top, so compiling base fails.
#   MODE links: base links top, so configuring fails.
# Without the crossing, the fixture must configure and build.
function(run_fixture upward result output)
  set(_build ${BINARY_DIR}/runtime_layers_${MODE}_${upward})
  file(REMOVE_RECURSE ${_build})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/layers/runtime -B ${_build}
                          -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
                          -DZQ_MODULES_FILE=${SOURCE_DIR}/cmake/Modules.cmake -DUPWARD=${upward}
                  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  if(_result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${_build}
                    RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
  endif()
  set(${result} ${_result} PARENT_SCOPE)
  set(${output} "${_out}${_err}" PARENT_SCOPE)
endfunction()

run_fixture(none _result _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "The fixture failed without a crossing:\n${_output}")
endif()

if(MODE STREQUAL "includes")
  run_fixture(include _result _output)
  set(_expected "runtime/top/Top.h")
elseif(MODE STREQUAL "links")
  run_fixture(link _result _output)
  set(_expected "runtime_base (layer 0) links runtime_top (layer 1)")
else()
  message(FATAL_ERROR "MODE must be includes or links")
endif()
if(_result EQUAL 0)
  message(FATAL_ERROR "The fixture built with an upward ${MODE}")
endif()
string(FIND "${_output}" "${_expected}" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "The failure does not name ${_expected}:\n${_output}")
endif()
