# The end-to-end cases as tests, for the Linux and the Wine runs alike.
# Included by tests/CMakeLists.txt.

# One test per case directory (tests/cases/<area>/<slug>), named
# case/<area>/<slug> and labelled case: the runner command given after
# `out` runs the built program on the case. The tests' names go into the
# variable named by `out`, for properties of a run's own.
function(pv_add_case_tests out)
  file(GLOB case_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tests/cases/*/*)
  set(names)
  foreach(dir IN LISTS case_dirs)
    if(IS_DIRECTORY ${dir})
      cmake_path(GET dir FILENAME slug)
      cmake_path(GET dir PARENT_PATH area_dir)
      cmake_path(GET area_dir FILENAME area)
      set(name case/${area}/${slug})
      add_test(NAME ${name}
               COMMAND ${ARGN} --binary $<TARGET_FILE:punktvaegten>
                       --case ${dir})
      set_tests_properties(${name} PROPERTIES LABELS case)
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
