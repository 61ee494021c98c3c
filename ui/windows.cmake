# The main window: its form, the panes as the translator sees them, and the
# pane editor (QScintilla) with its length limit; it opens the saving
# window (savewindow.cmake) and draws the core's pictures (Qt SVG).
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
add_library(minipas_mainwindow STATIC
    MainUnit.cpp MainUnit.h MainUnit.ui Strings.h
    MainLooks.cpp MainLoading.cpp
    PaneLinks.cpp PaneLinks.h TipTexts.h
    PaintThreads.cpp PaintThreads.h MemoryEdge.h
    PhaseWork.cpp PhaseWork.h
    RunMarker.cpp RunMarker.h
    WorkProgress.cpp WorkProgress.h
    QtTextPane.cpp QtTextPane.h QtText.h
    MemoEdit.cpp MemoEdit.h
    WindowKeys.cpp WindowKeys.h
    TitleRoom.h
    FileDrop.cpp FileDrop.h
    SourceFile.cpp SourceFile.h
    RunUnit.cpp RunUnit.h RunUnit.ui RunStrings.h
    TreeUnit.cpp TreeUnit.h TreeUnit.ui
    SyntaxTreeModel.cpp SyntaxTreeModel.h
    SchemeUnit.cpp SchemeUnit.h SchemeUnit.ui
    SvgPicture.cpp SvgPicture.h)
target_include_directories(minipas_mainwindow PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_mainwindow PUBLIC
    minipas_translator minipas_run minipas_picture minipas_pictures minipas_about minipas_savewindow minipas_files
    Qt6::Widgets Qt6::Svg
    ${QSCINTILLA_LIBRARY})
