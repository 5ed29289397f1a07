#!/usr/bin/env bash
# Checks the signatures of a release made with keys (with_test_keys.sh), as a user checks them:
#   - SHA256SUMS.asc verifies with the key published beside it, in a keyring that holds only that
#     key, and no longer once one byte of SHA256SUMS has changed;
#   - Authenticode (osslsigncode verify, trusting the test certificate alone): the installer, the
#     MSI, quelmar.exe in the zip, and, after the signed installer has installed Quelmar under
#     Wine, the installed quelmar.exe and the uninstaller it wrote; a certificate that did not
#     sign is not taken;
#   - the installed program starts and shows its window; the uninstaller removes it.
#   signatures.sh DIST_DIR
# Needs QUELMAR_TEST_CODESIGN_CA, osslsigncode, gpg, wine, Xvfb (xvfb-run) and xdotool.
set -euo pipefail

checkout=$(cd "$(dirname "$0")/../.." && pwd)
source "$checkout/tools/release_facts.sh"
dist=$(cd "$1" && pwd)
ca=${QUELMAR_TEST_CODESIGN_CA:?the test certificate: run under with_test_keys.sh}
version=$(release_version "$checkout")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# OPENPGP
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
gpg --batch --quiet --import "$dist/$RELEASE_KEY" 2>/dev/null || fail "$RELEASE_KEY does not import"
gpg --batch --quiet --verify "$dist/$RELEASE_SIGNATURE" "$dist/$RELEASE_SUMS" 2>/dev/null ||
    fail "$RELEASE_SIGNATURE does not verify $RELEASE_SUMS"
cp "$dist/$RELEASE_SUMS" "$work/tampered"
# One byte of the first sum, one hex digit for another.
first=$(head -c 1 "$work/tampered")
printf '%s' "$([ "$first" = 0 ] && echo 1 || echo 0)" | dd of="$work/tampered" bs=1 count=1 conv=notrunc status=none
if gpg --batch --quiet --verify "$dist/$RELEASE_SIGNATURE" "$work/tampered" 2>/dev/null; then
    fail "$RELEASE_SIGNATURE verifies a changed $RELEASE_SUMS"
fi
gpgconf --kill all

# AUTHENTICODE
# codesign_verify FILE NAME: the signature holds, by the test certificate.
codesign_verify() {
    osslsigncode verify -CAfile "$ca" -in "$1" >"$work/verify.log" 2>&1 ||
        { cat "$work/verify.log" >&2; fail "$2 is not signed by the test certificate"; }
}
codesign_verify "$dist/$(release_setup "$version")" "the installer"
codesign_verify "$dist/$(release_msi "$version")" "the MSI"
folder=$(release_windows_folder "$version")
python3 -c 'import sys, zipfile; open(sys.argv[3], "wb").write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
    "$dist/$(release_windows_zip "$version")" "$folder/quelmar.exe" "$work/zip-quelmar.exe"
codesign_verify "$work/zip-quelmar.exe" "quelmar.exe in the zip"
# A certificate that signed nothing here is not taken: the check above can fail.
faketime -f '2000-01-01 00:00:00' openssl req -x509 -newkey rsa:2048 -nodes -days 36500 -subj "/CN=Stranger" \
    -addext extendedKeyUsage=codeSigning -keyout "$work/stranger-key.pem" -out "$work/stranger.pem" 2>/dev/null
if osslsigncode verify -CAfile "$work/stranger.pem" -in "$dist/$(release_setup "$version")" >/dev/null 2>&1; then
    fail "the installer verifies with a certificate that did not sign it"
fi

# THE SIGNED INSTALLER UNDER WINE
export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d
cp "$dist/$(release_setup "$version")" "$work/setup.exe"
# shellcheck disable=SC2016  # the inner shell expands it, with the arguments after _
xvfb-run -a bash -c '
    set -euo pipefail
    wineboot --init >/dev/null 2>&1
    wine "$1/setup.exe" /S /CurrentUser
    wineserver -w
' _ "$work" || fail "the signed installer did not install (exit code $?)"
installed=$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/Programs/Quelmar' -type d | head -n 1)
if [ -z "$installed" ]; then
    fail "the signed installer installed nothing"
else
    codesign_verify "$installed/quelmar.exe" "the installed quelmar.exe"
    codesign_verify "$installed/uninstall.exe" "the uninstaller the installer wrote"
    # The installed program opens its window, and the uninstaller removes it.
    # shellcheck disable=SC2016  # the inner shell expands it, with the arguments after _
    xvfb-run -a bash -c '
        set -euo pipefail
        wine "$1/quelmar.exe" &
        for _ in $(seq 120); do
            window=$(xdotool search --onlyvisible --name "^quelmar$" 2>/dev/null | head -n 1 || true)
            [ -n "$window" ] && break
            sleep 0.5
        done
        wineserver -k
        [ -n "$window" ]
    ' _ "$installed" || fail "the installed quelmar.exe showed no window"
    # shellcheck disable=SC2016  # the inner shell expands it, with the arguments after _
    xvfb-run -a bash -c 'wine "$1/uninstall.exe" /S "_?=$(winepath -w "$1")" && wineserver -w' _ "$installed" ||
        fail "the signed uninstaller failed"
    [ ! -e "$installed/quelmar.exe" ] || fail "the signed uninstaller left quelmar.exe"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "signature checks passed"
