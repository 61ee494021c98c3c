# The saving window and the two lists it is made of.
add_library(minipas_savewindow STATIC
    SaveUnit.cpp SaveUnit.h SaveUnit.ui SaveStrings.h
    DirectoryListBox.cpp DirectoryListBox.h
    DriveComboBox.cpp DriveComboBox.h)
target_include_directories(minipas_savewindow PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_savewindow PUBLIC minipas_translator minipas_pictures minipas_files Qt6::Widgets)
