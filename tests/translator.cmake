# The translator's tests (GoogleTest) and minipas-batch run as a process.
add_executable(translator_tests
    translator/helpers.h
    translator/process.h
    translator/tables_test.cpp
    translator/linestore_test.cpp
    translator/codepage_test.cpp
    translator/sourcetext_test.cpp
    translator/format_test.cpp
    translator/words_test.cpp
    translator/lexer_test.cpp
    translator/syntax_test.cpp
    translator/asmgen_test.cpp
    translator/executor_test.cpp
    translator/agreement_test.cpp
    translator/pipeline_test.cpp
    translator/panefile_test.cpp
    translator/systemmemory_test.cpp
    translator/batch_test.cpp
    translator/provenance_test.cpp
    translator/links_test.cpp
    translator/batch_run_test.cpp
    translator/tree_test.cpp
)
target_link_libraries(translator_tests PRIVATE minipas_translator minipas_run minipas_test_support GTest::gtest_main)
target_compile_definitions(translator_tests PRIVATE
    MINIPAS_BATCH="$<TARGET_FILE:minipas-batch>"
    MINIPAS_EXAMPLES="${CMAKE_CURRENT_SOURCE_DIR}/examples"
    MINIPAS_ABOUT_PROGRAM="${PROJECT_SOURCE_DIR}/scripts/picture-maker/about.pas")
add_dependencies(translator_tests minipas-batch)
gtest_discover_tests(translator_tests DISCOVERY_TIMEOUT 60)

# minipas-batch on hostile inputs, each test with a time limit so that a
# hang fails the test instead of the run. "hostile" labels them all;
# "heavy" the one that takes most time, which the sanitizer run leaves out.
add_executable(hostile_tests translator/process.h translator/hostile_test.cpp)
target_link_libraries(hostile_tests PRIVATE minipas_test_support GTest::gtest_main)
target_compile_definitions(hostile_tests PRIVATE
    MINIPAS_BATCH="$<TARGET_FILE:minipas-batch>"
    MINIPAS_EXAMPLES="${CMAKE_CURRENT_SOURCE_DIR}/examples"
    $<$<BOOL:${MINIPAS_SANITIZE}>:MINIPAS_SANITIZE>)
add_dependencies(hostile_tests minipas-batch)
foreach(test HostileInputTest.GivesItsResult OversizedSourceTest.IsRefusedAndChangesNothing
             OutputFaultTest.IsReportedWithStatusTwo HostileInputTest.TwentyMegabyteSource
             PipeSourceTest.NoWriterIsRefusedAndAWriterIsRead OutOfMemoryTest.IsReportedWithStatusTwo)
    add_test(NAME ${test} COMMAND hostile_tests --gtest_filter=${test})
    set_tests_properties(${test} PROPERTIES TIMEOUT 600 LABELS hostile)
endforeach()
set_tests_properties(HostileInputTest.TwentyMegabyteSource PROPERTIES LABELS "hostile;heavy")
