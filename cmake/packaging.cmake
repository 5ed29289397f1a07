# A Debian package of what `cmake --install` puts in place: run `cpack -G DEB` in the build folder.
# The shared-library dependencies come from dpkg-shlibdeps (package dpkg-dev); the Qt platform
# plugins are loaded at run time, so no library names them and they are listed here.

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quelmar RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelmar)
set(CPACK_PACKAGE_VENDOR "Quelmar developers")
set(CPACK_PACKAGE_CONTACT "Quelmar developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coil calculator: self-capacitance and inductance")
set(CPACK_PACKAGE_DESCRIPTION
    "Quelmar computes the self-capacitance and the inductance of a coil from two measured\n"
    "resonance frequencies, one of the coil alone and one with a known capacitor in\n"
    "parallel, and shows each with an SI unit. The window is German; numbers use the\n"
    "decimal mark of the user's locale.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quelmar developers")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The xcb platform plugin: without it the window cannot open on X11.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window finds Tahoma in Wine's font folder and the warning's Liberation faces;
# Qt's own texts (context menus, the box's button) come in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation2, qt6-translations-l10n")

include(CPack)
