# The window benchmark: the main window beside the bare reference window
# (one QPlainTextEdit in a QMainWindow).
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(window_bench window_bench.cpp)
target_link_libraries(window_bench PRIVATE minipas_translator minipas_test_support minipas_mainwindow Qt6::Widgets)
