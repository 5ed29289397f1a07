# shellcheck shell=bash
# The facts are read by the scripts that source this file.
# shellcheck disable=SC2034
# Sourced by the release scripts (quelmar.sh release, make_windows_packages.sh, tests/release/):
# the facts of a release that more than one of them needs, each written here once.

# The checkout these facts belong to, absolute: the release's steps run in other folders.
release_facts_source=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# release_version SOURCE_DIR: the version, where it stands alone, in CMakeLists.txt's project().
release_version() {
    sed -n 's/^project(Quelmar VERSION \([0-9]*\.[0-9]*\.[0-9]*\)[ )].*/\1/p' "$1/CMakeLists.txt"
}

# release_epoch SOURCE_DIR: the time every file of a release carries, SOURCE_DATE_EPOCH when it is
# set, else the time of the commit it comes from.
release_epoch() {
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        echo "$SOURCE_DATE_EPOCH"
    else
        git -C "$1" log -1 --format=%ct
    fi
}

# release_debian_version VERSION: the Debian package's version, VERSION with the revision of the
# first entry of packaging/debian/changelog.
release_debian_version() {
    local entry
    entry=$(sed -n '1s/^quelmar (\([^)]*\)).*/\1/p' "$release_facts_source/packaging/debian/changelog")
    echo "$1-${entry##*-}"
}

# release_debian_root CHECKOUT SUITE: the Debian root that the package build and the release's
# checks work in, QUELMAR_ROOT_DIR when it is set.
release_debian_root() { realpath -m "${QUELMAR_ROOT_DIR:-$1/build-$2-root}"; }

# The downloads' names. release_deb VERSION [ARCH], the others VERSION.
release_deb() { echo "quelmar_$(release_debian_version "$1")_${2:-$(dpkg --print-architecture)}.deb"; }
release_setup() { echo "quelmar-$1-setup.exe"; }
release_msi() { echo "quelmar-$1.msi"; }
release_windows_zip() { echo "quelmar-$1-windows.zip"; }
release_web_zip() { echo "quelmar-$1-web.zip"; }
release_tarball() { echo "quelmar-$1.tar.gz"; }
# Every download of VERSION, one a line, in the order of the README's table.
release_files() {
    release_deb "$1"
    release_setup "$1"
    release_msi "$1"
    release_windows_zip "$1"
    release_web_zip "$1"
    release_tarball "$1"
}
# The top folder inside each zip and the tarball: unpacking puts nothing loose beside it.
release_windows_folder() { echo "quelmar-$1"; }
release_web_folder() { echo "quelmar-$1-web"; }
release_source_folder() { echo "quelmar-$1"; }
# Beside the downloads, not in SHA256SUMS: the sums' signature and the key that made it, and the
# source tarball's own signature, which Debian's watch file checks (packaging/debian/watch).
release_tarball_signature() { echo "$(release_tarball "$1").asc"; }
RELEASE_SUMS=SHA256SUMS
RELEASE_SIGNATURE=SHA256SUMS.asc
RELEASE_KEY=quelmar-release-key.asc
# The apt repository in dist/apt/: its keyring for signed-by, its sources entry, and the place it
# is published when QUELMAR_APT_URL does not say (a placeholder that nothing answers).
RELEASE_APT_KEYRING=quelmar-archive-keyring.gpg
RELEASE_APT_SOURCES=quelmar.list
RELEASE_APT_URL=https://quelmar.invalid/apt

# release_zip ZIPFILE FOLDER: FOLDER (a relative path, run in its parent) as a zip that is the same
# on every build: one time for every entry, fixed modes, names in one order, no owner.
release_zip() {
    local zipfile=$1 folder=$2 epoch
    epoch=$(release_epoch "$(dirname "${BASH_SOURCE[0]}")/..")
    find "$folder" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
    find "$folder" -exec touch --no-dereference -d "@$epoch" {} +
    find "$folder" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zipfile"
}
