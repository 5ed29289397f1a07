#!/usr/bin/env bash
# The Debian source package as Debian's builders make it: debootstraps a minimal root from
# Debian's archive, puts the release's source tarball of this checkout's HEAD into it as the
# .orig.tar.gz with packaging/debian as its debian/, installs the build dependencies, and runs
# dpkg-buildpackage there without network (dh_auto_test runs the suite but the tests that need a
# display server), then lintian --pedantic, the package's checks (tests/package_validation.sh) and autopkgtest.
# Needs root on an amd64 Debian machine, and the release's OpenPGP key for debian/upstream/
# (run under tests/release/with_test_keys.sh for a test).
#   .ci/debian_package.sh
# QUELMAR_SUITE=bookworm makes the same on a fresh Debian 12; QUELMAR_ROOT_DIR sets where the
# root is made (default build-<suite>-root/ in this checkout). The root is made anew on every run
# and stays afterwards for a look inside (the packages and logs in /root/package); the next run
# removes it.
set -euo pipefail
cd "$(dirname "$0")/.."
. .ci/debian_root.sh
source tools/release_facts.sh

suite=${QUELMAR_SUITE:-trixie}
root=$(release_debian_root "$PWD" "$suite")

[ "$(id -u)" -eq 0 ] || { echo "$0: needs root (debootstrap, mount, chroot)" >&2; exit 1; }
: "${QUELMAR_GPG_KEY:?the release key for debian/upstream/signing-key.asc: run under tests/release/with_test_keys.sh}"
for tool in git gpg dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
version=$(release_version .)
debian_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
[ "${debian_version%-*}" = "$version" ] ||
    { echo "$0: packaging/debian/changelog is at $debian_version, CMakeLists.txt at $version" >&2; exit 1; }
if [ -n "$(git status --porcelain)" ]; then
    echo "note: uncommitted changes are not part of the package" >&2
fi

debian_root_make "$root" "$suite"

# The tarball exactly as the release makes it, from committed work only.
work=$root/root/package
mkdir -p "$work"
git archive --format=tar --prefix="$(release_source_folder "$version")/" HEAD |
    gzip -9 -n >"$work/quelmar_$version.orig.tar.gz"
# Signed as the release signs it: the watch file and lintian ask for the signature.
gpg --batch --yes --local-user "$QUELMAR_GPG_KEY" --armor --detach-sign \
    --output "$work/quelmar_$version.orig.tar.gz.asc" "$work/quelmar_$version.orig.tar.gz"
tar -xzf "$work/quelmar_$version.orig.tar.gz" -C "$work"
source_dir=$work/$(release_source_folder "$version")
git archive --format=tar HEAD packaging/debian | tar -x -C "$work"
mv "$work/packaging/debian" "$source_dir/debian"
rmdir "$work/packaging"
mkdir -p "$source_dir/debian/upstream"
gpg --batch --armor --export "$QUELMAR_GPG_KEY" >"$source_dir/debian/upstream/signing-key.asc"

trap 'debian_root_unmount "$root"' EXIT
# A signal ends the script through its EXIT trap too.
trap 'exit 130' INT
trap 'exit 143' TERM HUP
debian_root_mount "$root"

start=$SECONDS
# The script expands its variables in the root.
# shellcheck disable=SC2016
debian_root_run "$root" '
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
cd /root/package
apt-get update -qq
apt-get install -y -qq --no-install-recommends build-essential dpkg-dev lintian autopkgtest >apt.log 2>&1 ||
    { cat apt.log >&2; echo "FAIL: apt-get install of the packaging tools" >&2; exit 1; }
apt-get build-dep -y -qq "./$SOURCE" >apt.log 2>&1 ||
    { cat apt.log >&2; echo "FAIL: apt-get build-dep" >&2; exit 1; }
# Without network, as Debian builds.
(cd "$SOURCE" && unshare --net dpkg-buildpackage -us -uc) >build.log 2>&1 ||
    { tail -n 80 build.log >&2; echo "FAIL: dpkg-buildpackage (log: /root/package/build.log)" >&2; exit 1; }
grep -E "tests passed|tests failed" build.log
changes=$(ls quelmar_*.changes)
bash "$SOURCE/tests/lintian_clean.sh" "$changes"
bash "$SOURCE/tests/package_validation.sh" quelmar_*_"$(dpkg --print-architecture)".deb "$VERSION" \
    "$SOURCE/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"
autopkgtest --output-dir autopkgtest "$changes" -- null >autopkgtest.log 2>&1 ||
    { tail -n 60 autopkgtest.log >&2; echo "FAIL: autopkgtest (log: /root/package/autopkgtest.log)" >&2; exit 1; }
tail -n 5 autopkgtest.log
# The root serves the release checks next: nothing of this build stays installed.
apt-get purge -y -qq quelmar >/dev/null 2>&1 || true
' SOURCE="$(basename "$source_dir")" VERSION="$version"
echo "the source package built, passed lintian, its checks and autopkgtest on $suite in $((SECONDS - start)) s"
