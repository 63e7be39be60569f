# Install rules: the program, its desktop entry, its AppStream metainfo and its icons, in the places desktop
# environments look for them. The desktop id is the one the program gives QGuiApplication::setDesktopFileName.
include(GNUInstallDirs)

set(CHARGAZE_APP_ID io.github.chargaze.Chargaze)

install(TARGETS chargaze RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${CHARGAZE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${CHARGAZE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/chargaze-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps RENAME ${CHARGAZE_APP_ID}.png)
install(FILES ${PROJECT_SOURCE_DIR}/resources/chargaze.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${CHARGAZE_APP_ID}.svg)

# Tests of the desktop integration that need more than the default test entry.
if(TARGET test_command_line)
  # It also runs the real program for its exit codes.
  target_compile_definitions(test_command_line PRIVATE CHARGAZE_BINARY="$<TARGET_FILE:chargaze>"
                             CHARGAZE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  add_dependencies(test_command_line chargaze)
endif()
if(TARGET test_hidpi)
  # The same checks at a fractional scale, where blocks cannot all be whole but nothing may be smoothed.
  add_test(NAME test_hidpi_fractional COMMAND test_hidpi)
  set_tests_properties(test_hidpi_fractional PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CURRENT_DESKTOP=;QT_LOGGING_RULES=qt.qpa.*=false;QT_SCALE_FACTOR=1.5"
    TIMEOUT 300)
endif()
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/install ${PROJECT_BINARY_DIR}/tests/install)
