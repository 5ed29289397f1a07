#!/usr/bin/env bash
# Builds the release of this checkout's commit once more, as another machine would, and compares
# every download byte for byte with the one made before:
#   reproducible.sh DIST_DIR
# DIST_DIR holds what `./quelmar.sh release` made from this checkout's HEAD. The second build runs
# in a fresh clone at another path, 400 days later (faketime), under umask 002, another time zone,
# locale and home. Two full builds beside the rest of CI would not fit its time, so the first
# build is the release's own; the second varies what the first cannot share with it.
# On a difference it fails and keeps diffoscope's report of each differing file in
# build-reproducible/ (QUELMAR_REPRODUCIBLE_DIR).
set -euo pipefail

checkout=$(cd "$(dirname "$0")/../.." && pwd)
source "$checkout/tools/release_facts.sh"
first=$(cd "$1" && pwd)
report=$(realpath -m "${QUELMAR_REPRODUCIBLE_DIR:-$checkout/build-reproducible}")
commit=$(git -C "$checkout" rev-parse HEAD)
version=$(release_version "$checkout")
# The WebAssembly MPFR comes from the machine's cache whatever the home.
wasm_cache=${QUELMAR_WASM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quelmar/wasm}

for tool in faketime diffoscope; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
rm -rf "$report"
mkdir -p "$report"
work=$(mktemp -d "${TMPDIR:-/tmp}/quelmar-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Another path, deeper and with a space, for whatever takes in the folder it is built in.
clone="$work/other place/quelmar"
git clone --quiet --no-checkout "$checkout" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
mkdir "$work/home"

start=$SECONDS
(
    cd "$clone"
    umask 002
    # Only the clock moves: timeouts and the files' own times stay real.
    env HOME="$work/home" TZ=Pacific/Kiritimati LANG=POSIX LC_ALL= LANGUAGE= \
        QUELMAR_WASM_CACHE="$wasm_cache" QUELMAR_DIST_DIR="$work/dist" \
        FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 \
        faketime -f +400d ./quelmar.sh release --allow-untagged --no-checks
) >"$report/second-build.log" 2>&1 || {
    tail -n 40 "$report/second-build.log" >&2
    echo "FAIL: the second release build failed (log: $report/second-build.log)" >&2
    exit 1
}
echo "second build in $((SECONDS - start)) s"

differing=()
for name in $(release_files "$version") "$RELEASE_SUMS"; do
    if ! cmp -s "$first/$name" "$work/dist/$name"; then
        differing+=("$name")
        # diffoscope exits 1 when the files differ: its report is the point here.
        diffoscope --text "$report/$name.diffoscope.txt" "$first/$name" "$work/dist/$name" >/dev/null 2>&1 || true
    fi
done
if [ ${#differing[@]} -gt 0 ]; then
    echo "FAIL: not reproducible: ${differing[*]} (diffoscope's reports in $report)" >&2
    exit 1
fi
echo "reproducible: the second build gave the same $RELEASE_SUMS:"
cat "$first/$RELEASE_SUMS"
