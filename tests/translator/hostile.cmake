# Properties of the hostile-input tests: a time limit, so that a hang fails
# the test instead of the run, and labels. "hostile" marks them all;
# "heavy" marks the ones that take most time, which the sanitizer run
# leaves out. The tests are only known once gtest_discover_tests has listed
# them, when ctest runs, so ctest reads these settings from a file of its
# own after the listed tests.
set(hostile_settings ${CMAKE_CURRENT_BINARY_DIR}/hostile_properties.cmake)
file(WRITE ${hostile_settings} [=[
set_tests_properties("HostileInputTest.GivesItsResult" "OversizedSourceTest.IsRefusedAndChangesNothing"
    "OutputFaultTest.IsReportedWithStatusTwo"
    PROPERTIES TIMEOUT 600 LABELS hostile)
set_tests_properties("HostileInputTest.TwentyMegabyteSource" PROPERTIES TIMEOUT 600 LABELS "hostile;heavy")
]=])
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${hostile_settings})
