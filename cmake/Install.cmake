# What `cmake --install` puts under the prefix, and the Debian package CPack makes of it:
#   bin/redoubt, share/redoubt/content/, the icon in the hicolor sizes, the menu entry and the
#   AppStream metadata. The executable finds its content relative to itself, so the same tree
#   works under any prefix (and under DESTDIR).
# Placeholders until the project has a home: set them when a release is made.
set(REDOUBT_HOMEPAGE "https://redoubt.invalid" CACHE STRING "Project home page (AppStream metadata; screenshots are under it)")
set(REDOUBT_APP_ID "invalid.redoubt.Redoubt" CACHE STRING "Reverse-DNS id of the menu entry and the AppStream metadata")
set(REDOUBT_LICENSE "LicenseRef-proprietary" CACHE STRING "SPDX licence of the game (AppStream metadata)")
set(REDOUBT_MAINTAINER "Redoubt maintainers <maintainers@redoubt.invalid>" CACHE STRING "Debian package maintainer")
set(REDOUBT_RELEASE_DATE "2026-12-25" CACHE STRING "Date of this version's release (AppStream metadata)")

install(TARGETS redoubt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${REDOUBT_INSTALL_CONTENTDIR})
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/redoubt-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME redoubt.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/redoubt.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${REDOUBT_APP_ID}.desktop)
configure_file(${CMAKE_SOURCE_DIR}/packaging/redoubt.metainfo.xml.in ${CMAKE_BINARY_DIR}/redoubt.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/redoubt.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${REDOUBT_APP_ID}.metainfo.xml)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME redoubt)
set(CPACK_PACKAGE_VENDOR "The Redoubt developers")
set(CPACK_PACKAGE_CONTACT "${REDOUBT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${REDOUBT_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Turn the view, jump in place and stop the soldiers, tanks, jeeps and bombers
 that advance on your position; earn money to buy and improve guns.")
# The linked libraries come from dpkg-shlibdeps. Named by hand only what it cannot see: the
# fonts, read by path, and the GL libraries SDL opens at run time (GLX on X11, EGL on Wayland).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
include(CPack)
