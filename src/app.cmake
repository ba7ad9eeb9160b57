# The game, one library per layer (cmake/GameLayers.cmake), and the executable. Each layer
# links only the layers below it; the build fails on an include or a link that reaches up.
include(${CMAKE_SOURCE_DIR}/cmake/GameLayers.cmake)

# Every .cpp under the layer's folders.
function(zq_layer_sources layer out)
  set(_sources)
  foreach(_dir ${ZQ_LAYER_${layer}_DIRS})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_dir})
      file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
      list(APPEND _sources ${_found})
    endif()
  endforeach()
  # A folder of a lower layer may sit inside this one's (init/resources inside init).
  set(_own)
  foreach(_source ${_sources})
    file(RELATIVE_PATH _relative ${CMAKE_CURRENT_SOURCE_DIR} ${_source})
    zq_layer_of(${_relative} _index)
    list(GET ZQ_GAME_LAYERS ${_index} _layer)
    if(_layer STREQUAL layer)
      list(APPEND _own ${_source})
    endif()
  endforeach()
  set(${out} ${_own} PARENT_SCOPE)
endfunction()

zq_check_layer_includes(${CMAKE_CURRENT_SOURCE_DIR})
# Checked again at build time, so an include added after configuring fails the build too.
file(GLOB_RECURSE _layered_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h
     ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER _layered_files EXCLUDE REGEX "/src/runtime/")
set(_layers_stamp ${CMAKE_CURRENT_BINARY_DIR}/game_layers.stamp)
add_custom_command(
  OUTPUT ${_layers_stamp}
  COMMAND ${CMAKE_COMMAND} -DZQ_LAYER_ROOT=${CMAKE_CURRENT_SOURCE_DIR} -P
          ${CMAKE_SOURCE_DIR}/cmake/GameLayers.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${_layers_stamp}
  DEPENDS ${_layered_files} ${CMAKE_SOURCE_DIR}/cmake/GameLayers.cmake
  COMMENT "Checking the game's layers")
add_custom_target(game_layers DEPENDS ${_layers_stamp})

zq_layer_sources(framework _framework_sources)
zq_layer_sources(model _model_sources)
zq_layer_sources(view _view_sources)
zq_layer_sources(init _init_sources)
# The window's own files go to the window module below, not to the executable.
file(GLOB _window_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/init/window/*.cpp)
list(REMOVE_ITEM _init_sources ${_window_sources})

# Each layer's include root holds only its own folders; the layers below come with the
# libraries it links, so an include that reaches up or into the window module does not compile.
set(_roots ${CMAKE_BINARY_DIR}/include)
set(_src ${CMAKE_CURRENT_SOURCE_DIR})
zq_include_root(${_roots}/zulmo_framework ${_src} ${ZQ_LAYER_framework_DIRS})
zq_include_root(${_roots}/zulmo_model ${_src} ${ZQ_LAYER_model_DIRS})
zq_include_root(${_roots}/zulmo_view ${_src} ${ZQ_LAYER_view_DIRS})
# Of the window module, the start-up sees only the entry it opens it by.
zq_include_root(${_roots}/zulmo_init ${_src} ${ZQ_LAYER_init_DIRS} init/window/WindowRun.h
                EXCEPT init/resources init/window)
zq_include_root(${_roots}/zulmo-quiz-window ${_src} init/window)

add_library(zulmo_framework STATIC ${_framework_sources})
target_include_directories(zulmo_framework PUBLIC ${_roots}/zulmo_framework)
target_link_libraries(zulmo_framework PUBLIC runtime nlohmann_json::nlohmann_json
                      pugixml::pugixml fmt::fmt)

add_library(zulmo_model STATIC ${_model_sources})
target_include_directories(zulmo_model PUBLIC ${_roots}/zulmo_model)
target_link_libraries(zulmo_model PUBLIC zulmo_framework)

add_library(zulmo_view STATIC ${_view_sources})
target_include_directories(zulmo_view PUBLIC ${_roots}/zulmo_view)
target_link_libraries(zulmo_view PUBLIC zulmo_model)

add_library(zulmo_init STATIC ${_init_sources})
target_include_directories(zulmo_init PUBLIC ${_roots}/zulmo_init)
target_link_libraries(zulmo_init PUBLIC zulmo_view)

foreach(_layer zulmo_framework zulmo_model zulmo_view zulmo_init)
  add_dependencies(${_layer} game_layers)
endforeach()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zq_check_layer_links zulmo_framework
               zulmo_model zulmo_view zulmo_init)

# The whole game, for the executable and the tests.
add_library(zulmo_app INTERFACE)
target_link_libraries(zulmo_app INTERFACE zulmo_init)

# Deployment settings of the social network, kept out of the settings file.
set(ZQ_FB_APP_ID "" CACHE STRING "The social network's application id")
set(ZQ_FB_APP_URL "https://zulmo-quiz.example/" CACHE STRING "The site link attached to shares")
set(ZQ_FB_APP_LOGO "https://zulmo-quiz.example/logo.png" CACHE STRING
    "The logo attached to shares")
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/controllers/FacebookController.cpp
  PROPERTIES COMPILE_DEFINITIONS
  "ZQ_FB_APP_ID=\"${ZQ_FB_APP_ID}\";ZQ_FB_APP_URL=\"${ZQ_FB_APP_URL}\";ZQ_FB_APP_LOGO=\"${ZQ_FB_APP_LOGO}\"")

# The executable exports its symbols: the window module calls the game and the runtime there.
add_executable(zulmo-quiz main.cpp)
target_link_libraries(zulmo-quiz PRIVATE zulmo_app ${CMAKE_DL_LIBS})
set_target_properties(zulmo-quiz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                            ENABLE_EXPORTS ON)
add_dependencies(zulmo-quiz package_art zulmo-quiz-window)

# The window host, opened by the executable only for a window (init/window/WindowRun.h): the
# SDL host and the window's own files, compiled with the game's headers but linking none of
# its libraries, so there is one copy of every object, the executable's.
set_target_properties(runtime_sdl PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(zulmo-quiz-window MODULE ${_window_sources} $<TARGET_OBJECTS:runtime_sdl>)
set_target_properties(zulmo-quiz-window PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                                                   ${CMAKE_BINARY_DIR})
target_include_directories(zulmo-quiz-window PRIVATE ${_roots}/zulmo-quiz-window)
foreach(_usage INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
  set_property(TARGET zulmo-quiz-window APPEND PROPERTY ${_usage}
    $<TARGET_PROPERTY:zulmo_init,INTERFACE_${_usage}>
    $<TARGET_PROPERTY:runtime_sdl,INTERFACE_${_usage}>)
endforeach()
target_link_libraries(zulmo-quiz-window PRIVATE SDL2::SDL2)
