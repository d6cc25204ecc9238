# The launcher: Ostrivel.ini, associations and run-and-wait in-process; the
# entry's start-up and command line as whole processes.
ostrivel_wine_test(launcher win_tests FILTER "IniFile*:GetAppByExt*:ShellExecuteEx*")
