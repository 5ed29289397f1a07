# GNU MPFR (Debian: libmpfr-dev) as the imported target MPFR::MPFR. Searches the target's
# library folder, so a cross build finds the foreign architecture's copy (libmpfr-dev:arm64).
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
set(MPFR_REQUIRED_VARS MPFR_LIBRARY MPFR_INCLUDE_DIR)
# The WebAssembly MPFR is a static library: GMP, which it calls, has to be named beside it.
if(EMSCRIPTEN)
  find_library(MPFR_GMP_LIBRARY gmp)
  list(APPEND MPFR_REQUIRED_VARS MPFR_GMP_LIBRARY)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS ${MPFR_REQUIRED_VARS})

if(MPFR_FOUND AND NOT TARGET MPFR::MPFR)
  add_library(MPFR::MPFR UNKNOWN IMPORTED)
  set_target_properties(MPFR::MPFR PROPERTIES
    IMPORTED_LOCATION "${MPFR_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}")
  if(MPFR_GMP_LIBRARY)
    set_target_properties(MPFR::MPFR PROPERTIES INTERFACE_LINK_LIBRARIES "${MPFR_GMP_LIBRARY}")
  endif()
endif()
mark_as_advanced(MPFR_INCLUDE_DIR MPFR_LIBRARY MPFR_GMP_LIBRARY)
