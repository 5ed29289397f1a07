#!/usr/bin/env bash
# Builds GMP and MPFR for WebAssembly from Debian's own source packages and keeps them in a cache
# outside the checkout, one folder per pair of source versions and emscripten version (a new
# emscripten may compile them differently, and its libc must match theirs):
#   ${QUELMAR_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quelmar/wasm}/gmp-<ver>_mpfr-<ver>_emscripten-<ver>/
# A complete folder is reused as it is. The last line printed is the folder (the prefix for CMake).
#   web/deps/build_wasm_deps.sh            build if missing, print the prefix
#   web/deps/build_wasm_deps.sh --prefix   print the prefix only (fails when it is not built)
#   web/deps/build_wasm_deps.sh --install  install the packages it needs, build nothing (so that a
#                                          build started later in the background needs no apt)
set -euo pipefail

CACHE_ROOT=${QUELMAR_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quelmar/wasm}
JOBS=${QUELMAR_WASM_DEPS_JOBS:-2}
PACKAGES=(emscripten dpkg-dev autoconf automake libtool m4 make gcc libgmp-dev libmpfr-dev)

# as_root and install_missing.
source "$(dirname "$0")/../../tools/install_missing.sh"

# The source version behind the installed development package: the system's archive carries
# exactly that source, and the cache key follows the system's own GMP and MPFR.
source_version() {
    # The build machine's own architecture: an arm64 cross build installs the same package beside it.
    dpkg-query -W -f='${source:Version}' "$1:$(dpkg --print-architecture)"
}

# deb-src lines for every deb entry of the system's sources, one-line and deb822 alike.
deb_src_lines() {
    local file
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' /etc/apt/sources.list
    fi
    for file in /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] && sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Stanzas are separated by blank lines; only the fields apt needs are kept.
        awk '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
                    printf "Types: deb-src\nURIs: %s\nSuites: %s\n", uris, suites
                    if (comps != "") printf "Components: %s\n", comps
                    # A key file is kept; a key written into the stanza spans lines, and
                    # apt then falls back on its trusted keyrings.
                    if (signed ~ /^\//) printf "Signed-By: %s\n", signed
                    printf "\n"
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { flush(); next }
            { key = tolower($1); sub(/^[^:]*:[[:space:]]*/, "") }
            key == "types:" { types = $0 }
            key == "uris:" { uris = $0 }
            key == "suites:" { suites = $0 }
            key == "components:" { comps = $0 }
            key == "signed-by:" { signed = $0 }
            key == "enabled:" { enabled = tolower($0) }
            END { flush() }
        ' "$file" >"$APT_DIR/sources.list.d/$(basename "$file")"
    done
}

# apt with a configuration of its own: the system's sources, lists and caches stay untouched.
private_apt() {
    local tool=$1
    shift
    "$tool" -o Dir::Etc::SourceList="$APT_DIR/sources.list" \
        -o Dir::Etc::SourceParts="$APT_DIR/sources.list.d" \
        -o Dir::State::Lists="$APT_DIR/lists" \
        -o Dir::Cache="$APT_DIR/cache" \
        -o APT::Sandbox::User=root \
        "$@"
}

fetch_source() {
    local package=$1 version=$2
    (cd "$WORK" && private_apt apt-get source --download-only -q "$package=$version" >&2)
    local dsc
    dsc=$(ls "$WORK"/"${package}"_*.dsc)
    # apt has checked the files against the archive's signed index; the .dsc's own signature
    # needs the maintainers' keys, which dpkg-source only warns about.
    dpkg-source -x "$dsc" "$WORK/$package-src" >&2
}

install_missing "${PACKAGES[@]}"
[ "${1:-}" = "--install" ] && exit 0
GMP_VERSION=$(source_version libgmp-dev)
MPFR_VERSION=$(source_version libmpfr-dev)
EMSCRIPTEN_VERSION=$(dpkg-query -W -f='${Version}' emscripten)
# Epochs and colons make poor folder names.
PREFIX=$CACHE_ROOT/gmp-${GMP_VERSION#*:}_mpfr-${MPFR_VERSION#*:}_emscripten-${EMSCRIPTEN_VERSION#*:}
STAMP=$PREFIX/.complete

if [ "${1:-}" = "--prefix" ]; then
    [ -f "$STAMP" ] || { echo "no WebAssembly GMP/MPFR in $PREFIX: run $0" >&2; exit 1; }
    echo "$PREFIX"
    exit 0
fi

mkdir -p "$CACHE_ROOT"
# One build at a time; a second caller waits and then finds the prefix complete.
exec 9>"$CACHE_ROOT/.lock"
flock 9
if [ -f "$STAMP" ]; then
    echo "$PREFIX"
    exit 0
fi
# Left by a build that was killed; none runs now, the lock is ours.
rm -rf "$CACHE_ROOT"/.build.*

# Everything happens under a temporary folder beside the cache (same file system), and the
# finished prefix is renamed into place: an interrupted build leaves no half prefix behind.
WORK=$(mktemp -d "$CACHE_ROOT/.build.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
APT_DIR=$WORK/apt
mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
: >"$APT_DIR/sources.list"
deb_src_lines >>"$APT_DIR/sources.list"
echo "fetching gmp $GMP_VERSION and mpfr4 $MPFR_VERSION source packages" >&2
private_apt apt-get update -q >&2
fetch_source gmp "$GMP_VERSION"
fetch_source mpfr4 "$MPFR_VERSION"

export NODE_PATH=/usr/share/nodejs
STAGE=$WORK/stage
# Built for the final prefix and installed under DESTDIR, so no file names the temporary folder.
FLAGS="-O2"

echo "building GMP for WebAssembly" >&2
(
    cd "$WORK/gmp-src"
    # The dfsg source drops doc/, which the shipped configure still names.
    autoreconf -fi >/dev/null 2>&1
    CC_FOR_BUILD=gcc CFLAGS="$FLAGS" emconfigure ./configure --host=none --disable-assembly \
        --disable-shared --enable-static --disable-cxx --prefix="$PREFIX" >/dev/null
    emmake make -j"$JOBS" >/dev/null
    emmake make install DESTDIR="$STAGE" >/dev/null
) >&2

echo "building MPFR for WebAssembly" >&2
(
    cd "$WORK/mpfr4-src"
    CFLAGS="$FLAGS" emconfigure ./configure --host=none --disable-shared --enable-static \
        --with-gmp-include="$STAGE$PREFIX/include" --with-gmp-lib="$STAGE$PREFIX/lib" \
        --prefix="$PREFIX" >/dev/null
    emmake make -j"$JOBS" -C src >/dev/null
    emmake make -C src install DESTDIR="$STAGE" >/dev/null
) >&2

# libtool archives name the build's folders; the static libraries and headers are all CMake needs.
rm -f "$STAGE$PREFIX"/lib/*.la
{ [ -f "$STAGE$PREFIX/lib/libgmp.a" ] && [ -f "$STAGE$PREFIX/lib/libmpfr.a" ] &&
    [ -f "$STAGE$PREFIX/include/gmp.h" ] && [ -f "$STAGE$PREFIX/include/mpfr.h" ]; } ||
    { echo "the WebAssembly GMP/MPFR build is incomplete" >&2; exit 1; }
printf 'gmp %s\nmpfr4 %s\nemscripten %s\n' "$GMP_VERSION" "$MPFR_VERSION" "$EMSCRIPTEN_VERSION" \
    >"$STAGE$PREFIX/.complete"
rm -rf "$PREFIX"
mv -T "$STAGE$PREFIX" "$PREFIX"
echo "$PREFIX"
