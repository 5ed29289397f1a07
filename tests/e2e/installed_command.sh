#!/usr/bin/env bash
# The installed_command scenario on the quelmar command as `cmake --install` puts it into a
# scratch prefix.
#   installed_command.sh CMAKE BUILD_DIR BINDIR OUTDIR
set -euo pipefail

cmake=$1 build_dir=$2 bindir=$3 outdir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
env -u DESTDIR "$cmake" --install "$build_dir" --prefix "$work/prefix" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }
# Not exec: the trap removes the scratch tree afterwards.
python3 "$(dirname "$0")/run_e2e.py" "$work/prefix/$bindir/quelmar" "$outdir" installed_command
