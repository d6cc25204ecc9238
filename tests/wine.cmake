# Tests of the Windows build, run under Wine. One session (Xvfb and a booted
# prefix) serves the whole run; each group below gets a fresh copy of the
# prefix, so that groups can run in parallel and start clean.
set(_session ${CMAKE_BINARY_DIR}/wine-session)
set(_bin ${CMAKE_BINARY_DIR}/win64/bin)
set(_tools ${CMAKE_SOURCE_DIR}/tools)

add_test(NAME wine.session.start COMMAND ${_tools}/wine-session.sh start ${_session})
set_tests_properties(wine.session.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180)
add_test(NAME wine.session.stop COMMAND ${_tools}/wine-session.sh stop ${_session})
set_tests_properties(wine.session.stop PROPERTIES FIXTURES_CLEANUP wine)

# ostrivel_wine_test(NAME PROGRAM [FILTER gtest-filter] [DRIVES d ...] [TIMEOUT s])
function(ostrivel_wine_test name program)
  cmake_parse_arguments(W "" "FILTER;TIMEOUT" "DRIVES" ${ARGN})
  set(_drives)
  foreach(_d ${W_DRIVES})
    list(APPEND _drives --drive ${_d})
  endforeach()
  set(_args)
  if(W_FILTER)
    set(_args --gtest_filter=${W_FILTER})
  endif()
  if(NOT W_TIMEOUT)
    set(W_TIMEOUT 300)
  endif()
  add_test(NAME wine.${name}
    COMMAND ${_tools}/wine-run.sh ${_session} ${name} ${_bin} ${_drives} -- ${program}.exe ${_args})
  set_tests_properties(wine.${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${W_TIMEOUT})
endfunction()

ostrivel_wine_test(unit unit_tests)
# Each subsystem registers its groups in its own file.
file(GLOB _groups ${CMAKE_CURRENT_SOURCE_DIR}/wine-*.cmake)
foreach(_g ${_groups})
  include(${_g})
endforeach()
