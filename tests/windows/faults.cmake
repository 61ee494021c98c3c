# The main window against hostile files and a lack of memory: the test
# program, and the window in a child process that it caps in memory.
add_executable(memory_child windows/memory_child.cpp)
set_target_properties(memory_child PROPERTIES AUTOMOC ON)
target_link_libraries(memory_child PRIVATE minipas_mainwindow)

add_executable(faults_test windows/faults_test.cpp)
set_target_properties(faults_test PROPERTIES AUTOMOC ON)
target_link_libraries(faults_test PRIVATE minipas_mainwindow Qt6::Test)
target_compile_definitions(faults_test PRIVATE MINIPAS_MEMORY_CHILD="$<TARGET_FILE:memory_child>"
    $<$<BOOL:${MINIPAS_SANITIZE}>:MINIPAS_SANITIZE>)
add_dependencies(faults_test memory_child)
add_test(NAME faults_test COMMAND faults_test)
# A load that blocks or a child that never ends fails the test in time.
set_tests_properties(faults_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=120000"
    TIMEOUT 300)
# Memory caps and children that must end in time: run again under load.
set_tests_properties(faults_test PROPERTIES LABELS load)
