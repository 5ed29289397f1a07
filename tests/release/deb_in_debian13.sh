#!/usr/bin/env bash
# Installs the .deb with apt in the Debian 13 root that .ci/debian_package.sh makes (made here
# the same way when it is missing), so that its dependencies must resolve among Debian 13's
# packages, then starts the installed quelmar command on an X server in the root and waits for
# its window. The package is purged again afterwards. Needs root.
#   deb_in_debian13.sh DEB
# QUELMAR_ROOT_DIR sets the root (default build-trixie-root/ in the checkout).
set -euo pipefail

deb=$(realpath "$1")
checkout=$(cd "$(dirname "$0")/../.." && pwd)
. "$checkout/.ci/debian_root.sh"
source "$checkout/tools/release_facts.sh"
root=$(release_debian_root "$checkout" trixie)

[ "$(id -u)" -eq 0 ] || { echo "FAIL: $0 needs root (chroot, mount)" >&2; exit 1; }
if [ ! -f "$root/etc/debian_version" ] || [ -e "$root/debootstrap" ]; then
    debian_root_make "$root" trixie
fi
release=$(cut -d. -f1 "$root/etc/debian_version")
[ "$release" = 13 ] || [ "$release" = trixie/sid ] ||
    { echo "FAIL: $root is Debian $(cat "$root/etc/debian_version"), not 13" >&2; exit 1; }

trap 'rm -f "$root/tmp/$(basename "$deb")"; debian_root_unmount "$root"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
cp "$deb" "$root/tmp/"
debian_root_mount "$root"

start=$SECONDS
# shellcheck disable=SC2016  # the script is expanded by the root's shell, not by this one
debian_root_run "$root" '
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# Xvfb and xdotool only for the check; the package brings everything the program needs.
apt-get install -y -qq --no-install-recommends xvfb xdotool >/tmp/apt.log 2>&1 ||
    { cat /tmp/apt.log >&2; echo "FAIL: apt-get install xvfb xdotool" >&2; exit 1; }
# Recommends too, as apt installs for a user.
apt-get install -y -qq "/tmp/$DEB" >/tmp/apt.log 2>&1 ||
    { cat /tmp/apt.log >&2; echo "FAIL: apt-get install $DEB" >&2; exit 1; }
dpkg-query -W -f="\${Package} \${Version} \${Status}\n" quelmar
for file in /usr/bin/quelmar /usr/share/man/man1/quelmar.1.gz /usr/share/doc/quelmar/changelog.gz \
            /usr/share/doc/quelmar/copyright; do
    [ -f "$file" ] || { echo "FAIL: $file not installed" >&2; exit 1; }
done

# Xvfb picks a free display and writes its number once it accepts clients.
rm -f /tmp/xvfb.display
Xvfb -displayfd 3 -nolisten tcp 3>/tmp/xvfb.display >/tmp/xvfb.log 2>&1 &
xvfb=$!
program=
cleanup() { [ -z "$program" ] || kill "$program" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
display=
for _ in $(seq 100); do
    display=$(cat /tmp/xvfb.display 2>/dev/null || true)
    [ -n "$display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[ -n "$display" ] || { cat /tmp/xvfb.log >&2; echo "FAIL: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=:$display

# The command as the menu entry starts it, on X11 through the xcb plugin the package depends on.
quelmar >/tmp/quelmar.log 2>&1 &
program=$!
window=
for _ in $(seq 60); do
    window=$(xdotool search --name "^Quelmar\$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.5
done
if [ -z "$window" ]; then
    cat /tmp/quelmar.log >&2
    echo "FAIL: the installed quelmar showed no window" >&2
    exit 1
fi
echo "window \"$(xdotool getwindowname "$window")\" of the installed program opened"
# Mapped and still running: the window is shown, not a flash before a crash.
timeout 30 xdotool search --sync --onlyvisible --name "^Quelmar\$" >/dev/null ||
    { cat /tmp/quelmar.log >&2; echo "FAIL: the window was never shown" >&2; exit 1; }
kill -0 "$program" || { cat /tmp/quelmar.log >&2; echo "FAIL: quelmar ended by itself" >&2; exit 1; }
cleanup
apt-get purge -y -qq quelmar >/dev/null
' DEB="$(basename "$deb")"
echo "the .deb installed and started on Debian 13 in $((SECONDS - start)) s"
