# Installs what makes minipas a desktop application: the launcher entry, the
# AppStream metainfo and the icon in the hicolor theme. The program itself is
# installed by app/. Everything here is in the install component "desktop".

set(MINIPAS_APP_ID org.example.minipas)
set(MINIPAS_DATA_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MINIPAS_ICON_SIZES 16 24 32 48 64 128 256)

install(FILES ${MINIPAS_DATA_DIR}/${MINIPAS_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
install(FILES ${MINIPAS_DATA_DIR}/${MINIPAS_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT desktop)
install(FILES ${MINIPAS_DATA_DIR}/${MINIPAS_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT desktop)
foreach(size ${MINIPAS_ICON_SIZES})
    install(FILES ${MINIPAS_DATA_DIR}/../ui/pictures/icon-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${MINIPAS_APP_ID}.png COMPONENT desktop)
endforeach()
