#!/usr/bin/env bash
# The installed_command scenario on the quelmar command as a user gets it: installed with
# `cmake --install` into a scratch prefix, or unpacked from the Debian package.
#   installed_command.sh install CMAKE BUILD_DIR BINDIR OUTDIR
#   installed_command.sh package CPACK BUILD_DIR OUTDIR
set -euo pipefail

kind=$1 tool=$2 build_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $kind in
install)
    bindir=$4 outdir=$5
    env -u DESTDIR "$tool" --install "$build_dir" --prefix "$work/prefix" >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }
    command=$work/prefix/$bindir/quelmar
    ;;
package)
    outdir=$4
    (cd "$build_dir" && "$tool" -G DEB -B "$work/out") >"$work/log" 2>&1 ||
        { cat "$work/log" >&2; echo "FAIL: cpack -G DEB" >&2; exit 1; }
    dpkg-deb --extract "$work"/out/quelmar_*.deb "$work/root"
    command=$work/root/usr/bin/quelmar
    ;;
*)
    echo "usage: $0 install|package ..." >&2
    exit 2
    ;;
esac
# Not exec: the trap removes the scratch tree afterwards.
python3 "$(dirname "$0")/run_e2e.py" "$command" "$outdir" installed_command
