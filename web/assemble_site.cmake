# Puts the site together in SITE: the page, its scripts and style, the
# WebAssembly core, the window font and the icons; then the web manifest and
# the service worker, whose cache is named after the content of every file.
#   cmake -DSOURCE=<web/> -DRES=<res/> -DCORE=<folder of quelmar_core.js/.wasm> -DSITE=<out>
#         -DWINDOW_MARKUP=<the window's elements, for quelmar.html>
#         -DFONT=<tahoma.ttf or empty> -DFONT_COPYRIGHT=<file or empty> -DNAME=<project name> -P assemble_site.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}/icons" "${SITE}/fonts")

# Every file of page/ and of the core's folder; page/'s templates (*.in) are filled in below.
file(GLOB page_files LIST_DIRECTORIES false "${SOURCE}/page/*")
list(FILTER page_files EXCLUDE REGEX "\\.in$")
file(GLOB core_files LIST_DIRECTORIES false "${CORE}/*")
file(COPY ${page_files} ${core_files} DESTINATION "${SITE}")
# The window's elements in the page, in place of its empty window.
file(READ "${SITE}/quelmar.html" page)
file(READ "${WINDOW_MARKUP}" markup)
string(STRIP "${markup}" markup)
set(empty_window "<main id=\"Window\" class=\"window\"></main>")
string(FIND "${page}" "${empty_window}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "quelmar.html has no ${empty_window} for the window's elements")
endif()
string(REPLACE "${empty_window}" "${markup}" page "${page}")
# The German message for a core that cannot load, from the catalogue (the core wrote every
# language's at build time): the page shows it where its script cannot even fetch the others.
file(READ "${CORE}/quelmar_cannot_start.json" cannot_start_texts)
string(JSON first_tag GET "${cannot_start_texts}" languages 0 tag)
if(NOT first_tag STREQUAL "de")
  message(FATAL_ERROR "quelmar_cannot_start.json lists ${first_tag}, not German, first")
endif()
string(JSON cannot_start GET "${cannot_start_texts}" languages 0 text)
foreach(pair "&;&amp;" "<;&lt;" ">;&gt;")
  list(GET pair 0 character)
  list(GET pair 1 reference)
  string(REPLACE "${character}" "${reference}" cannot_start "${cannot_start}")
endforeach()
set(empty_message "<p id=\"CannotStart\" class=\"cannot-start\" role=\"alert\" hidden></p>")
string(FIND "${page}" "${empty_message}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "quelmar.html has no ${empty_message} for the cannot-start message")
endif()
string(REPLACE "${empty_message}" "<p id=\"CannotStart\" class=\"cannot-start\" role=\"alert\" hidden>${cannot_start}</p>"
       page "${page}")
file(WRITE "${SITE}/quelmar.html" "${page}")
foreach(size 32 128 256)
  file(COPY_FILE "${RES}/icons/hicolor/${size}x${size}/apps/quelmar.png" "${SITE}/icons/quelmar-${size}.png")
endforeach()
file(COPY_FILE "${RES}/icons/quelmar.svg" "${SITE}/icons/quelmar.svg")
# Wine's free Tahoma (LGPL 2.1 or later), subset by the build (web/CMakeLists.txt), where fonts-wine
# is installed; else (FONT empty) the system's Tahoma or another sans-serif face stands in. A font
# that was to come and did not, or came without its licence, stops the build.
if(FONT)
  if(NOT EXISTS "${FONT}" OR NOT FONT_COPYRIGHT OR NOT EXISTS "${FONT_COPYRIGHT}")
    message(FATAL_ERROR "the page's font ${FONT} or its licence '${FONT_COPYRIGHT}' is missing")
  endif()
  file(COPY_FILE "${FONT}" "${SITE}/fonts/tahoma.ttf")
  file(READ "${FONT_COPYRIGHT}" copyright)
  file(WRITE "${SITE}/fonts/tahoma-copyright.txt"
       "tahoma.ttf is Wine's Tahoma (Debian package fonts-wine) without its Arabic characters and its\n"
       "glyph names, cut down by fontTools' subsetter; otherwise unchanged. Its licence:\n\n${copyright}")
endif()

# The templates but the service worker's, which lists every other file and so comes last.
set(PROJECT_NAME "${NAME}")
file(GLOB templates LIST_DIRECTORIES false "${SOURCE}/page/*.in")
list(FILTER templates EXCLUDE REGEX "/sw\\.js\\.in$")
foreach(template IN LISTS templates)
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  configure_file("${template}" "${SITE}/${name}" @ONLY)
endforeach()

# Every file but the service worker itself, and the folder's address (the redirect).
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
list(SORT files)
set(digests "")
set(QUELMAR_SITE_FILES "'./'")
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  string(APPEND QUELMAR_SITE_FILES ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 QUELMAR_SITE_VERSION)
configure_file("${SOURCE}/page/sw.js.in" "${SITE}/sw.js" @ONLY)
