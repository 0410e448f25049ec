# Builds that compile the program's libraries again on their own terms (the
# fault-injection tests and the fuzz targets, over the mock of the
# system-call seam) take the libraries' source files from the targets.
include_guard(GLOBAL)

# Sets out to the full paths of the source files of the libraries named.
function(pv_library_sources out)
  set(paths)
  foreach(library IN LISTS ARGN)
    get_target_property(sources ${library} SOURCES)
    get_target_property(dir ${library} SOURCE_DIR)
    list(TRANSFORM sources PREPEND ${dir}/)
    list(APPEND paths ${sources})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

# Adds the test executable name of the sources given, which hold library
# sources from pv_library_sources: compiled with every system call going
# through the mock of the system-call seam (tests/support holds the mocks).
function(pv_seam_test_executable name)
  add_executable(${name} ${ARGN})
  target_compile_definitions(${name} PRIVATE PV_SYSCALL_SEAM)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src
                                             ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
