#!/usr/bin/env bash
# Sets up a Debian 12 or 13 machine, builds Quelmar, and runs it or its tests.
#   ./quelmar.sh run             install what is missing, build, start the calculator
#   ./quelmar.sh test            install what is missing, build, run the whole test suite
#   ./quelmar.sh sanitize        the whole test suite again, built with AddressSanitizer and UBSan
#   ./quelmar.sh test-portable   the whole test suite again, on the portable (MPFR) arithmetic, built
#                                as distributions build: a plain cmake call, CMake's default generator
#   ./quelmar.sh test-arm64      cross-build for aarch64, run the unit and widget tests under qemu
#   ./quelmar.sh test-windows    cross-build for Windows, run every test under Wine, build the installer
#   ./quelmar.sh build-web       build the core for WebAssembly and the page (prints the site's folder)
#   ./quelmar.sh test-web        build-web, then the core's tests under node and the page's in Chromium,
#                                Firefox and WebKit
#   ./quelmar.sh web             build-web, then serve the page on localhost (prints its address)
#   ./quelmar.sh fuzz [SECONDS]  build the fuzz targets with clang, run each (default 60 s)
#   ./quelmar.sh debian-package  the Debian source package (packaging/debian) built, checked by lintian
#                                and autopkgtest in a fresh Debian 13 root (.ci/debian_package.sh)
#   ./quelmar.sh check-format    fail if clang-format-14 would change any C++ file, or a linter finds
#                                anything in a shell, Python or JavaScript file (tools/lint.sh)
#   ./quelmar.sh release         every download of the tagged commit, with SHA256SUMS (signed when
#                                keys are set: docs/releasing.md), into dist/ ($QUELMAR_DIST_DIR), checked
set -euo pipefail
cd "$(dirname "$0")"

# The build folders, each named once; the commands that build elsewhere say so in their branch.
BUILD_DIR=${QUELMAR_BUILD_DIR:-build}
WINDOWS_BUILD_DIR=${QUELMAR_WINDOWS_BUILD_DIR:-build-windows}
WEB_BUILD_DIR=${QUELMAR_WEB_BUILD_DIR:-build-web}
# qt6-wayland: the program runs natively on a Wayland desktop instead of under XWayland.
# gettext and python3 turn po/ into the core's language table; appstream brings the rules by which
# msgfmt translates the metainfo.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libmpfr-dev doctest-dev fonts-wine fonts-liberation2 fonts-noto-cjk
                qt6-translations-l10n qt6-wayland gettext python3 appstream)
# locales-all: the German and English locales that the decimal mark's and the window's tests run under.
TEST_PACKAGES=(libbenchmark-dev xvfb xdotool xclip x11-utils imagemagick openbox python3
               desktop-file-utils appstream dpkg-dev file dbus-daemon at-spi2-core python3-pyatspi
               sway wtype grim wl-clipboard dbus-x11 lintian locales-all)
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# The browser build: emscripten, and what builds MPFR (over mini-gmp) for it from Debian's source packages
# (web/deps/build_wasm_deps.sh); g++ and doctest for the native build the differential test compares
# with; the three engines for the page's tests: Chromium, Firefox ESR (WebDriver BiDi over
# python3-websocket), WebKitGTK's MiniBrowser through webkit2gtk-driver under Xvfb, with xclip for its
# clipboard; fonts-wine for the Tahoma the page ships (cut down by python3-fonttools), fonts-noto-cjk
# for the Chinese and Japanese it draws with the system's fonts; gettext and python3 for the language
# table; locales-all for the German locale that WebKit takes its language from.
WEB_PACKAGES=(cmake ninja-build g++ emscripten nodejs doctest-dev libmpfr-dev dpkg-dev autoconf automake
              libtool m4 make chromium python3-websocket firefox-esr webkit2gtk-driver xvfb xclip fonts-wine
              python3-fonttools fonts-noto-cjk gettext python3 locales-all)
# The downloads and their checks: the .deb by dpkg-buildpackage from packaging/debian (debhelper),
# judged by lintian and installed in a Debian 13 root made by debootstrap; the Windows ones by NSIS, wixl and zip, the
# MSI's time and summary fixed by faketime and msitools' msibuild; the signatures by gnupg and
# osslsigncode (openssl for the tests' certificate); the apt repository by apt-ftparchive
# (apt-utils); a second build compared with diffoscope (tests/release/reproducible.sh).
RELEASE_PACKAGES=(dpkg-dev debhelper lintian git zip debootstrap wixl msitools faketime gnupg osslsigncode openssl
                  apt-utils diffoscope-minimal)
# The arm64 packages install beside the amd64 ones (multiarch); Qt's build tools stay the host's.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user qt6-base-dev:arm64 libmpfr-dev:arm64 libgl-dev:arm64)
# check-format: the C++ formatter and the linters of tools/lint.sh. npm fetches eslint at the
# versions of tools/eslint/package-lock.json (Debian's is too old for the page); a node from
# elsewhere may bring its own npm.
LINT_PACKAGES=(git clang-format-14 shellcheck flake8 nodejs)
# The Windows build needs no Qt: the MinGW-w64 cross compiler, Wine to run it, NSIS, wixl, msitools,
# faketime and zip for the installer, the MSI and the zip. Tahoma comes from fonts-wine, Times New
# Roman's stand-in from fonts-liberation2, Chinese and Japanese from fonts-noto-cjk; locales-all for
# the German locale the tests give Wine.
WINDOWS_PACKAGES=(cmake ninja-build python3 gettext g++-mingw-w64-x86-64 wine wine64 nsis wixl msitools faketime zip
                  doctest-dev fonts-wine fonts-liberation2 fonts-noto-cjk xvfb xdotool xclip x11-utils imagemagick
                  openbox locales-all)

# as_root and install_missing.
source tools/install_missing.sh

# build DIR PRESET [CMAKE ARGS]: configures DIR with a preset of CMakePresets.json, then builds.
build() {
    local dir=$1 preset=$2
    shift 2
    cmake --preset "$preset" -B "$dir" "$@"
    cmake --build "$dir" --parallel "$(nproc)"
}

# build_windows DIR [CMAKE ARGS]: the Windows build, with a Wine prefix of its own for whatever
# runs under Wine.
build_windows() {
    local dir=$1
    shift
    mkdir -p "$dir"
    # Wine's menu builder off, so nothing reaches the user's menus.
    WINEPREFIX=$(cd "$dir" && pwd)/wine-prefix
    export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d
    build "$dir" windows -DQUELMAR_WINE_PREFIX="$WINEPREFIX" "$@"
}

# build_web DIR [CMAKE ARGS]: the core for WebAssembly and the page over it; the site lands in
# DIR/site.
build_web() {
    local dir=$1 wasm_prefix
    shift
    install_missing "${WEB_PACKAGES[@]}"
    # emcc's tools need Debian's node modules.
    export NODE_PATH=/usr/share/nodejs
    wasm_prefix=$(web/deps/build_wasm_deps.sh | tail -n 1)
    # The WebAssembly MPFR is found in the cache, nothing of the host's; named exactly, so that a
    # build folder follows the script when its folder changes (a new key: new versions, another way
    # of building).
    build "$dir" web -DCMAKE_PREFIX_PATH="$wasm_prefix" -DCMAKE_FIND_ROOT_PATH="$wasm_prefix" \
        -DMPFR_INCLUDE_DIR="$wasm_prefix/include" -DMPFR_LIBRARY="$wasm_prefix/lib/libmpfr.a" "$@"
}

# RELEASE (the names, the version and the fixed time: tools/release_facts.sh)
source tools/release_facts.sh
source tools/release.sh

run_tests() {
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600
}

case "${1:-}" in
run)
    install_missing "${BUILD_PACKAGES[@]}"
    build "$BUILD_DIR" default
    # Qt 6.4 looks for a screen reader only at start-up; the switch lets one
    # started later find us.
    exec env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$BUILD_DIR/app/quelmar"
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build "$BUILD_DIR" default
    run_tests
    ;;
sanitize)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    BUILD_DIR=${QUELMAR_SANITIZE_BUILD_DIR:-build-asan}
    build "$BUILD_DIR" sanitizers
    # Any report ends the test that made it; leaks count. The suppressions cover system
    # libraries only (see the file).
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    run_tests
    ;;
test-portable)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    BUILD_DIR=${QUELMAR_PORTABLE_BUILD_DIR:-build-portable}
    # No preset and no environment of ours: the way a distribution builds and tests. A folder that
    # an earlier version configured with the preset's Ninja is made anew.
    if grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
        rm -rf "$BUILD_DIR"
    fi
    cmake -S . -B "$BUILD_DIR" -DQUELMAR_EXTENDED=portable -DQUELMAR_BENCH=OFF \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="${QUELMAR_WARNINGS_AS_ERRORS:-OFF}"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
    cd "$BUILD_DIR"
    ctest --output-on-failure --timeout 600
    ;;
test-arm64)
    dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64
    install_missing "${BUILD_PACKAGES[@]}" "${ARM64_PACKAGES[@]}"
    BUILD_DIR=${QUELMAR_ARM64_BUILD_DIR:-build-arm64}
    build "$BUILD_DIR" arm64
    # Each test program runs under qemu-aarch64, the toolchain file's emulator. Left out: the
    # end-to-end runs, whose driver starts the program directly, not through the emulator, and
    # the install and package checks, which expect a package of the host's architecture.
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -LE e2e \
        -E '^(install|package)_validation$'
    ;;
test-windows)
    install_missing "${WINDOWS_PACKAGES[@]}"
    build_windows "$WINDOWS_BUILD_DIR"
    # The tests start their own displays; none of theirs should open on the user's.
    unset DISPLAY WAYLAND_DISPLAY
    # One wineserver serves the whole run, ended with everything it runs however the run ends.
    # The prefix is made first, under a wineserver of its own that ends with it. Wine's system
    # processes then start once, before CTest: started by a test, they would hold its output open.
    tests/win32/wine_prefix.sh
    wineserver -w
    wineserver -p
    trap 'wineserver -k' EXIT
    # Under the German locale that most tests give Wine: Wine moves the prefix's regional settings
    # to a process's locale when it differs from the last one, and the first program after such
    # a move still reads the old decimal mark (e2e_windows_calculate, run first, saw "984.37").
    LC_ALL=de_DE.UTF-8 wineboot >/dev/null 2>&1
    cd "$WINDOWS_BUILD_DIR"
    ctest --output-on-failure --timeout 600
    ;;
build-web | test-web | web)
    build_web "$WEB_BUILD_DIR"
    if [ "$1" = build-web ]; then
        echo "site: $WEB_BUILD_DIR/site"
        exit 0
    fi
    if [ "$1" = web ]; then
        echo "Quelmar, at the address below (Ctrl+C ends the server):"
        exec tools/serve_site.py "$WEB_BUILD_DIR/site" quelmar.html
    fi
    cd "$WEB_BUILD_DIR"
    ctest --output-on-failure --timeout 600
    ;;
fuzz)
    install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    exec fuzz/run.sh "${2:-60}"
    ;;
debian-package)
    install_missing git gnupg dpkg-dev debootstrap
    exec .ci/debian_package.sh
    ;;
release)
    install_missing "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
    shift
    release "$@"
    ;;
check-format)
    install_missing "${LINT_PACKAGES[@]}"
    command -v npm >/dev/null || install_missing npm
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
    tools/lint.sh
    ;;
*)
    echo "usage: $0 run|test|sanitize|test-portable|test-arm64|test-windows|build-web|test-web|web|fuzz [SECONDS]|debian-package|check-format|release" >&2
    exit 2
    ;;
esac
