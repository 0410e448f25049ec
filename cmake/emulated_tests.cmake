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

set(PV_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources, compiled with the program")
if(NOT EXISTS ${PV_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "The tests of a cross build need the GoogleTest sources "
                      "in ${PV_GOOGLETEST_SOURCE} (Debian package googletest).")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PV_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
# Not our code: its warnings are not ours to fix.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
# The sources define GTest::gtest and GTest::gtest_main, as the installed
# package does.

# The case runner, configured and built for the host.
include(ExternalProject)
ExternalProject_Add(host_case_runner
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/host
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target case_runner
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")
# Subtle: the emulator passes the terminal through untouched, so the cases
# on a pseudo-terminal run too.
set(pv_case_runner_command
    ${PROJECT_BINARY_DIR}/host/tests/case_runner
    --launcher ${CMAKE_CROSSCOMPILING_EMULATOR} --terminal-through-launcher)
