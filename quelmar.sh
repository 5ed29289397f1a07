#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Quelmar, and runs it or its tests.
#   ./quelmar.sh run    install what is missing, build, start the calculator
#   ./quelmar.sh test   install what is missing, build, run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${QUELMAR_BUILD_DIR:-build}
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev fonts-wine fonts-liberation2)
TEST_PACKAGES=(libbenchmark-dev xvfb xdotool xclip x11-utils imagemagick openbox python3
               desktop-file-utils appstream)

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
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
