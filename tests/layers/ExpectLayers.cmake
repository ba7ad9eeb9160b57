# Runs the game's layer check on planted crossings and expects it to fail with exactly them.
#   MODE includes: the include check on the fixture tree upward/src.
#   MODE links: configuring links/ with and without an upward link.
set(_module ${SOURCE_DIR}/cmake/GameLayers.cmake)

function(expect_failure output expected)
  foreach(_line ${expected})
    string(FIND "${output}" "${_line}" _at)
    if(_at EQUAL -1)
      message(FATAL_ERROR "Missing from the check's report: ${_line}\n${output}")
    endif()
  endforeach()
endfunction()

if(MODE STREQUAL "includes")
  execute_process(COMMAND ${CMAKE_COMMAND} -DZQ_LAYER_ROOT=${SOURCE_DIR}/tests/layers/upward/src
                          -P ${_module}
                  RESULT_VARIABLE _result ERROR_VARIABLE _output OUTPUT_VARIABLE _out)
  if(_result EQUAL 0)
    message(FATAL_ERROR "The include check passed a tree with upward includes")
  endif()
  set(_expected
    "controllers/User.h: [model] includes init/Launcher.h [init]"
    "framework/Widget.cpp: [framework] includes model/UserModel.h [model]"
    "init/resources/R.cpp: [framework] includes view/game/Game.h [view]"
    "services/Link.cpp: [model] includes ../view/game/Game.h [view]"
    "view/Screen.cpp: [view] includes init/Index.h [init]")
  expect_failure("${_output}" "${_expected}")
  string(REGEX MATCHALL " includes " _reported "${_output}")
  list(LENGTH _reported _count)
  if(NOT _count EQUAL 5)
    message(FATAL_ERROR "Expected 5 crossings, the check reported ${_count}:\n${_output}")
  endif()
elseif(MODE STREQUAL "links")
  foreach(_upward OFF ON)
    set(_build ${BINARY_DIR}/layer_links_${_upward})
    file(REMOVE_RECURSE ${_build})
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/layers/links -B ${_build}
                            -DZQ_LAYERS_MODULE=${_module} -DUPWARD=${_upward}
                    RESULT_VARIABLE _result ERROR_VARIABLE _output OUTPUT_QUIET)
    if(_upward AND _result EQUAL 0)
      message(FATAL_ERROR "Configuring passed a layer that links a higher one")
    elseif(_upward)
      expect_failure("${_output}" "view links init")
    elseif(NOT _result EQUAL 0)
      message(FATAL_ERROR "Configuring failed on layers that link only downward:\n${_output}")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "MODE must be includes or links")
endif()
