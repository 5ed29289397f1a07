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

suite=${QUELMAR_SUITE:-trixie}
mirror=http://deb.debian.org/debian
root=$(realpath -m "${QUELMAR_ROOT_DIR:-build-$suite-root}")
checkout=$PWD

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, mount, chroot)" >&2; exit 1; }
if ! command -v debootstrap >/dev/null || ! command -v git >/dev/null; then
    apt-get update
    # Another apt run on the machine holds the lock for a while: wait for it.
    DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 debootstrap git
fi

# Everything mounted below the root, deepest first.
mounts_below() {
    awk -v root="$root" '$2 == root || index($2, root "/") == 1 {print $2}' /proc/self/mounts |
        sort -r
}
unmount_all() {
    local target
    for target in $(mounts_below); do
        umount "$target" || umount --lazy "$target"
    done
}

# A run that was killed can leave its mounts behind: never delete through them.
unmount_all
if [ -n "$(mounts_below)" ]; then
    echo "$0: cannot unmount below $root" >&2
    exit 1
fi
# Only ever remove what an earlier run made: an empty folder or a (partial) debootstrap root.
if [ -e "$root" ] && [ -n "$(ls -A "$root")" ] &&
   [ ! -e "$root/debootstrap" ] && [ ! -e "$root/etc/debian_version" ]; then
    echo "$0: $root holds something else than a Debian root; not removing it" >&2
    exit 1
fi
rm -rf --one-file-system "$root"

start=$SECONDS
debootstrap --variant=minbase "$suite" "$root" "$mirror"
echo "debootstrap of $suite took $((SECONDS - start)) s"
# The root only needs to resolve Debian's archive.
cp /etc/resolv.conf "$root/etc/resolv.conf"

# Committed work only, as a fresh clone would have it; the host's build folders stay outside.
if [ -n "$(git status --porcelain)" ]; then
    echo "note: uncommitted changes are not part of the run" >&2
fi
git clone --quiet --no-checkout "$checkout" "$root/root/quelmar"
git -C "$root/root/quelmar" checkout --quiet --detach "$(git rev-parse HEAD)"

trap unmount_all EXIT
# A signal ends the script through its EXIT trap too.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
mount -t proc proc "$root/proc"
# Recursive binds, made slaves so that nothing unmounted in the root reaches the host.
for fs in sys dev; do
    mount --rbind "/$fs" "$root/$fs"
    mount --make-rslave "$root/$fs"
done

# A login's plain environment, not the host's: no locale, no display, no build settings but
# CI's warnings-as-errors switch.
start=$SECONDS
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    QUELMAR_WARNINGS_AS_ERRORS="${QUELMAR_WARNINGS_AS_ERRORS:-}" \
    /bin/bash -c 'cd /root/quelmar && ./quelmar.sh test'
echo "./quelmar.sh test on $suite passed in $((SECONDS - start)) s"
