# shellcheck shell=bash
# Sourced by the scripts that work in a Debian root made by debootstrap: making the root,
# mounting what programs in it need, running a command there with a login's plain environment,
# and unmounting again. Each function takes the root's absolute path first.

debian_root_mirror=http://deb.debian.org/debian

# Everything mounted below ROOT, deepest first.
debian_root_mounts_below() {
    awk -v root="$1" '$2 == root || index($2, root "/") == 1 {print $2}' /proc/self/mounts | sort -r
}

debian_root_unmount() {
    local target
    for target in $(debian_root_mounts_below "$1"); do
        umount "$target" || umount --lazy "$target"
    done
}

# debian_root_make ROOT SUITE: a fresh minimal root of SUITE in ROOT, in place of an earlier one.
debian_root_make() {
    local root=$1 suite=$2 start=$SECONDS
    if ! command -v debootstrap >/dev/null; then
        apt-get update
        # Another apt run on the machine holds the lock for a while: wait for it.
        DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=600 debootstrap
    fi
    # A run that was killed can leave its mounts behind: never delete through them.
    debian_root_unmount "$root"
    if [ -n "$(debian_root_mounts_below "$root")" ]; then
        echo "cannot unmount below $root" >&2
        return 1
    fi
    # Only ever remove what an earlier run made: an empty folder or a (partial) debootstrap root.
    if [ -e "$root" ] && [ -n "$(ls -A "$root")" ] &&
       [ ! -e "$root/debootstrap" ] && [ ! -e "$root/etc/debian_version" ]; then
        echo "$root holds something else than a Debian root; not removing it" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
    debootstrap --variant=minbase "$suite" "$root" "$debian_root_mirror"
    echo "debootstrap of $suite took $((SECONDS - start)) s"
    # The root only needs to resolve Debian's archive.
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# Mounts /proc, /sys and /dev in ROOT; the caller unmounts with debian_root_unmount (in its EXIT trap).
debian_root_mount() {
    local root=$1 fs
    mount -t proc proc "$root/proc"
    # Recursive binds, made slaves so that nothing unmounted in the root reaches the host.
    for fs in sys dev; do
        mount --rbind "/$fs" "$root/$fs"
        mount --make-rslave "$root/$fs"
    done
}

# debian_root_run ROOT SCRIPT [NAME=VALUE...]: SCRIPT under bash in ROOT with a login's plain
# environment, not the host's: no locale, no display, only the settings given.
debian_root_run() {
    local root=$1 script=$2
    shift 2
    chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" /bin/bash -c "$script"
}
