# The game: one library of every source under the app's folders, and the executable.
set(_app_dirs framework init view touchlist model services controllers events)
set(_app_sources)
foreach(_dir ${_app_dirs})
  file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
  list(APPEND _app_sources ${_found})
endforeach()

if(_app_sources)
  add_library(zulmo_app STATIC ${_app_sources})
  target_include_directories(zulmo_app PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(zulmo_app PUBLIC runtime nlohmann_json::nlohmann_json pugixml::pugixml
                        fmt::fmt)
  # Deployment settings of the social network, kept out of the settings file.
  set(ZQ_FB_APP_ID "" CACHE STRING "The social network's application id")
  set(ZQ_FB_APP_URL "https://zulmo-quiz.example/" CACHE STRING "The site link attached to shares")
  set(ZQ_FB_APP_LOGO "https://zulmo-quiz.example/logo.png" CACHE STRING
      "The logo attached to shares")
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/controllers/FacebookController.cpp
    PROPERTIES COMPILE_DEFINITIONS
    "ZQ_FB_APP_ID=\"${ZQ_FB_APP_ID}\";ZQ_FB_APP_URL=\"${ZQ_FB_APP_URL}\";ZQ_FB_APP_LOGO=\"${ZQ_FB_APP_LOGO}\"")

  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    add_executable(zulmo-quiz main.cpp)
    target_link_libraries(zulmo-quiz PRIVATE zulmo_app)
    set_target_properties(zulmo-quiz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
    add_dependencies(zulmo-quiz package_art)
  endif()
endif()
