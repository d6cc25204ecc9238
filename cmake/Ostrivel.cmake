# Each subsystem folder lists its sources with these two functions, so that a
# folder owns its own list and the root never needs to know file names.
#   ostrivel_portable(files...)  plain C++ (no <windows.h>): built for every target
#   ostrivel_windows(files...)   Win32 code: built only for the Windows targets
function(ostrivel_portable)
  foreach(_f ${ARGN})
    set_property(GLOBAL APPEND PROPERTY OSTRIVEL_PORTABLE_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
endfunction()

function(ostrivel_windows)
  foreach(_f ${ARGN})
    set_property(GLOBAL APPEND PROPERTY OSTRIVEL_WINDOWS_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
  endforeach()
endfunction()
