#!/usr/bin/env bash
# What `./quelmar.sh release` refuses before it builds anything, in a clone of this checkout's
# commit: a tree with uncommitted changes, and a commit without the tag v<version>, unless the
# tests' flag allows it (the flag does not allow a dirty tree).
#   refusals.sh
set -euo pipefail

checkout=$(cd "$(dirname "$0")/../.." && pwd)
source "$checkout/tools/release_facts.sh"
version=$(release_version "$checkout")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

git clone --quiet "$checkout" "$work/clone"
cd "$work/clone"
# A tag of another version does not count.
git tag v0.0.0

# expect_refusal MESSAGE ARGS...: the release ends with MESSAGE before it builds or writes anything.
expect_refusal() {
    local message=$1 code=0
    shift
    QUELMAR_DIST_DIR=$work/dist ./quelmar.sh release "$@" >"$work/out" 2>&1 || code=$?
    if [ "$code" = 0 ] || ! grep -q "$message" "$work/out"; then
        fail "release $* was not refused with '$message' (exit code $code): $(tail -n 3 "$work/out")"
    fi
    { [ ! -e build ] && [ -z "$(ls -A "$work/dist" 2>/dev/null)" ]; } || fail "the refused release $* built or wrote something"
}

expect_refusal "is not tagged v$version"
echo "# a change" >>README.md
expect_refusal "uncommitted changes"
expect_refusal "uncommitted changes" --allow-untagged
git checkout --quiet README.md
: >untracked-file
expect_refusal "uncommitted changes" --allow-untagged
rm untracked-file
expect_refusal "unknown option --sign-later" --sign-later

# A file that a download must hold and that cannot be made stops the release's build: the page's
# font, as on a machine without fonts-wine, with the release's settings of the page's build.
source "$checkout/tools/release.sh"
mapfile -t web_settings < <(release_web_settings)
wasm_prefix=$("$checkout/web/deps/build_wasm_deps.sh" | tail -n 1)
code=0
NODE_PATH=/usr/share/nodejs cmake --preset web -B "$work/web" -DCMAKE_PREFIX_PATH="$wasm_prefix" \
    -DCMAKE_FIND_ROOT_PATH="$wasm_prefix" "${web_settings[@]}" -DQUELMAR_WINE_TAHOMA="$work/no-tahoma.ttf" \
    >"$work/out" 2>&1 || code=$?
if [ "$code" = 0 ] || ! grep -q "The page's font cannot be made" "$work/out"; then
    fail "the page's build without its font did not stop (exit code $code): $(tail -n 3 "$work/out")"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "release refusals checked"
