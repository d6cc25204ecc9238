# The project flow, the creation of a missing project and the option box.
ostrivel_wine_test(project.optionbox win_tests FILTER "OptionBox*")
ostrivel_wine_test(project.flow program_tests FILTER "ProjectFlow*:ProjectCreation*")
