# Compiles a file that only includes HEADER with the build's own flags for a source in SEEN,
# the folder (under src/) where HEADER belongs, and expects it to compile; then with the flags
# for a source in each folder of REFUSED (comma-separated) and expects each to fail for want
# of HEADER: the include roots keep it out of those folders.
#   COMMANDS: the build's compile_commands.json; NAME: names this check's probe file.
file(READ ${COMMANDS} _json)
file(STRINGS ${COMMANDS} _files REGEX "^[ \t]*\"file\": ")
set(_probe ${BINARY_DIR}/include_probe_${NAME}.cpp)
file(WRITE ${_probe} "#include \"${HEADER}\"\n")

# Sets OUT to the compile command of the first source directly in FOLDER, as a list of
# arguments that checks the probe's syntax instead.
function(probe_command folder out)
  set(_index 0)
  foreach(_line ${_files})
    if(_line MATCHES "\"${SOURCE_DIR}/src/${folder}/[^/]+[.]cpp\"")
      string(JSON _command GET "${_json}" ${_index} command)
      separate_arguments(_arguments UNIX_COMMAND "${_command}")
      set(_result)
      set(_skip FALSE)
      foreach(_argument ${_arguments})
        if(_skip)
          set(_skip FALSE)
        elseif(_argument STREQUAL "-o" OR _argument STREQUAL "-c")
          set(_skip TRUE)
        else()
          list(APPEND _result "${_argument}")
        endif()
      endforeach()
      set(${out} ${_result} -fsyntax-only ${_probe} PARENT_SCOPE)
      return()
    endif()
    math(EXPR _index "${_index} + 1")
  endforeach()
  message(FATAL_ERROR "No source of src/${folder} is compiled")
endfunction()

probe_command(${SEEN} _command)
execute_process(COMMAND ${_command} RESULT_VARIABLE _result ERROR_VARIABLE _output
                OUTPUT_VARIABLE _output)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${HEADER} does not compile in src/${SEEN}:\n${_output}")
endif()

string(REPLACE "," ";" _refused "${REFUSED}")
foreach(_folder ${_refused})
  probe_command(${_folder} _command)
  execute_process(COMMAND ${_command} RESULT_VARIABLE _result ERROR_VARIABLE _output
                  OUTPUT_VARIABLE _output)
  string(FIND "${_output}" "${HEADER}: No such file" _gcc)
  string(FIND "${_output}" "'${HEADER}' file not found" _clang)
  if(_result EQUAL 0)
    message(FATAL_ERROR "src/${_folder} compiles with ${HEADER}")
  elseif(_gcc EQUAL -1 AND _clang EQUAL -1)
    message(FATAL_ERROR "src/${_folder} fails on ${HEADER} for another reason:\n${_output}")
  endif()
endforeach()
