#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what landed there.
#   install_validation.sh CMAKE BUILD_DIR BINDIR LIBEXECDIR DATADIR
set -euo pipefail

cmake=$1 build_dir=$2 bindir=$3 libexecdir=$4 datadir=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! env -u DESTDIR "$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2; exit 1
fi
bash "$(dirname "$0")/check_installed_tree.sh" "$prefix" "$prefix" "$bindir" "$libexecdir" "$datadir" \
    "$build_dir/languages.txt"
