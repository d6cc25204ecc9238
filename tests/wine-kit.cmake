# The layer over Win32 and the test driver.
ostrivel_wine_test(kit win_tests FILTER "Kit*:Driver*")
# Every window at every display scaling Windows offers, 100 % to 300 %.
foreach(_dpi 96 120 144 168 192 216 240 288)
  ostrivel_wine_test(kit.scaling.${_dpi} win_tests FILTER "WindowsAtTheSetting*" DRIVES d DPI ${_dpi} TIMEOUT 120)
endforeach()
# Windows that grow with what they list, on screens where they would not
# fit: 1366 x 768 at 125 %, 1920 x 1080 at 150 %; 18 drives (C: to T:).
foreach(_screen "1366x768;120" "1920x1080;144")
  list(GET _screen 0 _size)
  list(GET _screen 1 _dpi)
  ostrivel_wine_test(kit.screen.${_size}.${_dpi} win_tests FILTER "WindowsOnAScreen*" DPI ${_dpi} SCREEN ${_size}
                     DRIVES d e f g h i j k l m n o p q r s t TIMEOUT 120)
endforeach()
