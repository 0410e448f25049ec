# Tests of a Linux cross build (the 32-bit program), run through the
# toolchain's emulator: GoogleTest compiled from its Debian source package
# with the program, the unit tests run by the emulator (ctest and test
# discovery put CMAKE_CROSSCOMPILING_EMULATOR in front of them), and the
# end-to-end cases run by the case runner, a host program built by a second
# configuration of the project, which starts the program through the
# emulator. Included by tests/CMakeLists.txt, which defines the tests.

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "A cross build's tests need CMAKE_CROSSCOMPILING_EMULATOR "
                      "(set by the toolchain file).")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/googletest_sources.cmake)

include(${PROJECT_SOURCE_DIR}/cmake/host_case_runners.cmake)
pv_build_host_case_runners(case_runner)
# Subtle: the emulator passes the terminal through untouched, so the cases
# on a pseudo-terminal run too.
set(pv_case_runner_command
    ${PROJECT_BINARY_DIR}/host/tests/case_runner
    --launcher ${CMAKE_CROSSCOMPILING_EMULATOR} --terminal-through-launcher)
