# The end-to-end cases as tests, for the Linux and the Wine runs alike.
# Included by tests/CMakeLists.txt.

# One test per case directory (<root>/<area>/<slug>), named
# <prefix>/<area>/<slug> and labelled case: the runner command given after
# `root` runs the program built by `target` on the case. The tests' names go
# into the variable named by `out`, for properties of a run's own.
function(pv_add_program_case_tests out target prefix root)
  file(GLOB case_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${root}/*/*)
  set(names)
  foreach(dir IN LISTS case_dirs)
    if(IS_DIRECTORY ${dir})
      cmake_path(GET dir FILENAME slug)
      cmake_path(GET dir PARENT_PATH area_dir)
      cmake_path(GET area_dir FILENAME area)
      set(name ${prefix}/${area}/${slug})
      add_test(NAME ${name}
               COMMAND ${ARGN} --binary $<TARGET_FILE:${target}>
                       --case ${dir})
      set_tests_properties(${name} PROPERTIES LABELS case)
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The centroid program's cases (tests/cases/<area>/<slug>), named
# case/<area>/<slug>.
function(pv_add_case_tests out)
  pv_add_program_case_tests(names punktvaegten case
                            ${PROJECT_SOURCE_DIR}/tests/cases ${ARGN})
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# kildekort's cases (tests/kildekort/cases/<area>/<slug>), named
# kildekort/<area>/<slug>; a case's args file gives the command line.
function(pv_add_kildekort_case_tests out)
  pv_add_program_case_tests(names kildekort kildekort
                            ${PROJECT_SOURCE_DIR}/tests/kildekort/cases ${ARGN})
  set(${out} ${names} PARENT_SCOPE)
endfunction()
