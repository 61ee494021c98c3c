# Installs the "desktop" component of a build tree into a scratch prefix and
# checks that every file lands where desktops look for it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component desktop
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    share/applications/org.example.minipas.desktop
    share/metainfo/org.example.minipas.metainfo.xml
    share/icons/hicolor/scalable/apps/org.example.minipas.svg)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/org.example.minipas.png)
endforeach()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# The launcher starts the program by the name it is installed under, with
# the file a file manager opens it on, names the icon that was installed,
# and offers minipas for Pascal sources.
file(STRINGS ${PREFIX}/share/applications/org.example.minipas.desktop entry)
foreach(line "Exec=minipas %f" "Icon=org.example.minipas" "MimeType=text/x-pascal;")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the .desktop file lacks ${line}")
    endif()
endforeach()

# AppStream finds the launcher through the metainfo's own id.
file(READ ${PREFIX}/share/metainfo/org.example.minipas.metainfo.xml metainfo)
foreach(tag "<id>org.example.minipas</id>"
        "<launchable type=\"desktop-id\">org.example.minipas.desktop</launchable>")
    string(FIND "${metainfo}" "${tag}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the metainfo lacks ${tag}")
    endif()
endforeach()
