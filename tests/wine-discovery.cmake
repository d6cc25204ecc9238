# Installation discovery: the table over the real registry and drives C: and
# D:, the installation window and the drive window.
ostrivel_wine_test(discovery win_tests FILTER "Discovery*" DRIVES d)
