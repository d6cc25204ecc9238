# The layer over Win32 and the test driver.
ostrivel_wine_test(kit win_tests FILTER "Kit*:Driver*")
