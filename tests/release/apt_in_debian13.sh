#!/usr/bin/env bash
# The signed apt repository of a release (DIST_DIR/apt/) as a Debian 13 user meets it, in the root
# that .ci/test-debian13.sh makes, served over http on 127.0.0.1:
#   - added as the README says (keyring in /usr/share/keyrings/, a sources entry with signed-by=),
#     `apt update` and `apt install quelmar` install this release's package;
#   - a repository with a newer version, signed with the same key, is upgraded to;
#   - a repository signed with another key is refused, and so is one whose Packages was changed
#     after signing: apt update fails and offers nothing of it.
# Needs root, and the release's signing key (run under with_test_keys.sh): the newer and the
# changed repositories are made here.
#   apt_in_debian13.sh DIST_DIR
# QUELMAR_ROOT_DIR sets the root (default build-trixie-root/ in the checkout).
set -euo pipefail

checkout=$(cd "$(dirname "$0")/../.." && pwd)
source "$checkout/tools/release_facts.sh"
. "$checkout/.ci/debian_root.sh"
dist=$(cd "$1" && pwd)
version=$(release_version "$checkout")
# What dpkg reports of the package: the Debian version.
installed_version=$(release_debian_version "$version")
root=$(release_debian_root "$checkout" trixie)
[ "$(id -u)" -eq 0 ] || { echo "FAIL: $0 needs root (chroot, mount)" >&2; exit 1; }
[ -f "$dist/apt/InRelease" ] || { echo "FAIL: no signed repository in $dist/apt" >&2; exit 1; }
: "${QUELMAR_GPG_KEY:?the key of the release: run under with_test_keys.sh}"
if [ ! -f "$root/etc/debian_version" ] || [ -e "$root/debootstrap" ]; then
    debian_root_make "$root" trixie
fi

work=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    rm -f "$root/etc/apt/sources.list.d/quelmar.list" "$root/usr/share/keyrings/$RELEASE_APT_KEYRING"
    debian_root_unmount "$root"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# repository NAME DEB [GNUPGHOME]: a flat repository of DEB in $work/site/NAME, signed with the
# release's key, or with the key of GNUPGHOME, as the release makes its own.
repository() {
    local name=$1 deb=$2 home=${3:-$GNUPGHOME} key=$QUELMAR_GPG_KEY
    [ -z "${3:-}" ] || key=$(GNUPGHOME=$home gpg --batch --with-colons --list-secret-keys 2>/dev/null |
                             awk -F: '$1 == "fpr" {print $10; exit}')
    mkdir -p "$work/site/$name"
    cp "$deb" "$work/site/$name/"
    GNUPGHOME=$home bash "$checkout/tools/apt_repository.sh" "$work/site/$name" "$key"
}

# A newer version of the same package: the release's .deb with another version in its control file.
deb=$dist/apt/$(release_deb "$version")
dpkg-deb --raw-extract "$deb" "$work/newer"
sed -i "s/^Version: .*/Version: $installed_version+1/" "$work/newer/DEBIAN/control"
dpkg-deb --root-owner-group --build "$work/newer" "$work/quelmar_$installed_version+1.deb" >/dev/null

mkdir -p "$work/site"
cp -r "$dist/apt" "$work/site/release"
repository newer "$work/quelmar_$installed_version+1.deb"
mkdir -m 700 "$work/stranger"
GNUPGHOME=$work/stranger gpg --batch --quiet --passphrase '' \
    --quick-generate-key "Stranger <stranger@quelmar.invalid>" ed25519 sign never 2>/dev/null
repository stranger "$work/quelmar_$installed_version+1.deb" "$work/stranger"
GNUPGHOME=$work/stranger gpgconf --kill all
repository tampered "$work/quelmar_$installed_version+1.deb"
# After signing: the Packages entry now claims another size, as a changed package would.
sed -i 's/^Size: .*/Size: 1/' "$work/site/tampered/Packages"
gzip -9 -n -k -f "$work/site/tampered/Packages"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$work/site" "$port" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
    sleep 0.2
done

# As the README tells a user: the keyring and one sources line naming it.
cp "$dist/apt/$RELEASE_APT_KEYRING" "$root/usr/share/keyrings/"
debian_root_mount "$root"
start=$SECONDS
# shellcheck disable=SC2016  # the script is expanded by the root's shell, not by this one
debian_root_run "$root" '
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
use() {
    echo "deb [signed-by=/usr/share/keyrings/'"$RELEASE_APT_KEYRING"'] http://127.0.0.1:'"$port"'/$1 ./" \
        >/etc/apt/sources.list.d/quelmar.list
}
installed() { dpkg-query -W -f="\${Status} \${Version}" quelmar 2>/dev/null || true; }

use release
apt-get update -qq || fail "apt update with the release repository"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq quelmar >/dev/null || fail "apt install quelmar"
[ "$(installed)" = "install ok installed '"$installed_version"'" ] || fail "installed: $(installed)"
command -v quelmar >/dev/null || fail "no quelmar command after apt install"

for refused in stranger tampered; do
    use $refused
    if apt-get update -qq >/tmp/apt.log 2>&1; then
        cat /tmp/apt.log >&2
        fail "apt update took the $refused repository"
    fi
    apt-get install --only-upgrade -y -qq quelmar >/dev/null 2>&1 || true
    [ "$(installed)" = "install ok installed '"$installed_version"'" ] || fail "the $refused repository upgraded quelmar"
done

use newer
apt-get update -qq || fail "apt update with the newer repository"
DEBIAN_FRONTEND=noninteractive apt-get upgrade -y -qq >/dev/null || fail "apt upgrade"
[ "$(installed)" = "install ok installed '"$installed_version"'+1" ] || fail "after apt upgrade: $(installed)"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq quelmar >/dev/null
rm -f /etc/apt/sources.list.d/quelmar.list /var/lib/apt/lists/127.0.0.1_*
'
echo "the signed apt repository installed, upgraded and refused what it must on Debian 13 in $((SECONDS - start)) s"
