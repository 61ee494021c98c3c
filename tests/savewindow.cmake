# The saving window (Qt Test on the offscreen platform).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(savewindow_tests savewindow/savewindow_test.cpp)
set_target_properties(savewindow_tests PROPERTIES AUTOMOC ON)
target_link_libraries(savewindow_tests PRIVATE minipas_savewindow Qt6::Test)
target_include_directories(savewindow_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/translator)  # helpers.h
add_test(NAME savewindow_tests COMMAND savewindow_tests)
set_tests_properties(savewindow_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=60000" TIMEOUT 120)  # a save that blocks fails
