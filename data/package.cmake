# The Debian package: `cmake --build build --target package` makes
# build/minipas_<version>-<release>_<arch>.deb with both programs and their
# manual pages, the desktop entry, the AppStream metainfo and the icons,
# and the copyright and changelog files that every Debian package carries.
# dpkg-shlibdeps (dpkg-dev) finds the libraries the programs need and
# declares them.
set(MINIPAS_DEB_RELEASE 1)
set(MINIPAS_DEB_VERSION ${PROJECT_VERSION}-${MINIPAS_DEB_RELEASE})
set(MINIPAS_DEB_MAINTAINER "Павел Лесницкий <pavel@example.org>")

install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian wants the changelog and the manual pages compressed at the highest
# level, with no name or time stamp in the gzip header.
find_program(GZIP gzip REQUIRED)
function(minipas_gzip source destination)
    get_filename_component(name ${source} NAME)
    execute_process(COMMAND ${GZIP} -9nc INPUT_FILE ${source}
        OUTPUT_FILE ${PROJECT_BINARY_DIR}/package/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PROJECT_BINARY_DIR}/package/${name}.gz DESTINATION ${destination})
endfunction()
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${PROJECT_BINARY_DIR}/package/changelog.Debian @ONLY)
minipas_gzip(${PROJECT_BINARY_DIR}/package/changelog.Debian ${CMAKE_INSTALL_DOCDIR})
foreach(page minipas.1 minipas-batch.1)
    minipas_gzip(${CMAKE_CURRENT_LIST_DIR}/${page} ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME minipas)
set(CPACK_PACKAGE_VENDOR "Павел Лесницкий")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)  # GPL-3.0-or-later, as data/copyright says
set(CPACK_PACKAGE_CONTACT ${MINIPAS_DEB_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${MINIPAS_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${MINIPAS_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-translations-l10n, xdg-utils")  # the panes' font; Qt's buttons in Russian; the About links
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching translator for a tiny subset of Pascal")
# CPack puts the summary first and indents every line of this below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "minipas takes a small Pascal program (a PROGRAM heading, INTEGER
variables, assignments and CASE statements) through five phases, one at a
time: formatting, splitting into words, lexical analysis, syntax analysis
and translation into 16-bit x86 assembler text. Each phase shows its
result in a pane of its own. The windows speak Russian.

minipas-batch does the same without a window, for scripts and for
teachers who check many files.")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
