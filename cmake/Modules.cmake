# Small helpers so that each folder owns its own target without a central list.

include(${CMAKE_CURRENT_LIST_DIR}/TargetLinks.cmake)

# zq_module(NAME DIR LAYER [DEPS...] [INTERNAL HEADERS...]): a static library of every .cpp
# under DIR (not recursive), in runtime layer LAYER (a number, lowest first). The module sees
# its whole folder; its users see its headers but the INTERNAL ones (file names in DIR), as
# "runtime/<folder of DIR>/...", through include roots in the build folder that hold nothing
# else. A module that includes a header of a module it does not link, or an internal header of
# another module, fails to compile (a path relative to the file is refused).
# zq_check_module_links() refuses a module that links one of its own layer or above.
# A folder with no sources yet becomes an interface library, so the tree always configures.
function(zq_module name dir layer)
  cmake_parse_arguments(PARSE_ARGV 3 _arg "" "" "INTERNAL")
  get_filename_component(_folder ${dir} NAME)
  set(_root ${CMAKE_BINARY_DIR}/include/${name})
  # Made anew, so a header that became internal or went away is not seen through an old link.
  file(REMOVE_RECURSE ${_root})
  file(MAKE_DIRECTORY ${_root}/own/runtime ${_root}/public/runtime/${_folder})
  file(CREATE_LINK ${dir} ${_root}/own/runtime/${_folder} SYMBOLIC)
  file(GLOB _headers CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.h)
  foreach(_header ${_arg_INTERNAL})
    if(NOT _header IN_LIST _headers)
      message(FATAL_ERROR "${name}: no internal header ${_header} in ${dir}")
    endif()
  endforeach()
  foreach(_header ${_headers})
    if(NOT _header IN_LIST _arg_INTERNAL)
      file(CREATE_LINK ${dir}/${_header} ${_root}/public/runtime/${_folder}/${_header} SYMBOLIC)
    endif()
  endforeach()
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  # A path relative to the file would reach past the include root.
  file(GLOB _files ${dir}/*.h ${dir}/*.cpp)
  foreach(_file ${_files})
    file(STRINGS ${_file} _relative REGEX "^[ \t]*#[ \t]*include[ \t]*\"[.][.]/")
    if(_relative)
      message(FATAL_ERROR "${_file} includes a path relative to its folder: ${_relative}")
    endif()
  endforeach()
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PRIVATE ${_root}/own PUBLIC ${_root}/public)
    target_link_libraries(${name} PUBLIC ${_arg_UNPARSED_ARGUMENTS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_root}/public)
    target_link_libraries(${name} INTERFACE ${_arg_UNPARSED_ARGUMENTS})
  endif()
  set_property(TARGET ${name} PROPERTY ZQ_LAYER ${layer})
  set_property(GLOBAL APPEND PROPERTY ZQ_MODULES ${name})
endfunction()

# Fails with every link from a module to a module of its own layer or a higher one.
function(zq_check_module_links)
  get_property(_modules GLOBAL PROPERTY ZQ_MODULES)
  set(_found)
  foreach(_module ${_modules})
    get_target_property(_layer ${_module} ZQ_LAYER)
    zq_target_links(${_module} _links)
    foreach(_link ${_links})
      if(_link IN_LIST _modules)
        get_target_property(_their ${_link} ZQ_LAYER)
        if(NOT _their LESS _layer)
          list(APPEND _found "${_module} (layer ${_layer}) links ${_link} (layer ${_their})")
        endif()
      endif()
    endforeach()
  endforeach()
  if(_found)
    list(JOIN _found "\n  " _text)
    message(FATAL_ERROR "Links that do not go down a runtime layer:\n  ${_text}")
  endif()
endfunction()

# zq_use_test_pch(TARGET): the flags a user of the tests' precompiled header shares with it
# (-pthread, which most test targets get through their libraries, defines _REENTRANT), and
# what ccache needs to cache such compilations (GCC reads the header through -fpch-preprocess).
function(zq_use_test_pch name)
  target_compile_options(${name} PRIVATE -pthread)
  if(CCACHE_PROGRAM)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CCACHE_PROGRAM}")
    target_compile_options(${name} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# zq_test(NAME DIR [LIBS...]): one GoogleTest executable of every .cpp under DIR (recursive).
function(zq_test name dir)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${_sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock zq_test_main)
  target_compile_definitions(${name} PRIVATE
    ZQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZQ_PACKAGE_DIR="${ZQ_PACKAGE_DIR}"
    ZQ_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_precompile_headers(${name} REUSE_FROM zq_test_pch)
  zq_use_test_pch(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT
    "ZQ_STORE_DIR=${CMAKE_BINARY_DIR}/test-store;SDL_VIDEODRIVER=dummy")
endfunction()

# Adds every direct subfolder of DIR that has a CMakeLists.txt, in name order.
function(zq_add_subdirectories dir)
  file(GLOB _children LIST_DIRECTORIES true ${dir}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()
