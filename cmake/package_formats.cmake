# Read by CPack before each format: the Windows packages are zip archives,
# the Linux package a tar.gz archive.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_COMPONENTS_ALL windows_x64 windows_x86)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_COMPONENTS_ALL linux_x86_64)
endif()
