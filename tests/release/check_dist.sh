#!/usr/bin/env bash
# Checks the release folder as a user downloads it: every artifact there under its versioned
# name, each in SHA256SUMS and matching it, the source tarball under its one top folder, and the
# .deb free of lintian errors and warnings.
#   check_dist.sh DIST_DIR VERSION
set -euo pipefail

dist=$1 version=$2
tests=$(cd "$(dirname "$0")/.." && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$dist"
[ -f SHA256SUMS ] || { echo "FAIL: no SHA256SUMS in $dist" >&2; exit 1; }
sha256sum --check --strict SHA256SUMS || fail "sha256sum --check"

# sha256sum's text mode marks each name with two spaces, its binary mode with " *".
listed=$(sed -E 's/^[0-9a-f]{64} [ *]//' SHA256SUMS | sort)
present=$(find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | sort)
unlisted=$(comm -13 <(echo "$listed") <(echo "$present"))
[ -z "$unlisted" ] || fail "not in SHA256SUMS: $unlisted"

deb=quelmar_${version}_$(dpkg --print-architecture).deb
for artifact in "$deb" "quelmar-$version-setup.exe" "quelmar-$version.msi" "quelmar-$version-windows.zip" \
                "quelmar-$version-web.zip" "quelmar-$version.tar.gz"; do
    grep -qxF "$artifact" <<<"$listed" || fail "SHA256SUMS lacks $artifact"
done

if [ -f "quelmar-$version.tar.gz" ]; then
    entries=$(tar --list --gzip --file "quelmar-$version.tar.gz")
    stray=$(grep -v "^quelmar-$version/" <<<"$entries" || true)
    [ -z "$stray" ] || fail "tarball entries outside quelmar-$version/: $(head -3 <<<"$stray")"
    grep -qx "quelmar-$version/CMakeLists.txt" <<<"$entries" || fail "tarball lacks CMakeLists.txt"
fi

if [ -f "$deb" ]; then
    bash "$tests/lintian_clean.sh" "$deb" || fail "lintian"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "release folder checks passed"
