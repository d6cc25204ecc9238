# The setup subsystem. The script groups change the prefix's system folder
# and registry, so each starts from a clean copy of its own.
ostrivel_wine_test(setup.scripts win_tests FILTER "Folders/SetupScripts*:SetupScriptFailures*:SetupHeld*:SetupChecks*")
ostrivel_wine_test(setup.window win_tests FILTER "SetupWindows*:SetupPrefer*" TIMEOUT 120)
# Whole runs of the setup road. The script runs write the system folder's
# batch file, so they get a clean prefix of their own.
ostrivel_wine_test(setup.program program_tests FILTER "SetupProgramFirstRun*:SetupProgramRuns*:SetupProgramEndToEnd*:SetupProgramPresses*")
ostrivel_wine_test(setup.program.scripts program_tests
  FILTER "SetupProgramScripts*-SetupProgramScripts.ABatchFileThatStaysIsAFailure")
# A group of its own for the one test that needs the Linux immutable
# attribute: where it cannot be set, CTest's summary names the skip.
ostrivel_wine_test(setup.program.pinned program_tests FILTER "SetupProgramScripts.ABatchFileThatStaysIsAFailure")
