# What `cmake --install` puts under the prefix: the three programs, the web engine's
# module the window loads for the forums, the desktop entry, the song-file type and the
# icon theme. Every other resource is compiled into the
# programs; the sound banks come from Debian's packages.
include(GNUInstallDirs)

install(TARGETS zorvi-pro zorvi zorvi-media RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zorvi_forum_web LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zorvi-pro)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/zorvi-pro.desktop"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PROJECT_SOURCE_DIR}/resources/desktop/zorvi-pro.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(DIRECTORY "${ZORVI_ICON_THEME_DIR}/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
