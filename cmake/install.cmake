# `cmake --install`: the program (and the stage editor when there is one), its
# data, the sample set and the manual, with a menu entry, icons, AppStream
# metainfo and the stage-set file type. `cpack -G DEB`: the same as a Debian
# package.
include(GNUInstallDirs)

install(TARGETS porunka RUNTIME DESTINATION ${PORUNKA_INSTALL_BINDIR})
if(TARGET porunka-editor)
  install(TARGETS porunka-editor RUNTIME DESTINATION ${PORUNKA_INSTALL_BINDIR})
endif()

if(PORUNKA_BUILD_DATA)
  install(DIRECTORY ${PORUNKA_BIN_DIR}/Data ${PORUNKA_BIN_DIR}/説明書画像 DESTINATION ${PORUNKA_INSTALL_DATADIR})
  install(FILES ${PORUNKA_BIN_DIR}/サンプルステージ.pnksd ${PORUNKA_BIN_DIR}/ポルンカ!!説明書.html
          DESTINATION ${PORUNKA_INSTALL_DATADIR})
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

set(DESKTOP_SOURCE_DIR ${CMAKE_SOURCE_DIR}/data/desktop)
install(FILES ${DESKTOP_SOURCE_DIR}/${DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${DESKTOP_SOURCE_DIR}/porunka-stage-set.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME porunka.xml)
# The menu entry names the program by its full installed path, known only at
# install time (`--prefix` may change it).
configure_file(cmake/install_desktop_entry.cmake.in ${CMAKE_BINARY_DIR}/desktop/install_desktop_entry.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/desktop/install_desktop_entry.cmake)

set(CPACK_PACKAGE_NAME porunka)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cute side-view platformer full of hidden traps")
set(CPACK_PACKAGE_DESCRIPTION
    "Guide the girl through 30 stages of hidden traps to the goal flag. Custom stage sets (.pnksd) open with the game.")
set(CPACK_PACKAGE_CONTACT "ポルンカ!! developers <porunka@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries come from dpkg-shlibdeps; the Japanese face and
# fontconfig's set-up are looked up at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "zenity | kdialog, xdg-utils")
include(CPack)
