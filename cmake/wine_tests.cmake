# Tests of the Windows build, run under Wine: the unit tests that need no
# POSIX call and a test of the Windows platform layer, built with GoogleTest
# compiled from its Debian source package, and every end-to-end case, run by
# the Linux case runner (built here with the host's compiler) through wine;
# the terminal cases also at a Wine console in tmux, compared on the screen.
# Included by tests/CMakeLists.txt.

include(${PROJECT_SOURCE_DIR}/cmake/googletest_sources.cmake)

find_program(PV_WINE wine REQUIRED)

# A fresh Wine prefix for each test run, in a temporary directory, with its
# server kept up for all the tests of the run and stopped at the end.
string(SHA1 pv_binary_dir_hash ${PROJECT_BINARY_DIR})
string(SUBSTRING ${pv_binary_dir_hash} 0 12 pv_binary_dir_hash)
set(pv_wine_prefix /tmp/pv-wine-${pv_binary_dir_hash})
set(pv_wine_environment WINEPREFIX=${pv_wine_prefix} WINEDEBUG=-all)
add_test(NAME wine/prefix
         COMMAND ${CMAKE_COMMAND} -DWINE=${PV_WINE} -DPREFIX=${pv_wine_prefix}
                 -DACTION=start -P ${PROJECT_SOURCE_DIR}/cmake/wine_prefix.cmake)
add_test(NAME wine/stop
         COMMAND ${CMAKE_COMMAND} -DWINE=${PV_WINE} -DPREFIX=${pv_wine_prefix}
                 -DACTION=stop -P ${PROJECT_SOURCE_DIR}/cmake/wine_prefix.cmake)
set_tests_properties(wine/prefix PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine/stop PROPERTIES FIXTURES_CLEANUP wine)

function(pv_wine_test name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine
                                          ENVIRONMENT "${pv_wine_environment}")
endfunction()

# Unit tests: number conversion and editing, which touch no file and give
# the same bits on every system. (The free-input test runs every value in a
# child process of its own, thousands of them; a process takes Wine a fifth
# of a second to start, so that test alone would take more than ten minutes.
# The end-to-end cases read values through the Windows program.)
add_executable(rio_conversion_test
  unit/edit_output_test.cpp
  unit/integer_input_test.cpp
  unit/plain_number_test.cpp
  unit/real_input_test.cpp)
target_link_libraries(rio_conversion_test PRIVATE pv_ending gtest_main)
target_include_directories(rio_conversion_test PRIVATE support)
target_compile_options(rio_conversion_test PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
add_test(NAME rio_conversion_test
         COMMAND ${PV_WINE} $<TARGET_FILE:rio_conversion_test>)
pv_wine_test(rio_conversion_test)

# The conversions and sums of kildekort that give the same bits on every
# system: the double nearest a real's text (short texts as real input reads
# them), the exact sums, centres and spreads, and the projection's inverse
# with the catalogue of coordinate systems, on their hand-picked cases.
add_executable(kildekort_conversion_test
  unit/exact_real_test.cpp
  kildekort/model_test.cpp
  kildekort/geodesy_test.cpp)
# The exact double is checked against real input's full path as well.
target_link_libraries(kildekort_conversion_test PRIVATE pv_kildekort_geodesy
                                                        pv_kildekort_read
                                                        pv_rio_list
                                                        gtest_main)
target_compile_options(kildekort_conversion_test PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
add_test(NAME kildekort_conversion_test
         COMMAND ${PV_WINE} $<TARGET_FILE:kildekort_conversion_test>)
pv_wine_test(kildekort_conversion_test)

# The decoding rule for text on a screen, as the Windows program has it.
add_executable(screen_text_test unit/screen_text_test.cpp)
target_link_libraries(screen_text_test PRIVATE pv_sys gtest_main)
add_test(NAME screen_text_test COMMAND ${PV_WINE} $<TARGET_FILE:screen_text_test>)
pv_wine_test(screen_text_test)

# The Windows platform layer on its own, and the program where only Windows
# can take it (a result file another program holds); the test finds the
# program beside itself.
add_executable(win32_platform_test wine/win32_platform_test.cpp)
target_link_libraries(win32_platform_test PRIVATE pv_sys gtest_main)
target_include_directories(win32_platform_test PRIVATE support)
set_target_properties(win32_platform_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                     ${PROJECT_BINARY_DIR})
add_dependencies(win32_platform_test punktvaegten)
add_test(NAME win32_platform_test
         COMMAND ${PV_WINE} $<TARGET_FILE:win32_platform_test>)
pv_wine_test(win32_platform_test)

# Fault injection: the platform layer, the runtime and the main procedure
# compiled again with every Windows call going through the mock of the
# system-call seam; the program runs in the test process, once per fault.
pv_library_sources(pv_mocked_sources pv_sys pv_diag pv_rio_number pv_rio_unit
                   pv_rio_list pv_rio_edit pv_ending pv_app)
pv_seam_test_executable(win32_fault_injection_test
  wine/win32_fault_injection_test.cpp support/win32_syscall_mock.cpp
  ${pv_mocked_sources})
target_link_libraries(win32_fault_injection_test PRIVATE gtest_main)
add_test(NAME win32_fault_injection_test
         COMMAND ${PV_WINE} $<TARGET_FILE:win32_fault_injection_test>)
pv_wine_test(win32_fault_injection_test)

# kildekort's end, the wait for Enter at a console of its own: its faults
# and the layers below them compiled again over the mock of the system-call
# seam, which stages the console.
pv_library_sources(pv_mocked_end_sources pv_sys pv_diag pv_rio_number
                   pv_rio_unit pv_rio_edit)
pv_seam_test_executable(kildekort_end_run_test
  wine/kildekort_end_run_test.cpp support/win32_syscall_mock.cpp
  ${PROJECT_SOURCE_DIR}/src/kildekort/run/run_end.cpp
  ${PROJECT_SOURCE_DIR}/src/kildekort/run/standard_output.cpp
  ${PROJECT_SOURCE_DIR}/src/kildekort/text/system_reason.cpp
  ${pv_mocked_end_sources})
target_link_libraries(kildekort_end_run_test PRIVATE gtest_main)
add_test(NAME kildekort_end_run_test
         COMMAND ${PV_WINE} $<TARGET_FILE:kildekort_end_run_test>)
pv_wine_test(kildekort_end_run_test)

# kildekort's output files on Windows: its files layer and the layers below
# it compiled again over the mock of the system-call seam, which sends the
# console's requests to stop and fails the calls a case arms.
pv_library_sources(pv_mocked_files_sources pv_sys pv_diag pv_rio_number
                   pv_rio_unit pv_rio_edit pv_kildekort_text
                   pv_kildekort_files)
pv_seam_test_executable(kildekort_files_test
  wine/kildekort_files_test.cpp support/win32_syscall_mock.cpp
  ${pv_mocked_files_sources})
target_link_libraries(kildekort_files_test PRIVATE gtest_main)
add_test(NAME kildekort_files_test
         COMMAND ${PV_WINE} $<TARGET_FILE:kildekort_files_test>)
pv_wine_test(kildekort_files_test)

# The console device of the program at a Wine console in tmux: the pause
# text goes there when standard error refuses it.
find_program(PV_TMUX tmux REQUIRED)
add_test(NAME console_device
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/console_device_test.sh
                 ${PV_WINE} $<TARGET_FILE:punktvaegten>)
pv_wine_test(console_device)

include(${PROJECT_SOURCE_DIR}/cmake/host_case_runners.cmake)
pv_build_host_case_runners(case_runner console_screen_runner)
set(pv_case_runner ${PROJECT_BINARY_DIR}/host/tests/case_runner)
set(pv_screen_runner ${PROJECT_BINARY_DIR}/host/tests/console_screen_runner)

# End-to-end cases: one test per case directory, as on Linux.
pv_add_case_tests(case_tests ${pv_case_runner} --launcher ${PV_WINE})
# kildekort's cases through wine, with the same expectations.
# kildekort ends its lines as the system does: CR LF on Windows, where the
# cases keep LF.
pv_add_kildekort_case_tests(kildekort_case_tests ${pv_case_runner}
                            --launcher ${PV_WINE} --crlf-streams)
foreach(name IN LISTS kildekort_case_tests)
  pv_wine_test(${name})
endforeach()
foreach(name IN LISTS case_tests)
  # A case on a pseudo-terminal is skipped; the runner says why.
  set_tests_properties(${name} PROPERTIES
                       SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  pv_wine_test(${name})
  # Such a case runs at a Wine console instead, compared on the screen.
  string(REGEX REPLACE "^case/" "" case_path ${name})
  set(dir ${PROJECT_SOURCE_DIR}/tests/cases/${case_path})
  if(EXISTS ${dir}/tty)
    add_test(NAME screen/${case_path}
             COMMAND ${pv_screen_runner} --launcher ${PV_WINE}
                     --tmux ${PV_TMUX} --binary $<TARGET_FILE:punktvaegten>
                     --case ${dir})
    set_tests_properties(screen/${case_path} PROPERTIES
                         LABELS screen TIMEOUT 300
                         SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    pv_wine_test(screen/${case_path})
  endif()
endforeach()
