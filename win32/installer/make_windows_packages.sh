#!/usr/bin/env bash
# Makes the three Windows downloads from a built Windows build folder:
#   quelmar-VERSION-setup.exe    the installer (NSIS): for the user alone or for all users
#   quelmar-VERSION.msi          for machines managed centrally (wixl, from msitools)
#   quelmar-VERSION-windows.zip  quelmar.exe, the licence and a README, to run without installing
#
# The installer puts in the README of its own language (readme/CODE.txt, CODE as in po/); the MSI
# and the zip, one package for every language, carry the English one.
#
#   make_windows_packages.sh [--nsis-define NAME]... BUILD_DIR DIST_DIR [VERSION]
#
# VERSION defaults to the project's; the tests pass a lower one to make an older installer to
# upgrade from. --nsis-define NAME defines NAME for the installer script: the tests' variants of
# the installer, which only an argument makes, never the environment. The publisher and the
# copyright line come from the build folder (cmake/publisher.cmake).
#
# Every file is the same on every build of one commit: its time is SOURCE_DATE_EPOCH (default: the
# commit's). With QUELMAR_CODESIGN_PKCS12 set, every Windows binary is signed (codesign.sh).
# Needs makensis (nsis), wixl and msibuild (msitools), faketime, zip, python3, and osslsigncode to sign.
set -euo pipefail

nsis_defines=()
while [ "${1:-}" = --nsis-define ] && [ $# -ge 2 ]; do
    nsis_defines+=("-D$2")
    shift 2
done
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 [--nsis-define NAME]... BUILD_DIR DIST_DIR [VERSION]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
dist=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
source "$source_dir/tools/release_facts.sh"

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=${3:-$(release_version "$source_dir")}
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "$0: no version MAJOR.MINOR.PATCH (got '$version')" >&2
    exit 1
fi
for tool in makensis wixl msibuild faketime zip python3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done
SOURCE_DATE_EPOCH=$(release_epoch "$source_dir")
export SOURCE_DATE_EPOCH
umask 022
signing=0
if [ -n "${QUELMAR_CODESIGN_PKCS12:-}" ]; then
    signing=1
    command -v osslsigncode >/dev/null || { echo "$0: osslsigncode is not installed" >&2; exit 1; }
fi

program=$build/win32/quelmar.exe
icon=$build/win32/quelmar.ico
for built in "$program" "$icon"; do
    [ -f "$built" ] || { echo "$0: $built is missing: build $build first" >&2; exit 1; }
done
copyright=$(cache_value QUELMAR_COPYRIGHT)
publisher=$(cache_value QUELMAR_PUBLISHER)
{ [ -n "$copyright" ] && [ -n "$publisher" ]; } ||
    { echo "$0: $build names no copyright line or publisher: configure it again" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strip=$(cache_value CMAKE_STRIP)
"${strip:-x86_64-w64-mingw32-strip}" -o "$work/quelmar.exe" "$program"
# Signed before it goes into the installer, the MSI and the zip.
[ "$signing" = 0 ] || bash "$here/codesign.sh" "$work/quelmar.exe"

# Windows' text boxes and Notepad wrap lines themselves: one line per paragraph, CRLF.
mkdir "$work/readme"
python3 - "$source_dir/LICENSE" "$work/LICENSE.txt" "$here/readme" "$work/readme" "$version" <<'EOF'
import os
import sys

licence, licence_out, readmes, readmes_out, version = sys.argv[1:]

def paragraphs(text):
    return [" ".join(line.strip() for line in block.splitlines()) for block in text.split("\n\n") if block.strip()]

with open(licence, encoding="utf-8") as f:
    text = "\r\n\r\n".join(paragraphs(f.read())) + "\r\n"
# UTF-8 with its mark: NSIS's licence box and Notepad both read it so.
with open(licence_out, "w", encoding="utf-8-sig", newline="") as f:
    f.write(text)

for name in sorted(os.listdir(readmes)):
    with open(os.path.join(readmes, name), encoding="utf-8") as f:
        lines = f.read().replace("@VERSION@", version).splitlines()
    with open(os.path.join(readmes_out, name), "w", encoding="utf-8-sig", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
EOF
cp "$work/readme/en.txt" "$work/README.txt"

setup=$dist/$(release_setup "$version")
msi=$dist/$(release_msi "$version")
zipfile=$dist/$(release_windows_zip "$version")
rm -f "$setup" "$msi" "$zipfile"
# The files' times go into the MSI's cabinet as local times: one time, in one zone.
export TZ=UTC
cp "$icon" "$work/quelmar.ico"
touch -d "@$SOURCE_DATE_EPOCH" "$work"/* "$work"/readme/*

# The installer signs its uninstaller and itself as makensis writes them (codesign.sh).
if [ "$signing" = 1 ]; then
    nsis_defines+=("-DCODESIGN=$here/codesign.sh")
fi
makensis -V2 -WX -INPUTCHARSET UTF8 "${nsis_defines[@]}" \
    "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DCOPYRIGHT=$copyright" \
    "-DPROGRAM=$work/quelmar.exe" "-DICON=$icon" "-DLICENSE=$work/LICENSE.txt" "-DREADMES=$work/readme" \
    "-DOUTFILE=$setup" "$here/quelmar.nsi"

# wixl 0.101 draws a new ProductCode (Id="*") and PackageCode on every build and writes the clock
# into the summary. Here the codes are named after the version and the files, the clock is the
# commit's (faketime; NO_FAKE_STAT keeps the files' own times), and msibuild writes the
# PackageCode into the summary in place of wixl's random one.
mapfile -t codes < <(python3 "$here/msi_codes.py" "$version" "$work/quelmar.exe" "$work/LICENSE.txt" \
                     "$work/README.txt" "$work/quelmar.ico")
fixed_clock=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M:%S')
# The MSI's texts in English, as the desktop entry's (quelmar.wxs says why English).
mapfile -t msi_texts < <(python3 "$source_dir/tools/windows_texts.py" "$source_dir/po" msi)
# wixl -a x64 makes the package and its components 64-bit; the Package's Platform it ignores.
# It finds files only by names relative to the folder it runs in.
(cd "$work" && NO_FAKE_STAT=1 faketime -f "$fixed_clock" wixl -a x64 -o "$msi" \
    -D "VERSION=$version" -D "PUBLISHER=$publisher" -D "PRODUCT_CODE=${codes[0]}" \
    -D PROGRAM=quelmar.exe -D ICON=quelmar.ico -D LICENSE=LICENSE.txt -D README=README.txt \
    -D "GENERIC_NAME=${msi_texts[0]}" -D "COMMENT=${msi_texts[1]}" \
    "$here/quelmar.wxs")
NO_FAKE_STAT=1 faketime -f "$fixed_clock" msibuild "$msi" -s "Quelmar $version" "$publisher" "x64;1033" "${codes[1]}"
# Last, after its last change.
[ "$signing" = 0 ] || bash "$here/codesign.sh" "$msi"

# In a folder of its own, so that unpacking it puts nothing loose into Downloads.
folder=$(release_windows_folder "$version")
mkdir "$work/$folder"
cp -p "$work/quelmar.exe" "$work/LICENSE.txt" "$work/README.txt" "$work/$folder/"
(cd "$work" && release_zip "$zipfile" "$folder")

echo "$setup"
echo "$msi"
echo "$zipfile"
