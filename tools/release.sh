# shellcheck shell=bash
# Sourced by quelmar.sh: `quelmar.sh release`, every download of one commit.
#
#   release [--allow-untagged] [--no-checks]
#
# The commit is HEAD, on a clean tree, tagged v<version>. Everything is built from an export of
# that commit, the very files of the source tarball, in a folder of its own: nothing uncommitted
# and nothing of an earlier build reaches a download. The time of every file is the commit's
# (SOURCE_DATE_EPOCH), so that the same commit gives the same bytes anywhere
# (tests/release/reproducible.sh).
#
# Tests only: --allow-untagged takes an untagged commit; --no-checks leaves out the checks of the
# made files (a second build to compare with needs none).
#
# Settings, from the environment (docs/releasing.md):
#   QUELMAR_DIST_DIR        where the downloads go (dist/)
#   QUELMAR_PUBLISHER       who publishes: the Windows files' company and publisher
#   QUELMAR_MAINTAINER      the .deb's maintainer, "Name <address>"
#   QUELMAR_GPG_KEY         a key of the caller's keyring: SHA256SUMS.asc and the key beside it
#   QUELMAR_CODESIGN_PKCS12, QUELMAR_CODESIGN_PASSWORD_FILE, QUELMAR_TIMESTAMP_URL
#                           Authenticode for the Windows files (make_windows_packages.sh)
#   QUELMAR_APT_URL         where dist/apt/ will be published, for its sources entry

# release_refuse MESSAGE: ends the release before anything is built.
release_refuse() {
    echo "release: $*" >&2
    exit 1
}

# release_settings: the CMake options that carry the release's settings into a build. A release
# build has no tests and no benchmarks, and names no build folder in what it makes.
release_settings() {
    local source=$1
    echo "-DBUILD_TESTING=OFF"
    echo "-DQUELMAR_BENCH=OFF"
    echo "-DCMAKE_PROJECT_INCLUDE=$source/cmake/reproducible.cmake"
    [ -z "${QUELMAR_PUBLISHER:-}" ] || echo "-DQUELMAR_PUBLISHER=$QUELMAR_PUBLISHER"
    [ -z "${QUELMAR_MAINTAINER:-}" ] || echo "-DQUELMAR_MAINTAINER=$QUELMAR_MAINTAINER"
}

# release_web_settings: what the page's build adds: every file the page holds, its font included,
# must be made, or the build stops.
release_web_settings() {
    echo "-DQUELMAR_REQUIRE_PAGE_FONT=ON"
}

# release_sign_sums DIST VERSION: SHA256SUMS.asc, the tarball's signature and the public key
# beside them, with QUELMAR_GPG_KEY.
release_sign_sums() {
    local dist=$1 version=$2
    rm -f "$dist/$RELEASE_SIGNATURE" "$dist/$RELEASE_KEY" "$dist/$(release_tarball_signature "$version")"
    [ -n "${QUELMAR_GPG_KEY:-}" ] || return 0
    gpg --batch --yes --local-user "$QUELMAR_GPG_KEY" --armor --detach-sign \
        --output "$dist/$(release_tarball_signature "$version")" "$dist/$(release_tarball "$version")"
    gpg --batch --yes --local-user "$QUELMAR_GPG_KEY" --armor --detach-sign \
        --output "$dist/$RELEASE_SIGNATURE" "$dist/$RELEASE_SUMS"
    gpg --batch --armor --export "$QUELMAR_GPG_KEY" >"$dist/$RELEASE_KEY"
    [ -s "$dist/$RELEASE_KEY" ] || release_refuse "no public key '$QUELMAR_GPG_KEY' to export"
}

# release_apt DIST VERSION: DIST/apt/, a flat apt repository of the .deb, signed with the key of
# SHA256SUMS (InRelease and Release.gpg), with the key as a keyring file for signed-by and the
# sources entry for its place. apt takes no unsigned repository: without a key there is none.
release_apt() {
    local dist=$1 version=$2 apt=$1/apt
    rm -rf "$apt"
    [ -n "${QUELMAR_GPG_KEY:-}" ] || return 0
    mkdir "$apt"
    cp "$dist/$(release_deb "$version")" "$apt/"
    bash tools/apt_repository.sh "$apt" "$QUELMAR_GPG_KEY"
    gpg --batch --export "$QUELMAR_GPG_KEY" >"$apt/$RELEASE_APT_KEYRING"
    echo "deb [signed-by=/usr/share/keyrings/$RELEASE_APT_KEYRING] ${QUELMAR_APT_URL:-$RELEASE_APT_URL} ./" \
        >"$apt/$RELEASE_APT_SOURCES"
}

# release_unsigned_note: one line on what goes unsigned for want of a key; nothing fails for it.
release_unsigned_note() {
    local unsigned=()
    [ -n "${QUELMAR_GPG_KEY:-}" ] || unsigned+=("SHA256SUMS and the apt repository (no QUELMAR_GPG_KEY)")
    [ -n "${QUELMAR_CODESIGN_PKCS12:-}" ] || unsigned+=("the Windows files (no QUELMAR_CODESIGN_PKCS12)")
    case ${#unsigned[@]} in
    1) echo "release: unsigned: ${unsigned[0]}" >&2 ;;
    2) echo "release: unsigned: ${unsigned[0]}, ${unsigned[1]}" >&2 ;;
    esac
}

# release_debian_package SOURCE DIST: the .deb, as the source package (packaging/debian) builds it
# from SOURCE with the release's maintainer and key, into DIST.
release_debian_package() {
    local source=$1 dist=$2 version debian_version
    cp -r "$source/packaging/debian" "$source/debian"
    if [ -n "${QUELMAR_GPG_KEY:-}" ]; then
        mkdir -p "$source/debian/upstream"
        gpg --batch --armor --export "$QUELMAR_GPG_KEY" >"$source/debian/upstream/signing-key.asc"
    fi
    if [ -n "${QUELMAR_MAINTAINER:-}" ]; then
        sed -i "s/^Maintainer: .*/Maintainer: $QUELMAR_MAINTAINER/" "$source/debian/control"
        sed -i "s/^ -- .*  / -- $QUELMAR_MAINTAINER  /" "$source/debian/changelog"
    fi
    version=$(release_version "$source")
    debian_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
    [ "$debian_version" = "$(release_debian_version "$version")" ] ||
        release_refuse "packaging/debian/changelog is at $debian_version, CMakeLists.txt at $version"
    # The suite ran in CI's build of the source package; no debug symbols package is published.
    (cd "$source" && DEB_BUILD_OPTIONS="nocheck noautodbgsym" DEB_BUILD_PROFILES=nocheck dpkg-buildpackage -b -us -uc)
    mv "$(dirname "$source")/$(release_deb "$version")" "$dist/"
}

release() {
    local allow_untagged=0 checks=1 arg
    for arg; do
        case $arg in
        --allow-untagged) allow_untagged=1 ;;
        --no-checks) checks=0 ;;
        *) release_refuse "unknown option $arg" ;;
        esac
    done

    local dirty commit version tag_commit
    dirty=$(git status --porcelain)
    [ -z "$dirty" ] || release_refuse "the tree has uncommitted changes; commit or stash them first:
$dirty"
    commit=$(git rev-parse HEAD)
    version=$(release_version .)
    [ -n "$version" ] || release_refuse "no version in CMakeLists.txt's project()"
    tag_commit=$(git rev-parse -q --verify "refs/tags/v$version^{commit}" || true)
    if [ "$tag_commit" != "$commit" ] && [ "$allow_untagged" = 0 ]; then
        release_refuse "HEAD ($commit) is not tagged v$version; tag the commit to release"
    fi

    # The same bytes from the same commit: the commit's time, the modes a umask of 022 gives,
    # one time zone and one locale for whatever writes a date or sorts names.
    SOURCE_DATE_EPOCH=$(release_epoch .)
    export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
    umask 022

    local dist work source deb
    mkdir -p "${QUELMAR_DIST_DIR:-dist}"
    dist=$(cd "${QUELMAR_DIST_DIR:-dist}" && pwd)
    # What a user downloads, made in this run alone.
    rm -f "$dist"/quelmar_*.deb "$dist"/quelmar-* "$dist/$RELEASE_SUMS" "$dist/$RELEASE_SIGNATURE"
    rm -rf "${dist:?}/apt"

    work=$(mktemp -d "${TMPDIR:-/tmp}/quelmar-release.XXXXXX")
    # shellcheck disable=SC2064
    trap "rm -rf '$work'" EXIT
    source=$work/$(release_source_folder "$version")
    # git archive is the same for a commit; gzip -n stores no name and no time.
    git archive --format=tar --prefix="$(release_source_folder "$version")/" "$commit" >"$work/source.tar"
    gzip -9 -n <"$work/source.tar" >"$dist/$(release_tarball "$version")"
    tar -xf "$work/source.tar" -C "$work"
    rm "$work/source.tar"

    local settings
    mapfile -t settings < <(release_settings "$source")
    (
        cd "$source" || exit
        release_debian_package "$source" "$dist"

        # The build folders are quelmar.sh's, inside the export.
        build_windows "$WINDOWS_BUILD_DIR" "${settings[@]}"
        win32/installer/make_windows_packages.sh "$WINDOWS_BUILD_DIR" "$dist"

        local web_settings
        mapfile -t web_settings < <(release_web_settings)
        build_web "$WEB_BUILD_DIR" "${settings[@]}" "${web_settings[@]}"
        mkdir web-zip
        cp -r "$WEB_BUILD_DIR/site" "web-zip/$(release_web_folder "$version")"
        (cd web-zip && release_zip "$dist/$(release_web_zip "$version")" "$(release_web_folder "$version")")
    )

    (cd "$dist" && release_files "$version" | LC_ALL=C sort | xargs sha256sum >"$RELEASE_SUMS")
    release_sign_sums "$dist" "$version"
    release_apt "$dist" "$version"

    if [ "$checks" = 1 ]; then
        # The checks of this checkout are the commit's: the tree is clean.
        bash tests/release/check_dist.sh "$dist" "$version"
        deb=$dist/$(release_deb "$version")
        as_root bash tests/release/deb_in_debian13.sh "$deb"
    fi
    release_unsigned_note
    echo "release $version of $commit in $dist:"
    cat "$dist/$RELEASE_SUMS"
}
