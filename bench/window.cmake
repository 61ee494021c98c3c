# The window benchmark: the bare reference window (one QPlainTextEdit in a
# QMainWindow) always, the main window beside it when its library is built.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(window_bench window_bench.cpp)
target_link_libraries(window_bench PRIVATE minipas_translator minipas_bench_generator Qt6::Widgets)
if(TARGET minipas_mainwindow)
    target_link_libraries(window_bench PRIVATE minipas_mainwindow)
    target_compile_definitions(window_bench PRIVATE MINIPAS_HAVE_MAIN_WINDOW)
endif()
