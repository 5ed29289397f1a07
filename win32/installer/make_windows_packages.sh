#!/usr/bin/env bash
# Makes the three Windows downloads from a built Windows build folder:
#   quelmar-VERSION-setup.exe    the installer (NSIS): for the user alone or for all users
#   quelmar-VERSION.msi          for machines managed centrally (wixl, from msitools)
#   quelmar-VERSION-windows.zip  quelmar.exe, the licence and a README, to run without installing
#
#   make_windows_packages.sh BUILD_DIR DIST_DIR [VERSION]
#
# VERSION defaults to the CMake project's, read from BUILD_DIR/CMakeCache.txt; the tests pass a
# lower one to make an older installer to upgrade from. Needs makensis (nsis), wixl (msitools),
# zip and python3.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 BUILD_DIR DIST_DIR [VERSION]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
dist=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=${3:-$(cache_value CMAKE_PROJECT_VERSION)}
if ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
    echo "$0: no version MAJOR.MINOR.PATCH (got '$version')" >&2
    exit 1
fi
for tool in makensis wixl zip python3; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is not installed" >&2; exit 1; }
done

program=$build/win32/quelmar.exe
icon=$build/win32/quelmar.ico
for built in "$program" "$icon"; do
    [ -f "$built" ] || { echo "$0: $built is missing: build $build first" >&2; exit 1; }
done
# "Copyright (c) 2026 Quelmar developers": the line, and its holder as the publisher.
copyright=$(grep -m1 '^Copyright' "$source_dir/LICENSE")
publisher=$(sed -E 's/^Copyright (\([cC]\) )?[0-9, -]+ //' <<<"$copyright")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
strip=$(cache_value CMAKE_STRIP)
"${strip:-x86_64-w64-mingw32-strip}" -o "$work/quelmar.exe" "$program"

# Windows' text boxes and Notepad wrap lines themselves: one line per paragraph, CRLF.
python3 - "$source_dir/LICENSE" "$work/LICENSE.txt" "$here/README-windows.txt" "$work/README.txt" \
    "$version" <<'EOF'
import sys

licence, licence_out, readme, readme_out, version = sys.argv[1:]

def paragraphs(text):
    return [" ".join(line.strip() for line in block.splitlines()) for block in text.split("\n\n") if block.strip()]

with open(licence, encoding="utf-8") as f:
    text = "\r\n\r\n".join(paragraphs(f.read())) + "\r\n"
# UTF-8 with its mark: NSIS's licence box and Notepad both read it so.
with open(licence_out, "w", encoding="utf-8-sig", newline="") as f:
    f.write(text)

with open(readme, encoding="utf-8") as f:
    lines = f.read().replace("@VERSION@", version).splitlines()
with open(readme_out, "w", encoding="utf-8-sig", newline="") as f:
    f.write("\r\n".join(lines) + "\r\n")
EOF

setup=$dist/quelmar-$version-setup.exe
msi=$dist/quelmar-$version.msi
zipfile=$dist/quelmar-$version-windows.zip
rm -f "$setup" "$msi" "$zipfile"

# QUELMAR_NSIS_DEFINES: more -D options, for the tests' variants of the installer.
# shellcheck disable=SC2086
makensis -V2 -WX -INPUTCHARSET UTF8 ${QUELMAR_NSIS_DEFINES:-} \
    "-DVERSION=$version" "-DPUBLISHER=$publisher" "-DCOPYRIGHT=$copyright" \
    "-DPROGRAM=$work/quelmar.exe" "-DICON=$icon" "-DLICENSE=$work/LICENSE.txt" "-DREADME=$work/README.txt" \
    "-DOUTFILE=$setup" "$here/quelmar.nsi"

# wixl -a x64 makes the package and its components 64-bit; the Package's Platform it ignores.
# It finds files only by names relative to the folder it runs in.
cp "$icon" "$work/quelmar.ico"
(cd "$work" && wixl -a x64 -o "$msi" \
    -D "VERSION=$version" -D "PUBLISHER=$publisher" \
    -D PROGRAM=quelmar.exe -D ICON=quelmar.ico -D LICENSE=LICENSE.txt -D README=README.txt \
    "$here/quelmar.wxs")

# In a folder of its own, so that unpacking it puts nothing loose into Downloads.
mkdir "$work/quelmar-$version"
cp "$work/quelmar.exe" "$work/LICENSE.txt" "$work/README.txt" "$work/quelmar-$version/"
(cd "$work" && zip -q -X -r "$zipfile" "quelmar-$version")

echo "$setup"
echo "$msi"
echo "$zipfile"
