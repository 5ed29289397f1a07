# A Debian package of what `cmake --install` puts in place: run `cpack -G DEB` in the build folder.
# The shared-library dependencies come from dpkg-shlibdeps (package dpkg-dev); the Qt platform
# plugins are loaded at run time, so no library names them and they are listed here.
# lintian finds nothing in it at its default level (tests/package_validation.sh).

# Debian's hardening: every symbol bound at start, so that the whole relocation table turns
# read-only (lintian's hardening-no-bindnow).
target_link_options(quelmar PRIVATE LINKER:-z,now)

include(${CMAKE_SOURCE_DIR}/cmake/publisher.cmake)

# The release date in the form of a Debian changelog's trailer, "Tue, 15 Dec 2026 00:00:00 +0000".
function(quelmar_changelog_date iso_date out)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" match "${iso_date}")
  if(NOT match)
    message(FATAL_ERROR "QUELMAR_RELEASE_DATE is '${iso_date}'; write it as YYYY-MM-DD")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  # Sakamoto's weekday rule: 0 is Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# Debian's documentation folder: the licence as the copyright file, and the changelog, which a
# native package (a version without a Debian revision) ships as changelog.gz.
quelmar_changelog_date(${QUELMAR_RELEASE_DATE} QUELMAR_RELEASE_DATE_RFC2822)
configure_file(${CMAKE_SOURCE_DIR}/res/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
quelmar_gzip(${CMAKE_BINARY_DIR}/package/changelog changelog)
set(QUELMAR_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/quelmar)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${QUELMAR_DOCDIR} RENAME copyright)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${QUELMAR_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quelmar)
set(CPACK_PACKAGE_VENDOR "${QUELMAR_PUBLISHER}")
set(CPACK_PACKAGE_CONTACT "${QUELMAR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coil calculator: self-capacitance and inductance")
# Each line within 80 columns, as Debian's tools show it.
set(CPACK_PACKAGE_DESCRIPTION
    "Quelmar computes the self-capacitance and the inductance of a coil from two\n"
    "measured resonance frequencies, one of the coil alone and one with a known\n"
    "capacitor in parallel, and shows each with an SI unit. The window speaks\n"
    "the user's language (thirteen languages, German otherwise); numbers use the\n"
    "decimal mark of the user's locale.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The folders cpack makes would otherwise follow the builder's umask (0775 under umask 002).
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUELMAR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The xcb platform plugin: without it the window cannot open on X11.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The window finds Tahoma in Wine's font folder and the warning's Liberation faces;
# Qt's own texts (context menus, the box's button) come in the user's language; on a
# Wayland desktop the window runs natively instead of under XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation2, fonts-noto-cjk, qt6-translations-l10n, qt6-wayland")

include(CPack)
