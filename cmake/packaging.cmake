# The documentation folder of an install: the licence as Debian's copyright file, and the
# changelog. The Debian package (packaging/debian) is made from this install as it stands.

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

# The changelog in Debian's form, gzipped: a package ships it as its upstream changelog.gz.
quelmar_changelog_date(${QUELMAR_RELEASE_DATE} QUELMAR_RELEASE_DATE_RFC2822)
configure_file(${CMAKE_SOURCE_DIR}/res/changelog.in ${CMAKE_BINARY_DIR}/package/changelog @ONLY)
quelmar_gzip(${CMAKE_BINARY_DIR}/package/changelog changelog)
# GNUInstallDirs' DOCDIR takes the project's name, "Quelmar"; the folder is named as the package.
set(QUELMAR_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quelmar)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${QUELMAR_DOCDIR} RENAME copyright)
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION ${QUELMAR_DOCDIR})
