# Release packages, made by CPack from one configuration of the project for
# the host (the packages preset): the Linux programs of this build, and the
# two Windows builds of them, each built by a configuration of its own with
# its MinGW-w64 toolchain. Every program is stripped; each package holds the
# user guide beside them, all in one folder punktvaegten-<version>/, so that
# unpacking an archive among other files makes one new folder:
#   punktvaegten-<version>-windows-x64.zip     punktvaegten.exe, kildekort.exe,
#                                              VEJLEDNING.txt
#   punktvaegten-<version>-windows-x86.zip     punktvaegten.exe, kildekort.exe,
#                                              VEJLEDNING.txt
#   punktvaegten-<version>-linux-x86_64.tar.gz bin/punktvaegten, bin/kildekort,
#                                              VEJLEDNING.txt
# Included by the top-level CMakeLists.txt.

set(pv_package_folder punktvaegten-${PROJECT_VERSION})

# The user guide: UTF-8 with LF line ends for Linux; for Windows CR LF line
# ends and a byte order mark, so that Notepad shows the Danish letters and
# the lines whatever its settings.
configure_file(${PROJECT_SOURCE_DIR}/docs/vejledning.txt
               ${PROJECT_BINARY_DIR}/guide/linux/VEJLEDNING.txt
               @ONLY NEWLINE_STYLE UNIX)
file(READ ${PROJECT_BINARY_DIR}/guide/linux/VEJLEDNING.txt pv_guide)
string(REPLACE "\n" "\r\n" pv_guide "${pv_guide}")
string(ASCII 239 187 191 pv_byte_order_mark)
file(WRITE ${PROJECT_BINARY_DIR}/guide/windows/VEJLEDNING.txt
     "${pv_byte_order_mark}${pv_guide}")

install(TARGETS punktvaegten kildekort
        RUNTIME DESTINATION ${pv_package_folder}/bin
        COMPONENT linux_x86_64)
install(FILES ${PROJECT_BINARY_DIR}/guide/linux/VEJLEDNING.txt
        DESTINATION ${pv_package_folder} COMPONENT linux_x86_64)

include(ExternalProject)
foreach(pv_windows IN ITEMS x64 x86)
  if(pv_windows STREQUAL "x64")
    set(pv_toolchain mingw-x86_64)
  else()
    set(pv_toolchain mingw-i686)
  endif()
  set(pv_staging ${PROJECT_BINARY_DIR}/windows-${pv_windows}-staging)
  # Installed stripped, by the strip of its own toolchain.
  ExternalProject_Add(windows_${pv_windows}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${PROJECT_BINARY_DIR}/windows-${pv_windows}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${pv_toolchain}.cmake
      -DCMAKE_BUILD_TYPE=Release -DPV_BUILD_TESTS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target punktvaegten
                  kildekort
    INSTALL_COMMAND ${CMAKE_COMMAND} --install <BINARY_DIR>
                    --prefix ${pv_staging} --strip
    BUILD_ALWAYS ON)
  install(PROGRAMS ${pv_staging}/bin/punktvaegten.exe
                   ${pv_staging}/bin/kildekort.exe
          DESTINATION ${pv_package_folder} COMPONENT windows_${pv_windows})
  install(FILES ${PROJECT_BINARY_DIR}/guide/windows/VEJLEDNING.txt
          DESTINATION ${pv_package_folder} COMPONENT windows_${pv_windows})
endforeach()

set(CPACK_PACKAGE_NAME punktvaegten)
set(CPACK_PACKAGE_VENDOR punktvaegten)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Tyngdepunkt for emission fra punktkilder")
set(CPACK_GENERATOR ZIP TGZ)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# Strips what install(TARGETS) puts in: the Linux program.
set(CPACK_STRIP_FILES ON)
foreach(pv_package IN ITEMS windows-x64 windows-x86 linux-x86_64)
  string(TOUPPER ${pv_package} pv_component)
  string(REPLACE "-" "_" pv_component ${pv_component})
  set(CPACK_ARCHIVE_${pv_component}_FILE_NAME
      punktvaegten-${PROJECT_VERSION}-${pv_package})
endforeach()
# Which packages each format makes: zip for Windows, tar.gz for Linux.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_formats.cmake)
include(CPack)
