# GoogleTest from Debian's sources, built with the same compiler as the host (also for mingw).
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
include(GoogleTest)

file(GLOB velorin_test_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/host/*_test.cpp")
add_executable(host_tests ${velorin_test_sources})
target_link_libraries(host_tests PRIVATE velorin_host gtest_main)
if(WIN32)
  target_link_options(host_tests PRIVATE -mconsole)
endif()
# Loopback tests share nothing with the program's port, so the unit tests run in any order.
if(CMAKE_CROSSCOMPILING)
  # Under Wine every start costs seconds: the whole suite runs as one test.
  add_test(NAME host_tests COMMAND host_tests)
else()
  gtest_discover_tests(host_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endif()

# The stand-in browser of the end-to-end tests.
add_executable(fake_browser tests/standins/fake_browser.cpp)
target_link_libraries(fake_browser PRIVATE velorin_options velorin_boost)
if(WIN32)
  target_link_libraries(fake_browser PRIVATE shell32)
endif()

# The Windows stand-ins of the installation test: a shell-link reader and a `timeout`.
if(WIN32)
  add_executable(read_shortcut tests/standins/read_shortcut.cpp)
  target_link_libraries(read_shortcut PRIVATE velorin_options ole32 uuid shell32)
  add_executable(timeout_standin tests/standins/timeout.cpp)
  set_target_properties(timeout_standin PROPERTIES OUTPUT_NAME timeout)
  target_link_libraries(timeout_standin PRIVATE velorin_options)
endif()

# Another program holding the host's address (Linux end-to-end tests).
if(NOT WIN32)
  add_executable(hold_port tests/standins/hold_port.cpp)
  target_link_libraries(hold_port PRIVATE velorin_options)
endif()

if(WIN32 AND EXISTS "${CMAKE_SOURCE_DIR}/host/velorin.ico")
  find_program(VELORIN_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
  add_test(NAME executable_shape
    COMMAND "${CMAKE_COMMAND}" -DOBJDUMP=${VELORIN_OBJDUMP} -DEXE=$<TARGET_FILE:velorin>
            -P "${CMAKE_SOURCE_DIR}/tests/windows/check_exe.cmake")
endif()
