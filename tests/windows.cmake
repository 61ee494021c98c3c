# The main window and its panes, driven through the real widgets (Qt Test on
# the offscreen platform).
if(TARGET minipas_mainwindow)
    find_package(Qt6 REQUIRED COMPONENTS Test)
    foreach(name mainwindow textpane runwindow panelinks treewindow schemewindow)
        add_executable(${name}_test windows/${name}_test.cpp)
        set_target_properties(${name}_test PROPERTIES AUTOMOC ON)
        target_link_libraries(${name}_test PRIVATE minipas_mainwindow Qt6::Test)
        target_compile_definitions(${name}_test PRIVATE MINIPAS_EXAMPLES="${CMAKE_CURRENT_SOURCE_DIR}/examples")
        add_test(NAME ${name}_test COMMAND ${name}_test)
        set_tests_properties(${name}_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTEST_FUNCTION_TIMEOUT=60000" TIMEOUT 300)
    endforeach()
    # These wait on the event loop, a worker thread or the window's painting
    # (QTRY_*): run again under load.
    set_tests_properties(mainwindow_test runwindow_test panelinks_test treewindow_test schemewindow_test PROPERTIES LABELS load)
    include(${CMAKE_CURRENT_LIST_DIR}/windows/faults.cmake)
endif()
