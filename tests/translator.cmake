# The translator's tests (GoogleTest) and minipas-batch run as a process.
add_executable(translator_tests
    translator/helpers.h
    translator/process.h
    translator/tables_test.cpp
    translator/linestore_test.cpp
    translator/codepage_test.cpp
    translator/format_test.cpp
    translator/words_test.cpp
    translator/lexer_test.cpp
    translator/syntax_test.cpp
    translator/asmgen_test.cpp
    translator/executor_test.cpp
    translator/agreement_test.cpp
    ${PROJECT_SOURCE_DIR}/bench/generator.cpp
    translator/phases_test.cpp
    translator/panefile_test.cpp
    translator/batch_test.cpp
    translator/batch_run_test.cpp
    translator/hostile_test.cpp
)
target_link_libraries(translator_tests PRIVATE minipas_translator GTest::gtest_main)
target_include_directories(translator_tests PRIVATE ${PROJECT_SOURCE_DIR}/bench)  # the program generator
target_compile_definitions(translator_tests PRIVATE
    MINIPAS_BATCH="$<TARGET_FILE:minipas-batch>"
    MINIPAS_EXAMPLES="${CMAKE_CURRENT_SOURCE_DIR}/examples")
add_dependencies(translator_tests minipas-batch)
gtest_discover_tests(translator_tests DISCOVERY_TIMEOUT 60)
include(${CMAKE_CURRENT_LIST_DIR}/translator/hostile.cmake)
