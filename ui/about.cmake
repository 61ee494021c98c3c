# The About window, the program's pictures and the JPEG module under them,
# and the files that make the program a desktop application.

# JPEG decoding over libjpeg, without Qt (tests and fuzzers link it alone).
find_package(JPEG REQUIRED)
add_library(minipas_jpeg STATIC JpegDecoder.cpp JpegDecoder.h)
target_include_directories(minipas_jpeg PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_jpeg PUBLIC JPEG::JPEG)
set_target_properties(minipas_jpeg PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# The pictures in the resources, their paths, and the Qt side of the JPEG module.
# The compiled resources are an object library handed on to every program that
# links minipas_pictures: from a static archive the linker would drop them,
# since nothing calls into them by name.
add_library(minipas_picture_data OBJECT pictures/pictures.qrc)
target_link_libraries(minipas_picture_data PRIVATE Qt6::Core)
add_library(minipas_pictures STATIC
    Pictures.cpp Pictures.h
    JpegImage.cpp JpegImage.h)
target_include_directories(minipas_pictures PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_pictures PUBLIC minipas_jpeg Qt6::Gui)
target_sources(minipas_pictures INTERFACE $<TARGET_OBJECTS:minipas_picture_data>)

# The About window.
add_library(minipas_about STATIC
    AboutUnit.cpp AboutUnit.h AboutUnit.ui AboutStrings.h
    LinkLabel.cpp LinkLabel.h)
target_include_directories(minipas_about PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(minipas_about PUBLIC minipas_pictures Qt6::Widgets)

# Desktop integration: the .desktop file, AppStream metainfo and the icons.
include(${CMAKE_CURRENT_LIST_DIR}/../data/install.cmake)
