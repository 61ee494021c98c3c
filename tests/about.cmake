# Tests of the About window, the pictures, the JPEG module and the desktop files.
find_package(Qt6 REQUIRED COMPONENTS Test)

# The JPEG decoder alone (GoogleTest; libjpeg's encoder makes test pictures).
add_executable(jpeg_tests about/jpeg_test.cpp)
target_link_libraries(jpeg_tests PRIVATE minipas_jpeg GTest::gtest_main)
target_compile_definitions(jpeg_tests PRIVATE MINIPAS_PICTURES_DIR="${PROJECT_SOURCE_DIR}/ui/pictures")
set_target_properties(jpeg_tests PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
gtest_discover_tests(jpeg_tests TEST_PREFIX jpeg. DISCOVERY_TIMEOUT 60)

# Qt Test programs on the offscreen platform.
foreach(name about pictures)
    add_executable(${name}_tests about/${name}_test.cpp)
    target_link_libraries(${name}_tests PRIVATE minipas_about Qt6::Test)
    set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
    add_test(NAME about_${name}_tests COMMAND ${name}_tests)
    set_tests_properties(about_${name}_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endforeach()
# The links start xdg-open as a process and the animation runs on a timer:
# run again under load.
set_tests_properties(about_about_tests PROPERTIES LABELS load)

# The desktop files pass the freedesktop validators and install where they belong.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
add_test(NAME about_desktop_file_valid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/org.example.minipas.desktop)
add_test(NAME about_metainfo_valid
    COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${PROJECT_SOURCE_DIR}/data/org.example.minipas.metainfo.xml)
set_tests_properties(about_desktop_file_valid PROPERTIES FAIL_REGULAR_EXPRESSION "error|warning")
add_test(NAME about_desktop_install
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/desktop-install
            -P ${CMAKE_CURRENT_SOURCE_DIR}/about/check_install.cmake)
