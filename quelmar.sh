#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Quelmar, and runs it or its tests.
#   ./quelmar.sh run             install what is missing, build, start the calculator
#   ./quelmar.sh test            install what is missing, build, run the whole test suite
#   ./quelmar.sh sanitize        the whole test suite again, built with AddressSanitizer and UBSan
#   ./quelmar.sh fuzz [SECONDS]  build the fuzz targets with clang, run each (default 60 s)
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${QUELMAR_BUILD_DIR:-build}
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev fonts-wine fonts-liberation2 qt6-translations-l10n)
TEST_PACKAGES=(libbenchmark-dev xvfb xdotool xclip x11-utils imagemagick openbox python3
               desktop-file-utils appstream dpkg-dev)
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

build() {
    cmake -S . -B "$BUILD_DIR" -G Ninja "$@"
    cmake --build "$BUILD_DIR" --parallel
}

run_tests() {
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600
}

case "${1:-}" in
run)
    install_missing "${BUILD_PACKAGES[@]}"
    build
    # The input fields only ever produce a decimal comma.
    exec env LC_NUMERIC=de_DE.UTF-8 "$BUILD_DIR/app/quelmar"
    ;;
test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build
    run_tests
    ;;
sanitize)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    BUILD_DIR=${QUELMAR_SANITIZE_BUILD_DIR:-build-asan}
    build -DQUELMAR_SANITIZE=ON -DQUELMAR_BENCH=OFF
    # Any report ends the test that made it; leaks count. The suppressions cover system
    # libraries only (see the file).
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    run_tests
    ;;
fuzz)
    install_missing "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    exec fuzz/run.sh "${2:-60}"
    ;;
*)
    echo "usage: $0 run|test|sanitize|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
