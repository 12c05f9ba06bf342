# SPDX-License-Identifier: MIT
# The Windows build's tests, run under Wine: the unit tests that need no
# real window, the import list of each executable, and the object code of
# the wide spans. Each test program is one CTest test (Wine starts once per
# program); all of them share a Wine prefix made for the run.
set(WINE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine.sh)
set(WINE_STATE ${CMAKE_BINARY_DIR}/wine-prefix.path)

add_test(NAME windows.wine_start COMMAND ${WINE_SCRIPT} start ${WINE_STATE})
add_test(NAME windows.wine_stop COMMAND ${WINE_SCRIPT} stop ${WINE_STATE})
set_tests_properties(windows.wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(windows.wine_stop PROPERTIES FIXTURES_CLEANUP wine)

add_library(tarvisk_test_support STATIC ${TEST_SUPPORT_SOURCES})
target_include_directories(tarvisk_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tarvisk_test_support PUBLIC tarvisk_system tarvisk_platform_testing
                      tarvisk_platform gtest)

# The test programs that need nothing the Linux build alone has (the lists
# are in tests/CMakeLists.txt).
foreach(name ${PLATFORM_TESTS} ${MOTION_TRACE_TESTS})
  add_executable(${name}_test ${CMAKE_CURRENT_SOURCE_DIR}/${name}_test.cpp)
  set_target_properties(${name}_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name}_test PRIVATE tarvisk_backend_headless tarvisk_win32_seams
                        tarvisk_test_support gtest_main)
  if(name IN_LIST MOTION_TRACE_TESTS)
    target_link_libraries(${name}_test PRIVATE tarvisk_motion_trace)
  endif()
  # Paths the program reads under Wine: Linux's / is drive Z:.
  target_compile_definitions(${name}_test PRIVATE
    TARVISK_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}"
    TARVISK_BINARY_DIR="Z:${CMAKE_BINARY_DIR}")
  add_test(NAME windows.${name}
    COMMAND ${WINE_SCRIPT} run ${WINE_STATE} $<TARGET_FILE:${name}_test>)
  set_tests_properties(windows.${name} PROPERTIES FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77)
endforeach()

# The GDI backend's parts under Windows' own GDI, with the program's manifest,
# whose DPI awareness the test reads back.
add_executable(gdi_test ${CMAKE_CURRENT_LIST_DIR}/gdi_test.cpp $<TARGET_OBJECTS:tarvisk_manifest>)
set_target_properties(gdi_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(gdi_test PRIVATE tarvisk_gdi_parts gtest_main)
add_test(NAME windows.gdi COMMAND ${WINE_SCRIPT} run ${WINE_STATE} $<TARGET_FILE:gdi_test>)
set_tests_properties(windows.gdi PROPERTIES FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77)
# ... and the program carries the same manifest.
add_test(NAME windows.program_manifest
  COMMAND grep -q -a "PerMonitorV2, PerMonitor" $<TARGET_FILE:tarvisk>)

# Linked statically: nothing but Windows' own DLLs.
find_program(MINGW_OBJDUMP NAMES ${TARVISK_MINGW_TRIPLE}-objdump REQUIRED)
add_test(NAME windows.dll_imports
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/imports.sh ${MINGW_OBJDUMP} $<TARGET_FILE:tarvisk>
          $<TARGET_FILE:tarvisk-replay> $<TARGET_FILE:camera_test>)

# Both executables carry the icon and the project's version; the program's
# manifest names that version and the processor built for.
add_test(NAME windows.resources
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/resources.sh ${MINGW_OBJDUMP} ${PROJECT_VERSION}
          ${TARVISK_MANIFEST_ARCH} $<TARGET_FILE:tarvisk> $<TARGET_FILE:tarvisk-replay>)

# The camera's arithmetic as on Linux (no fused multiply-add, no x87), and
# wide spans that keep to the 16-byte stack alignment of Win64.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(X87_RULE --x87-moves-only)  # floats come back from calls in st(0)
endif()
add_test(NAME windows.float_codegen_camera_and_matrix
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/float_codegen/check.sh ${X87_RULE} ${MINGW_OBJDUMP}
    "$<FILTER:$<TARGET_OBJECTS:tarvisk_system>,INCLUDE,/camera\\.cpp\\.obj$>"
    "$<FILTER:$<TARGET_OBJECTS:tarvisk_platform>,INCLUDE,/matrix\\.cpp\\.obj$>"
  COMMAND_EXPAND_LISTS)
add_test(NAME windows.wide_spans_aligned_spills
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/float_codegen/check.sh --aligned-stack-spills
          ${MINGW_OBJDUMP}
    "$<FILTER:$<TARGET_OBJECTS:tarvisk_platform>,INCLUDE,/span(8|16)_[A-Za-z0-9_]+\\.cpp\\.obj$>"
  COMMAND_EXPAND_LISTS)

# The same walk on both builds of the replay tool writes the same bytes. The
# Linux build is the default preset's, beside this one.
add_test(NAME windows.replay_same_as_linux
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/replay_compare.sh
          ${CMAKE_SOURCE_DIR}/build/default/tarvisk-replay $<TARGET_FILE:tarvisk-replay>
          ${WINE_SCRIPT} ${WINE_STATE} ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(windows.replay_same_as_linux PROPERTIES
  FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77 TIMEOUT 600)

# Demos cross between the builds: the same recording, a frame-exact replay
# and timedemo of the Linux build's demo; --video refused in one line.
add_test(NAME windows.demo_same_as_linux
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/demo_compare.sh
          ${CMAKE_SOURCE_DIR}/build/default/tarvisk-replay $<TARGET_FILE:tarvisk-replay>
          ${WINE_SCRIPT} ${WINE_STATE} ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(windows.demo_same_as_linux PROPERTIES
  FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77 TIMEOUT 300)

# The log on a full disk: the run goes on, and says that the log lost a line.
add_test(NAME windows.full_disk
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/full_disk.sh $<TARGET_FILE:tarvisk-replay> ${WINE_SCRIPT}
          ${WINE_STATE} ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(windows.full_disk PROPERTIES
  FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77 TIMEOUT 300)

# tarvisk.exe itself in a real window under Wine on a private Xvfb screen,
# each run in a prefix of its own, Alt and F10 tapped before it walks. On our
# device at 800 × 600 the picture is the replay tool's frame 1 pixel for
# pixel; at 1920 × 1080, where our device is the fallback for a system
# without d3d8.dll, it is scaled between black bars, and Alt+F4 ends the run.
# On Wine's own d3d8.dll, full screen at 800 × 600, it is frame 1 but for
# texel edges.
# On a 1024 × 768 screen, whose one mode Wine's d3d8.dll offers, the automatic
# choice passes over that runtime.
foreach(run "800x600 software escape" "1920x1080 fallback alt+F4" "800x600 system escape"
        "1024x768 auto escape")
  string(REPLACE " " ";" run ${run})
  list(GET run 0 size)
  list(GET run 1 device)
  set(name windows.wine_walk_${size})
  if(device STREQUAL "system")
    set(name ${name}_system_d3d8)
  elseif(device STREQUAL "auto")
    set(name ${name}_auto)
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_walk.sh $<TARGET_FILE:tarvisk>
            $<TARGET_FILE:tarvisk-replay> ${CMAKE_SOURCE_DIR}/assets ${run})
  list(APPEND WINE_WINDOW_TESTS ${name})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()

# ... and forced, that runtime fails there as the program has it.
add_test(NAME windows.wine_1024x768_system_d3d8_fails
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_system_no_mode.sh $<TARGET_FILE:tarvisk>
          ${CMAKE_SOURCE_DIR}/assets)
list(APPEND WINE_WINDOW_TESTS windows.wine_1024x768_system_d3d8_fails)
set_tests_properties(windows.wine_1024x768_system_d3d8_fails PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)

# Alt+Tab on Wine's own d3d8.dll: another program takes the keyboard for three
# seconds, and the walk comes back where it was, at next to no cost meanwhile.
add_test(NAME windows.wine_alt_tab_system_d3d8
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_alt_tab.sh $<TARGET_FILE:tarvisk>
          $<TARGET_FILE:tarvisk-replay> $<TARGET_FILE:focus_thief> ${CMAKE_SOURCE_DIR}/assets)
list(APPEND WINE_WINDOW_TESTS windows.wine_alt_tab_system_d3d8)
set_tests_properties(windows.wine_alt_tab_system_d3d8 PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)

# Alt+Enter and F12 on Wine's own d3d8.dll: a window and back, each time the
# picture saved being the replay's frame 1.
add_test(NAME windows.wine_system_keys_d3d8
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_system_keys.sh $<TARGET_FILE:tarvisk>
          $<TARGET_FILE:tarvisk-replay> ${CMAKE_SOURCE_DIR}/assets)
list(APPEND WINE_WINDOW_TESTS windows.wine_system_keys_d3d8)
set_tests_properties(windows.wine_system_keys_d3d8 PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)

# TARVISK_WINDOWED=1 on our device: the window's picture is F12's, Alt+Enter
# both ways; and F12 in the replay tool's key script.
add_test(NAME windows.wine_windowed
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_windowed.sh $<TARGET_FILE:tarvisk>
          $<TARGET_FILE:tarvisk-replay> ${CMAKE_SOURCE_DIR}/assets)
list(APPEND WINE_WINDOW_TESTS windows.wine_windowed)
set_tests_properties(windows.wine_windowed PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)

# A walk recorded in tarvisk.exe's window, replayed to its view and (on our
# device) its last picture, and played in the window, on our device and on
# Wine's d3d8.dll.
foreach(device software system)
  add_test(NAME windows.wine_demo_${device}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/wine_demo.sh $<TARGET_FILE:tarvisk>
            $<TARGET_FILE:tarvisk-replay> ${CMAKE_SOURCE_DIR}/assets ${device})
  list(APPEND WINE_WINDOW_TESTS windows.wine_demo_${device})
  set_tests_properties(windows.wine_demo_${device} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endforeach()

# Each of those makes its prefix from the plain one of the shared fixture.
set_tests_properties(${WINE_WINDOW_TESTS} PROPERTIES
  FIXTURES_REQUIRED wine ENVIRONMENT WINE_TEMPLATE_STATE=${WINE_STATE})

# The release archives, unpacked and run as a user would.
add_test(NAME windows.release
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/release_check.sh ${CMAKE_SOURCE_DIR} ${WINE_SCRIPT} ${WINE_STATE}
          ${CMAKE_BINARY_DIR})
set_tests_properties(windows.release PROPERTIES
  FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77 TIMEOUT 300)

# Another program that takes the keyboard for a while, then gives it back.
add_executable(focus_thief ${CMAKE_CURRENT_LIST_DIR}/focus_thief.cpp)
set_target_properties(focus_thief PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(focus_thief PRIVATE user32)

# The slot and calling-convention test again, through the wrapper that the
# program puts around the system's Direct3D 8, wrapped around our device.
add_executable(system_wrapper_abi_test ${CMAKE_CURRENT_SOURCE_DIR}/device_abi_test.cpp)
set_target_properties(system_wrapper_abi_test PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_compile_definitions(system_wrapper_abi_test PRIVATE TARVISK_THROUGH_SYSTEM_WRAPPER)
target_link_libraries(system_wrapper_abi_test PRIVATE tarvisk_gdi_parts tarvisk_backend_headless
                      tarvisk_win32_seams tarvisk_test_support gtest_main)
add_test(NAME windows.system_wrapper_abi
  COMMAND ${WINE_SCRIPT} run ${WINE_STATE} $<TARGET_FILE:system_wrapper_abi_test>)
set_tests_properties(windows.system_wrapper_abi PROPERTIES
  FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77)

# Not a test: what the wrapper adds to a frame's calls (bench/windows/).
add_executable(wrapper_cost ${CMAKE_SOURCE_DIR}/bench/windows/wrapper_cost.cpp)
set_target_properties(wrapper_cost PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(wrapper_cost PRIVATE tarvisk_gdi_parts tarvisk_backend_headless
                      tarvisk_win32_seams tarvisk_platform_testing)

# The system's device lost and back through the wrapper, and paced, with a
# stand-in for the runtime around our device.
add_executable(system_device_test ${CMAKE_CURRENT_LIST_DIR}/system_device_test.cpp)
set_target_properties(system_device_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
target_link_libraries(system_device_test PRIVATE tarvisk_gdi_parts tarvisk_backend_headless
                      tarvisk_win32_seams tarvisk_test_support gtest_main winmm)
add_test(NAME windows.system_device
  COMMAND ${WINE_SCRIPT} run ${WINE_STATE} $<TARGET_FILE:system_device_test>)
set_tests_properties(windows.system_device PROPERTIES FIXTURES_REQUIRED wine SKIP_RETURN_CODE 77)
