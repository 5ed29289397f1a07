#!/usr/bin/env bash
# Checks the release folder as a user downloads it: every download there under its versioned
# name and in SHA256SUMS, nothing else; inside the two zips the files a user unpacks, under one
# top folder, and the same for the source tarball; the .deb free of lintian errors and warnings;
# and, where the release was signed, SHA256SUMS's signature by the key beside it.
#   check_dist.sh DIST_DIR VERSION
set -euo pipefail

dist=$1 version=$2
tests=$(cd "$(dirname "$0")/.." && pwd)
source "$tests/../tools/release_facts.sh"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$dist"
[ -f "$RELEASE_SUMS" ] || { echo "FAIL: no $RELEASE_SUMS in $dist" >&2; exit 1; }
sha256sum --check --strict --quiet "$RELEASE_SUMS" || fail "sha256sum --check"

# sha256sum's text mode marks each name with two spaces, its binary mode with " *".
listed=$(sed -E 's/^[0-9a-f]{64} [ *]//' "$RELEASE_SUMS" | LC_ALL=C sort)
expected=$(release_files "$version" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "$RELEASE_SUMS lists ${listed//$'\n'/ }, not ${expected//$'\n'/ }"
present=$(find . -maxdepth 1 -type f ! -name "$RELEASE_SUMS" ! -name "$RELEASE_SIGNATURE" \
          ! -name "$RELEASE_KEY" ! -name "$(release_tarball_signature "$version")" -printf '%f\n' | LC_ALL=C sort)
unlisted=$(comm -13 <(echo "$listed") <(echo "$present"))
[ -z "$unlisted" ] || fail "not in $RELEASE_SUMS: $unlisted"

# What the zips hold, as a user unpacks them.
python3 - "$(release_windows_zip "$version")" "$(release_windows_folder "$version")" \
    "$(release_web_zip "$version")" "$(release_web_folder "$version")" "$version" "$tests/../web/page" \
    <<'EOF' || fail "zip contents"
import os
import re
import sys
import zipfile

windows_zip, windows_folder, web_zip, web_folder, version, page_dir = sys.argv[1:]
failed = False

def fail(message):
    global failed
    print(f"FAIL: {message}", file=sys.stderr)
    failed = True

with zipfile.ZipFile(windows_zip) as z:
    if z.testzip() is not None:
        fail(f"{windows_zip}: {z.testzip()} is damaged")
    names = sorted(z.namelist())
    expected = sorted([windows_folder + "/"] + [f"{windows_folder}/{name}"
                                                for name in ("LICENSE.txt", "README.txt", "quelmar.exe")])
    if names != expected:
        fail(f"{windows_zip} holds {names}, not {expected}")
    else:
        program = z.read(f"{windows_folder}/quelmar.exe")
        pe = int.from_bytes(program[0x3C:0x40], "little")
        # A PE32+ image for x86-64 (machine 0x8664) with the Windows GUI subsystem (2).
        if program[:2] != b"MZ" or program[pe:pe + 6] != b"PE\0\0\x64\x86" or program[pe + 24:pe + 26] != b"\x0b\x02" \
                or int.from_bytes(program[pe + 92:pe + 94], "little") != 2:
            fail(f"{windows_zip}: quelmar.exe is not a 64-bit Windows GUI program")
        # The key, its terminating null, padding to four bytes, the value.
        key, value = "FileVersion\0".encode("utf-16-le"), version.encode("utf-16-le")
        if not re.search(re.escape(key) + b"(\0\0)?" + re.escape(value), program):
            fail(f"{windows_zip}: quelmar.exe's version resource does not say {version}")
        for name in ("LICENSE.txt", "README.txt"):
            text = z.read(f"{windows_folder}/{name}")
            if not text.startswith(b"\xef\xbb\xbf") or b"\n" in text.replace(b"\r\n", b""):
                fail(f"{windows_zip}: {name} is not UTF-8 with its mark and CRLF line ends")
        if version.encode() not in z.read(f"{windows_folder}/README.txt"):
            fail(f"{windows_zip}: README.txt does not name version {version}")

with zipfile.ZipFile(web_zip) as z:
    if z.testzip() is not None:
        fail(f"{web_zip}: {z.testzip()} is damaged")
    names = z.namelist()
    outside = [name for name in names if not name.startswith(web_folder + "/")]
    if outside:
        fail(f"{web_zip} holds entries outside {web_folder}/: {outside[:3]}")
    files = {name[len(web_folder) + 1:] for name in names if not name.endswith("/")}
    # Every file of web/page/ (its templates filled in), the core, the icons, and the font with its
    # licence: a release never goes without one of them.
    needed = {name[:-3] if name.endswith(".in") else name for name in os.listdir(page_dir)}
    needed |= {"quelmar_core.js", "quelmar_core.wasm", "fonts/tahoma.ttf", "fonts/tahoma-copyright.txt",
               "icons/quelmar.svg", "icons/quelmar-32.png", "icons/quelmar-128.png", "icons/quelmar-256.png"}
    if needed - files:
        fail(f"{web_zip} lacks {sorted(needed - files)}")
    elif not z.read(f"{web_folder}/quelmar_core.wasm").startswith(b"\0asm"):
        fail(f"{web_zip}: quelmar_core.wasm is no WebAssembly module")
    else:
        # The service worker keeps every file of the page for offline use: each it names must be there.
        worker = z.read(f"{web_folder}/sw.js").decode()
        missing = [name for name in files if name != "sw.js" and f"'{name}'" not in worker]
        if missing:
            fail(f"{web_zip}: sw.js does not name {missing}")

sys.exit(1 if failed else 0)
EOF

tarball=$(release_tarball "$version")
if [ -f "$tarball" ]; then
    top=$(release_source_folder "$version")
    entries=$(tar --list --gzip --file "$tarball")
    stray=$(grep -v "^$top/" <<<"$entries" || true)
    [ -z "$stray" ] || fail "tarball entries outside $top/: $(head -3 <<<"$stray")"
    grep -qx "$top/CMakeLists.txt" <<<"$entries" || fail "tarball lacks CMakeLists.txt"
    # gzip -n: no name and no time in the header, so that the tarball depends on the commit alone.
    [ "$(od -An -tx1 -j4 -N4 "$tarball" | tr -d ' ')" = 00000000 ] || fail "$tarball's gzip header holds a time"
fi

deb=$(release_deb "$version")
if [ -f "$deb" ]; then
    bash "$tests/lintian_clean.sh" "$deb" || fail "lintian"
fi

# Signed: the signature holds for SHA256SUMS by the key published beside it.
if [ -f "$RELEASE_SIGNATURE" ]; then
    gnupghome=$(mktemp -d)
    if ! GNUPGHOME=$gnupghome gpg --batch --quiet --import "$RELEASE_KEY" 2>/dev/null ||
        ! GNUPGHOME=$gnupghome gpg --batch --quiet --verify "$RELEASE_SIGNATURE" "$RELEASE_SUMS" 2>/dev/null; then
        fail "$RELEASE_SIGNATURE does not verify $RELEASE_SUMS with $RELEASE_KEY"
    fi
    if ! GNUPGHOME=$gnupghome gpg --batch --quiet --verify "$(release_tarball_signature "$version")" \
        "$(release_tarball "$version")" 2>/dev/null; then
        fail "$(release_tarball_signature "$version") does not verify $(release_tarball "$version") with $RELEASE_KEY"
    fi
    rm -rf "$gnupghome"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "release folder checks passed"
