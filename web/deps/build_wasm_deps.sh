#!/usr/bin/env bash
# Builds MPFR for WebAssembly from Debian's own source packages, over mini-gmp (GMP's one-file
# subset, from Debian's GMP source), and keeps it in a cache outside the checkout, one folder per
# pair of source versions and emscripten version (a new emscripten may compile them differently,
# and its libc must match theirs):
#   ${QUELMAR_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quelmar/wasm}/mpfr-<ver>_mini-gmp-<ver>_emscripten-<ver>/
# Why mini-gmp: the core's MPFR numbers are 64 bits (two limbs) at most, where GMP's fast large-
# operand algorithms never run, yet its division links them all in. mini-gmp has only the
# schoolbook ones.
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
PREFIX=$CACHE_ROOT/mpfr-${MPFR_VERSION#*:}_mini-gmp-${GMP_VERSION#*:}_emscripten-${EMSCRIPTEN_VERSION#*:}
STAMP=$PREFIX/.complete

if [ "${1:-}" = "--prefix" ]; then
    [ -f "$STAMP" ] || { echo "no WebAssembly MPFR in $PREFIX: run $0" >&2; exit 1; }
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

echo "building MPFR with mini-gmp for WebAssembly" >&2
(
    cd "$WORK/mpfr4-src"
    CFLAGS="$FLAGS" emconfigure ./configure --host=none --disable-shared --enable-static \
        --with-mini-gmp="$WORK/gmp-src/mini-gmp" --prefix="$PREFIX" >/dev/null
    emmake make -j"$JOBS" -C src >/dev/null
    emmake make -C src install DESTDIR="$STAGE" >/dev/null
    # What MPFR's doc/mini-gmp asks of every user of this mpfr.h, written into it, so that the
    # core includes it as it includes the system's: the switch to mini-gmp, the limb's width (as
    # MPFR's configure found it) and the random state type that mini-gmp lacks.
    limb_bits=$(sed -n '/-DGMP_NUMB_BITS=/{s/.*-DGMP_NUMB_BITS=\([0-9]\+\).*/\1/p;q}' src/Makefile)
    [ -n "$limb_bits" ] || limb_bits=$(sed -n 's/^#define GMP_NUMB_BITS \([0-9]\+\)$/\1/p' \
        "$WORK/gmp-src/mini-gmp/mini-gmp.h")
    [ -n "$limb_bits" ] || { echo "MPFR's configure found no limb width" >&2; exit 1; }
    header=$STAGE$PREFIX/include/mpfr.h
    {
        printf '/* MPFR over mini-gmp (web/deps/build_wasm_deps.sh). */\n'
        printf '#ifndef QUELMAR_MPFR_MINI_GMP\n#define QUELMAR_MPFR_MINI_GMP 1\n'
        printf '#define MPFR_USE_MINI_GMP 1\n#include <mini-gmp.h>\n'
        printf '#ifndef GMP_NUMB_BITS\n#define GMP_NUMB_BITS %s\n#endif\n' "$limb_bits"
        printf 'typedef long int gmp_randstate_t[1];\n#endif\n\n'
        cat "$header"
    } >"$header.new"
    mv "$header.new" "$header"
) >&2

# libtool archives name the build's folders; the static libraries and headers are all CMake needs.
rm -f "$STAGE$PREFIX"/lib/*.la
{ [ -f "$STAGE$PREFIX/lib/libmpfr.a" ] && [ -f "$STAGE$PREFIX/include/mini-gmp.h" ] &&
    [ -f "$STAGE$PREFIX/include/mpfr.h" ]; } ||
    { echo "the WebAssembly MPFR build is incomplete" >&2; exit 1; }
printf 'gmp %s\nmpfr4 %s\nemscripten %s\n' "$GMP_VERSION" "$MPFR_VERSION" "$EMSCRIPTEN_VERSION" \
    >"$STAGE$PREFIX/.complete"
rm -rf "$PREFIX"
mv -T "$STAGE$PREFIX" "$PREFIX"
echo "$PREFIX"
