# Install rules of the desktop program, included from gui/CMakeLists.txt: the
# desktop entry and the icons. The three executables (tallybrook, tallybrook-keys,
# tallybrook-skin) already install into bin with their targets.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/app/main/org.tallybrook.Tallybrook.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/app/main/tallybrook.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The program's own icon at the sizes it draws, under the name the desktop entry uses.
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/assets/app_icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tallybrook.png)
endforeach()
