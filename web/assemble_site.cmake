# Puts the site together in SITE: the page, its scripts and style, the
# WebAssembly core, the window font and the icons; then the web manifest and
# the service worker, whose cache is named after the content of every file.
#   cmake -DSOURCE=<web/> -DRES=<res/> -DCORE=<folder of quelmar_core.js/.wasm> -DSITE=<out>
#         -DFONT=<tahoma.ttf or empty> -DFONT_COPYRIGHT=<file or empty> -DNAME=<project name> -P assemble_site.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${SITE}")
file(MAKE_DIRECTORY "${SITE}/icons" "${SITE}/fonts")

file(COPY "${SOURCE}/page/quelmar.html" "${SOURCE}/page/index.html" "${SOURCE}/page/quelmar.css"
          "${SOURCE}/page/quelmar_window.js" "${SOURCE}/page/quelmar_page.js"
          "${CORE}/quelmar_core.js" "${CORE}/quelmar_core.wasm"
     DESTINATION "${SITE}")
foreach(size 32 128 256)
  file(COPY_FILE "${RES}/icons/hicolor/${size}x${size}/apps/quelmar.png" "${SITE}/icons/quelmar-${size}.png")
endforeach()
file(COPY_FILE "${RES}/icons/quelmar.svg" "${SITE}/icons/quelmar.svg")
# Wine's free Tahoma (LGPL 2.1 or later), where fonts-wine is installed; else the system's Tahoma or
# another sans-serif face stands in.
if(FONT AND EXISTS "${FONT}")
  file(COPY_FILE "${FONT}" "${SITE}/fonts/tahoma.ttf")
  if(FONT_COPYRIGHT AND EXISTS "${FONT_COPYRIGHT}")
    file(COPY_FILE "${FONT_COPYRIGHT}" "${SITE}/fonts/tahoma-copyright.txt")
  endif()
endif()

set(PROJECT_NAME "${NAME}")
configure_file("${SOURCE}/page/manifest.webmanifest.in" "${SITE}/manifest.webmanifest" @ONLY)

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
