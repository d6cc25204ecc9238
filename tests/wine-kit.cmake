# The layer over Win32 and the test driver.
ostrivel_wine_test(kit win_tests FILTER "Kit*:Driver*")
# Every window at 100 %, 125 %, 150 % and 200 % display scaling.
foreach(_dpi 96 120 144 168 192 216 240 288)
  ostrivel_wine_test(kit.scaling.${_dpi} win_tests FILTER "WindowsAtTheSetting*" DRIVES d DPI ${_dpi} TIMEOUT 120)
endforeach()
