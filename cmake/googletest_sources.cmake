# GoogleTest compiled with the program from its Debian source package, for
# the cross builds, which cannot use the host's GoogleTest. The sources
# define GTest::gtest and GTest::gtest_main, as the installed package does.
# Included by cmake/emulated_tests.cmake and cmake/wine_tests.cmake.

set(PV_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest sources, compiled with the program")
if(NOT EXISTS ${PV_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "The tests of a cross build need the GoogleTest sources "
                      "in ${PV_GOOGLETEST_SOURCE} (Debian package googletest).")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(WIN32)
  # GoogleTest uses Windows threads and mutexes of its own on Windows.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${PV_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
# Not our code: its warnings are not ours to fix.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)
