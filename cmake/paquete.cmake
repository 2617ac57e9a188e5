# `cpack -G DEB` in a build folder makes ostrel_<version>_<arch>.deb. Its dependencies on
# shared libraries come from dpkg-shlibdeps; what no library reveals is named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrel)
set(CPACK_PACKAGE_VENDOR Ostrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Avisos con fecha, antelación y repetición")
# One string: set() with several would join them with ";".
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Ostrel guarda una lista de avisos con fecha, antelación y repetición, y avisa de los que\n"
       "están en su plazo: al iniciar la sesión, al abrirse y al cambiar de día. Incluye\n"
       "ostrel-lista, que los muestra en el terminal o los exporta a iCalendar.")
# Whoever publishes the package is its maintainer and gives their address here.
set(OSTREL_MANTENEDOR "The Ostrel developers" CACHE STRING
    "The package's maintainer, \"Name <address>\"")
set(CPACK_PACKAGE_CONTACT "${OSTREL_MANTENEDOR}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform plugins at run time, so no library names them: X11's comes with
# libqt6gui6, Wayland's with qt6-wayland, without which a Wayland session that has no XWayland
# ends the program as it starts (qt6-qpa-plugins holds neither). The Spanish texts of Qt's own
# boxes are welcome, not needed. The windows' layouts are measured in Wine's free "MS Sans Serif", which
# fonts-wine installs outside fontconfig's folders (the program loads it from there).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-wine")
# The due alert's sound comes from the freedesktop sound theme, played through the sound
# server's backend of libcanberra, which the first alert loads (so no library names it);
# without them the alert rings the X bell.
# The calendar import loads libical when it reads a calendar (so no library names it either);
# without it the import says it is not there.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-dejavu-core, sound-theme-freedesktop, libcanberra0, libcanberra-pulse, libical3")
# The login entry in /etc is the administrator's to change; dpkg keeps their changes.
file(WRITE ${PROJECT_BINARY_DIR}/paquete/conffiles "/etc/xdg/autostart/${OSTREL_ID}.desktop\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/paquete/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A package is for use: its programs without debug information.
set(CPACK_STRIP_FILES ON)
# Read by cpack itself: the install it runs knows it makes a package, whose list of files is
# dpkg's to keep (see the manifest at the end of CMakeLists.txt).
file(WRITE ${PROJECT_BINARY_DIR}/paquete/cpack.cmake "set(ENV{OSTREL_PAQUETE} \"\${CPACK_GENERATOR}\")\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/paquete/cpack.cmake)
include(CPack)
