# Install rules: the program, its manual page, its desktop entry, its AppStream metainfo and its icons, in the places desktop
# environments look for them. The desktop id is the one the program gives QGuiApplication::setDesktopFileName.
include(GNUInstallDirs)

set(CHARGAZE_APP_ID io.github.chargaze.Chargaze)

install(TARGETS chargaze RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The headless and the viewer program are started by chargaze alone, which finds them from its own folder.
install(TARGETS chargaze-headless chargaze-viewer RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/chargaze)
file(RELATIVE_PATH helpers_from_bindir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/chargaze)
set_property(SOURCE src/app/helper_programs.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             CHARGAZE_HELPERS_FROM_BINDIR="${helpers_from_bindir}")
install(FILES ${PROJECT_SOURCE_DIR}/data/chargaze.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/data/${CHARGAZE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${CHARGAZE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/chargaze-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME ${CHARGAZE_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/chargaze.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${CHARGAZE_APP_ID}.svg)

