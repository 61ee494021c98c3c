# The main window: its form, the panes as the translator sees them, and the
# source editor with its length limit. The saving window (savewindow.cmake)
# is linked in when its target exists.
add_library(minipas_mainwindow STATIC
    MainUnit.cpp MainUnit.h MainUnit.ui Strings.h
    QtTextPane.cpp QtTextPane.h
    MemoEdit.cpp MemoEdit.h
    RunUnit.cpp RunUnit.h RunUnit.ui RunStrings.h)
target_include_directories(minipas_mainwindow PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_mainwindow PUBLIC
    minipas_translator minipas_pictures minipas_about minipas_files Qt6::Widgets
    $<$<TARGET_EXISTS:minipas_savewindow>:minipas_savewindow>)
target_compile_definitions(minipas_mainwindow PUBLIC
    $<$<TARGET_EXISTS:minipas_savewindow>:MINIPAS_HAVE_SAVEWINDOW>)
