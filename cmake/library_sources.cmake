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
