# The case runners are Linux programs: for a cross build the project is
# configured a second time for the host, in <build>/host, and only the
# runners named are built there. Included by cmake/emulated_tests.cmake and
# cmake/wine_tests.cmake.
include(ExternalProject)

function(pv_build_host_case_runners)
  ExternalProject_Add(host_case_runner
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${PROJECT_BINARY_DIR}/host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${ARGN}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
endfunction()
