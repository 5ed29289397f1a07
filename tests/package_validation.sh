#!/usr/bin/env bash
# Checks the Debian package that packaging/debian builds: control fields, dependencies, the file
# list (against what `cmake --install` puts in place, when the build folder is given), that each
# library the program links comes from a package it depends on,
# and, unpacked with dpkg -x into a scratch root, what a desktop sees there.
#   package_validation.sh DEB VERSION [BUILD_DIR]
# VERSION is the upstream version; BUILD_DIR the package's build folder (obj-<triplet>).
set -euo pipefail

deb=$1 version=$2 build_dir=${3:-}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in dpkg-deb objdump; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture)
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
# A relation field as bare package names, one a line.
names() { tr ',|' '\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep -v '^$' || true; }
expect_field() {
    [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', expected '$2'"
}
expect_field Package quelmar
[[ $(field Version) == "$version"-* ]] || fail "Version is '$(field Version)', not $version with a Debian revision"
expect_field Architecture "$arch"
# A name and an address to write to.
grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+\.[a-z]+>$' <<<"$(field Maintainer)" ||
    fail "Maintainer '$(field Maintainer)' is not NAME <ADDRESS>"
expect_field Section electronics
[ -n "$(field Description)" ] || fail "no description"

depends=$(field Depends | names)
# Debian 13 renamed some libraries for the 64-bit time_t transition (libqt6core6t64).
for package in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6 qt6-qpa-plugins; do
    grep -qxF -e "$package" -e "${package}t64" <<<"$depends" || fail "Depends lacks $package"
done
recommends=$(field Recommends | names)
for package in fonts-wine fonts-liberation2 fonts-noto-cjk qt6-translations-l10n qt6-wayland; do
    grep -qx "$package" <<<"$recommends" || fail "Recommends lacks $package"
done

listing=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/quelmar ./usr/libexec/quelmar/quelmar \
            ./usr/share/applications/de.quelmar.quelmar.desktop \
            ./usr/share/metainfo/de.quelmar.quelmar.metainfo.xml ./usr/share/doc/quelmar/copyright \
            ./usr/share/doc/quelmar/changelog.gz ./usr/share/man/man1/quelmar.1.gz \
            ./usr/share/icons/hicolor/scalable/apps/quelmar.svg; do
    grep -qx "$path" <<<"$listing" || fail "package lacks $path"
done
for size in 16 32 48 64 128 256; do
    grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/quelmar.png" <<<"$listing" ||
        fail "package lacks the $size px icon"
done
# The package holds what `cmake --install` puts in place, and Debian's own changelog and lintian
# overrides beside it.
if [ -n "$build_dir" ]; then
    DESTDIR=$work/install cmake --install "$build_dir" --prefix /usr >/dev/null
    installed=$(cd "$work/install" && find . ! -type d | LC_ALL=C sort)
    packaged=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' |
               grep -vx -e ./usr/share/doc/quelmar/changelog.Debian.gz -e ./usr/share/lintian/overrides/quelmar |
               LC_ALL=C sort || true)
    [ "$installed" = "$packaged" ] ||
        fail "the package's files differ from the install's: $(diff <(echo "$installed") <(echo "$packaged") | grep '^[<>]' | paste -sd' ')"
fi
stray=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$listing" || true)
[ -z "$stray" ] || fail "files outside /usr: $stray"
! grep -q '^\./usr/local/' <<<"$listing" || fail "files in /usr/local"

root=$work/root
dpkg-deb --extract "$deb" "$root"

# Every library the program links must come from a package it depends on.
for library in $(objdump -p "$root/usr/libexec/quelmar/quelmar" | awk '$1 == "NEEDED" {print $2}'); do
    owners=$(dpkg -S "*/$library" 2>/dev/null | sed 's/[:,].*//' | sort -u || true)
    [ -n "$owners" ] || { fail "no installed package holds $library"; continue; }
    grep -qxF -f <(echo "$owners") <<<"$depends" ||
        fail "$library comes from $(paste -sd' ' <<<"$owners"), none of them in Depends"
done

# The project's version reaches each file that names it.
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"" \
    "$root/usr/share/metainfo/de.quelmar.quelmar.metainfo.xml" || fail "no release $version in the metainfo"
[ "$(zcat "$root/usr/share/doc/quelmar/changelog.gz" | head -1)" = "quelmar ($version) unstable; urgency=medium" ] ||
    fail "the changelog does not begin with $version"
zcat "$root/usr/share/man/man1/quelmar.1.gz" | grep -q "^\.TH QUELMAR 1 .* \"Quelmar $version\"" ||
    fail "the manual page is not the one of $version"

if [ -n "$build_dir" ]; then
    bash "$(dirname "$0")/check_installed_tree.sh" "$root" "$root/usr" bin libexec share "$build_dir/languages.txt" ||
        fail "installed tree"
else
    fail "no build folder: its list of languages is needed for the installed tree"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed"
