# Starts or stops the Wine prefix of a test run:
#   cmake -DWINE=wine -DPREFIX=dir -DACTION=start|stop -P wine_prefix.cmake
# start makes the prefix anew and keeps its server up; stop ends that server
# and removes the prefix.
cmake_path(GET WINE PARENT_PATH wine_dir)
find_program(WINESERVER wineserver REQUIRED
             HINTS ${wine_dir})
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
if(ACTION STREQUAL "start")
  if(EXISTS ${PREFIX})
    execute_process(COMMAND ${WINESERVER} -k OUTPUT_FILE /dev/null
                    ERROR_FILE /dev/null)
    file(REMOVE_RECURSE ${PREFIX})
  endif()
  file(MAKE_DIRECTORY ${PREFIX})
  # Subtle: the server goes on running in the background, holding whatever
  # output it was given, so its output (and that of wineboot, which talks to
  # it) goes to files, never to a pipe this script would wait on.
  execute_process(COMMAND ${WINESERVER} -p RESULT_VARIABLE failed
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  if(failed)
    message(FATAL_ERROR "wineserver -p failed (${failed}) for ${PREFIX}")
  endif()
  execute_process(COMMAND ${WINE} wineboot -i RESULT_VARIABLE failed
                  OUTPUT_FILE /dev/null ERROR_FILE /dev/null)
  if(failed)
    message(FATAL_ERROR "wineboot -i failed (${failed}) in ${PREFIX}")
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} -k OUTPUT_FILE /dev/null
                  ERROR_FILE /dev/null)
  file(REMOVE_RECURSE ${PREFIX})
else()
  message(FATAL_ERROR "usage: cmake -DWINE=... -DPREFIX=... -DACTION=start|stop "
                      "-P wine_prefix.cmake")
endif()
