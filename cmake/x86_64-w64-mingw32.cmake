# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64, whose long double
# is the x87 80-bit format). CTest runs the programs under Wine; static linking makes each one a
# single .exe that needs no DLL beyond Windows' own.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No libstdc++, libgcc or winpthread DLL beside a program. The window program adds -municode for
# its wide entry point (win32/); here it would break every main() of the tests and CMake's checks.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Wine runs the tests, in a prefix of the build's own: nothing lands in ~/.wine, no menu entry in
# the user's desktop, no Mono or Gecko to install, no Wine diagnostics in the test output.
set(QUELMAR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "The Wine prefix of the tests")
set(QUELMAR_WINE_ENVIRONMENT
    WINEPREFIX=${QUELMAR_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${QUELMAR_WINE_ENVIRONMENT} wine)
