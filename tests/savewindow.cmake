# The saving window (Qt Test on the offscreen platform).
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(savewindow_tests savewindow/savewindow_test.cpp)
set_target_properties(savewindow_tests PROPERTIES AUTOMOC ON)
target_link_libraries(savewindow_tests PRIVATE minipas_savewindow Qt6::Test)
target_include_directories(savewindow_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/translator)  # helpers.h
add_test(NAME savewindow_tests COMMAND savewindow_tests)
set_tests_properties(savewindow_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=60000" TIMEOUT 120
    LABELS load)  # a save that blocks fails; its children wait on signals and limits

# The saving window in a child process, for a file size limit.
add_executable(save_child savewindow/save_child.cpp)
target_link_libraries(save_child PRIVATE minipas_savewindow)
target_compile_definitions(savewindow_tests PRIVATE MINIPAS_SAVE_CHILD="$<TARGET_FILE:save_child>")
add_dependencies(savewindow_tests save_child)
