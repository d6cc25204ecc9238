# Tests of the two Windows builds, run under Wine. One session (Xvfb and a
# booted 64-bit prefix with Wine's 32-bit part) serves the whole run; each
# group below gets a fresh copy of the prefix, so that groups can run in
# parallel and start clean.
#
# Every group runs twice: wine.NAME with the 64-bit build, wine32.NAME with
# the 32-bit one, the program users get, which the prefix runs as 64-bit
# Windows does (syswow64 behind its System32, Sysnative, Wow6432Node). On a
# machine that cannot run 32-bit programs the wine32 groups are skipped and
# name the cause (tools/wine-loader.sh).
set(_session ${CMAKE_BINARY_DIR}/wine-session)
set(_tools ${CMAKE_SOURCE_DIR}/tools)

add_test(NAME wine.session.start COMMAND ${_tools}/wine-session.sh start ${_session})
set_tests_properties(wine.session.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
add_test(NAME wine.session.stop COMMAND ${_tools}/wine-session.sh stop ${_session})
set_tests_properties(wine.session.stop PROPERTIES FIXTURES_CLEANUP wine)

# ostrivel_wine_test(NAME PROGRAM [FILTER gtest-filter] [DRIVES d ...] [DPI n] [SCREEN WxH] [TIMEOUT s])
# A test that cannot run on this machine says so with GTEST_SKIP; a group
# that passed with a skipped test ends with 77, which CTest counts as
# skipped (the group's output names the test), so a skip never reads as a
# pass. A failure stays a failure.
function(ostrivel_wine_test name program)
  cmake_parse_arguments(W "" "FILTER;TIMEOUT;DPI;SCREEN" "DRIVES" ${ARGN})
  set(_drives)
  foreach(_d ${W_DRIVES})
    list(APPEND _drives --drive ${_d})
  endforeach()
  if(W_DPI)
    list(APPEND _drives --dpi ${W_DPI})
  endif()
  if(W_SCREEN)
    list(APPEND _drives --screen ${W_SCREEN})
  endif()
  set(_args)
  if(W_FILTER)
    set(_args --gtest_filter=${W_FILTER})
  endif()
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 300)
  endif()
  foreach(_build win64 win32)
    if(_build STREQUAL win64)
      set(_test wine.${name})
      set(_group ${name})
      set(_width)
    else()
      set(_test wine32.${name})
      set(_group 32.${name})
      set(_width --32bit)
    endif()
    add_test(NAME ${_test}
      COMMAND ${_tools}/wine-run.sh ${_session} ${_group} ${CMAKE_BINARY_DIR}/${_build}/bin ${_drives} ${_width}
              -- ${program}.exe ${_args})
    set_tests_properties(${_test} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${W_TIMEOUT} SKIP_RETURN_CODE 77)
  endforeach()
endfunction()

ostrivel_wine_test(unit unit_tests)
# The choice of Wine's loader and the skip of the 32-bit groups, on the
# fallback path that OSTRIVEL_NO_32BIT=1 forces on any machine.
add_test(NAME wine.loader COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/wine_loader_test.sh ${_session} ${CMAKE_BINARY_DIR})
set_tests_properties(wine.loader PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 120)
# Each subsystem registers its groups in its own file.
file(GLOB _groups ${CMAKE_CURRENT_SOURCE_DIR}/wine-*.cmake)
foreach(_g ${_groups})
  include(${_g})
endforeach()
