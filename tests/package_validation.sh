#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it: control fields, dependencies,
# the file list, that each library the program links comes from a package it depends on, that
# lintian finds no error or warning in it, and, unpacked with dpkg -x into a scratch root, what a
# desktop sees there.
#   package_validation.sh CPACK BUILD_DIR VERSION
set -euo pipefail

cpack=$1 build_dir=$2 version=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in dpkg-deb dpkg-shlibdeps objdump; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# -B keeps the package and cpack's staging out of the build folder.
if ! (cd "$build_dir" && "$cpack" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack -G DEB" >&2; exit 1
fi
arch=$(dpkg --print-architecture)
deb=$work/out/quelmar_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no quelmar_${version}_${arch}.deb" >&2; exit 1; }
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
# A relation field as bare package names, one a line.
names() { tr ',|' '\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep -v '^$' || true; }
expect_field() {
    [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', expected '$2'"
}
expect_field Package quelmar
expect_field Version "$version"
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

bash "$(dirname "$0")/lintian_clean.sh" "$deb" || fail "lintian"

bash "$(dirname "$0")/check_installed_tree.sh" "$root" "$root/usr" bin libexec share || fail "installed tree"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed"
