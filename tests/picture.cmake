# The pictures' tests (GoogleTest): the SVG writer, the syntax diagrams and
# the flowchart, in the core and through minipas-batch as a process. They
# need python3 and rsvg-convert (librsvg2-bin) to parse and draw the SVG.
add_executable(picture_tests
    picture/charttext.h
    picture/svg_test.cpp
    picture/diagrams_test.cpp
    picture/flowchart_test.cpp
)
target_include_directories(picture_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/translator)
target_link_libraries(picture_tests PRIVATE minipas_picture minipas_translator minipas_test_support GTest::gtest_main)
target_compile_definitions(picture_tests PRIVATE
    MINIPAS_BATCH="$<TARGET_FILE:minipas-batch>"
    MINIPAS_EXAMPLES="${CMAKE_CURRENT_SOURCE_DIR}/examples")
add_dependencies(picture_tests minipas-batch)
gtest_discover_tests(picture_tests DISCOVERY_TIMEOUT 60)
