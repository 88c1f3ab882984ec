# Install rules of the desktop program, included from gui/CMakeLists.txt: the
# desktop entry and the icon. The three executables (tallybrook, tallybrook-keys,
# tallybrook-skin) already install into bin with their targets.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/app/main/org.tallybrook.Tallybrook.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/main/tallybrook.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
