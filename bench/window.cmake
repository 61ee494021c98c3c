# The window benchmark: the bare reference window (one QPlainTextEdit in a
# QMainWindow) always; the main window beside it once its library exists.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(window_bench window_bench.cpp)
target_link_libraries(window_bench PRIVATE minipas_translator minipas_bench_generator Qt6::Widgets)
set_target_properties(window_bench PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
