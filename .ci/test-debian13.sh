#!/usr/bin/env bash
# The README's test command on a fresh Debian 13 (trixie): debootstraps a minimal root from
# Debian's archive, puts a clean clone of this checkout's HEAD into it, and runs
# `./quelmar.sh test` there in a chroot. Needs root on an amd64 Debian machine.
#   .ci/test-debian13.sh
# QUELMAR_SUITE=bookworm runs the same on a fresh Debian 12; QUELMAR_ROOT_DIR sets where the
# root is made (default build-<suite>-root/ in this checkout). The root is made anew on every
# run and stays afterwards for a look inside; the next run removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/debian_root.sh

suite=${QUELMAR_SUITE:-trixie}
root=$(realpath -m "${QUELMAR_ROOT_DIR:-build-$suite-root}")
checkout=$PWD

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, mount, chroot)" >&2; exit 1; }
if ! command -v git >/dev/null; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 git
fi

debian_root_make "$root" "$suite"

# Committed work only, as a fresh clone would have it; the host's build folders stay outside.
if [ -n "$(git status --porcelain)" ]; then
    echo "note: uncommitted changes are not part of the run" >&2
fi
git clone --quiet --no-checkout "$checkout" "$root/root/quelmar"
git -C "$root/root/quelmar" checkout --quiet --detach "$(git rev-parse HEAD)"

trap 'debian_root_unmount "$root"' EXIT
# A signal ends the script through its EXIT trap too.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
debian_root_mount "$root"

# CI's warnings-as-errors switch is the one build setting that goes in.
start=$SECONDS
debian_root_run "$root" 'cd /root/quelmar && ./quelmar.sh test' \
    QUELMAR_WARNINGS_AS_ERRORS="${QUELMAR_WARNINGS_AS_ERRORS:-}"
echo "./quelmar.sh test on $suite passed in $((SECONDS - start)) s"
