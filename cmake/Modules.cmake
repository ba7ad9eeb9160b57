# Small helpers so that each folder owns its own target without a central list.

# zq_module(NAME DIR [DEPS...]): a static library of every .cpp under DIR (not recursive).
# A folder with no sources yet becomes an interface library, so the tree always configures.
function(zq_module name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(_sources)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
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
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT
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
