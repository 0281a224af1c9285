# What `cmake --install` puts under the prefix besides the program and the
# data files its libraries install, and the Debian package made from it
# (scripts/package.sh). Paths the program looks in are compiled in from the
# same prefix, so a package is built with the prefix it installs to.
include(GNUInstallDirs)

set(tracora_resources ${CMAKE_SOURCE_DIR}/resources)

install(TARGETS lumiproc LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

install(DIRECTORY ${tracora_resources}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tracora/help)

set(TRACORA_EXEC tracora)
configure_file(${tracora_resources}/tracora.desktop.in ${CMAKE_BINARY_DIR}/tracora.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tracora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${tracora_resources}/mime/tracora.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${tracora_resources}/icons/tracora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${tracora_resources}/icons/trace-document.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes RENAME tracora-trace.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tracora)
set(CPACK_PACKAGE_VENDOR Ornivale)
set(CPACK_PACKAGE_CONTACT "Tracora developers <tracora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and editor for DNA sequencing chromatograms")
set(CPACK_PACKAGE_DESCRIPTION "Tracora shows and edits DNA sequencing traces (ABIF, SCF and ZTR),
trims, translates and exports their sequences, and converts and exports
many files at once from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time rather than linked: the SVG icon plugin, the display
# plugins and the archiver the enhancement uses. The MIME and desktop
# caches are refreshed by those packages' own triggers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins, p7zip-full, shared-mime-info, desktop-file-utils")
include(CPack)
