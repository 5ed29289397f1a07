# GNU MPFR (Debian: libmpfr-dev) as the imported target MPFR::MPFR. Searches the target's
# library folder, so a cross build finds the foreign architecture's copy (libmpfr-dev:arm64).
find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
# The system's shared library brings its GMP along; the WebAssembly one (web/deps/build_wasm_deps.sh)
# is static and holds mini-gmp, which its mpfr.h includes: nothing more to link either way.

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(MPFR REQUIRED_VARS MPFR_LIBRARY MPFR_INCLUDE_DIR)

if(MPFR_FOUND AND NOT TARGET MPFR::MPFR)
  add_library(MPFR::MPFR UNKNOWN IMPORTED)
  set_target_properties(MPFR::MPFR PROPERTIES
    IMPORTED_LOCATION "${MPFR_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MPFR_INCLUDE_DIR}")
endif()
mark_as_advanced(MPFR_INCLUDE_DIR MPFR_LIBRARY)
