# The host logic as a library that both the program and the tests link.
add_library(velorin_host STATIC
  host/byte_ranges.cpp
  host/content_type.cpp
  host/file_tree.cpp
  host/install.cpp
  host/install_steps.cpp
  host/lifetime.cpp
  host/paths.cpp
  host/server.cpp
  host/static_files.cpp
  host/url.cpp
  host/window.cpp)
if(WIN32)
  target_sources(velorin_host PRIVATE host/platform/platform_win.cpp host/platform/window_win.cpp)
  target_link_libraries(velorin_host PUBLIC shell32 ole32 uuid advapi32)
else()
  target_sources(velorin_host PRIVATE host/platform/platform_posix.cpp host/platform/window_posix.cpp)
endif()
target_include_directories(velorin_host PUBLIC "${CMAKE_SOURCE_DIR}/host")
target_link_libraries(velorin_host PUBLIC velorin_options velorin_boost)

if(WIN32)
  set(velorin_exe_name Velorin)
  add_executable(velorin WIN32 host/main.cpp)
  if(EXISTS "${CMAKE_SOURCE_DIR}/host/velorin.ico")
    enable_language(RC)
    target_sources(velorin PRIVATE host/velorin.rc)
    set_source_files_properties(host/velorin.rc PROPERTIES OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/host/velorin.ico")
  endif()
else()
  set(velorin_exe_name velorin)
  add_executable(velorin host/main.cpp)
endif()
set_target_properties(velorin PROPERTIES OUTPUT_NAME ${velorin_exe_name})
# The site library must be linked whole: nothing references the file data but the table.
target_link_libraries(velorin PRIVATE velorin_host velorin_site)
