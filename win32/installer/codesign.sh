#!/usr/bin/env bash
# Signs one Windows binary in place with Authenticode (Debian's osslsigncode): quelmar.exe, the
# uninstaller and the installer as makensis writes them (quelmar.nsi's !uninstfinalize and
# !finalize), the MSI.
#   codesign.sh FILE
# QUELMAR_CODESIGN_PKCS12 names the PKCS#12 file with the key and its certificate chain,
# QUELMAR_CODESIGN_PASSWORD_FILE the file with its password (none: no password). The signing time
# is SOURCE_DATE_EPOCH, so that a signed release is the same on every build; with
# QUELMAR_TIMESTAMP_URL, a time-stamp server countersigns the signature.
set -euo pipefail

file=$1
options=(-pkcs12 "$QUELMAR_CODESIGN_PKCS12" -h sha256 -n Quelmar -time "${SOURCE_DATE_EPOCH:?}")
if [ -n "${QUELMAR_CODESIGN_PASSWORD_FILE:-}" ]; then
    options+=(-readpass "$QUELMAR_CODESIGN_PASSWORD_FILE")
fi
if [ -n "${QUELMAR_TIMESTAMP_URL:-}" ]; then
    options+=(-ts "$QUELMAR_TIMESTAMP_URL")
fi
# Beside the file, so that the move is a rename; osslsigncode writes no file it finds there.
signed=$(mktemp -u "$(dirname "$file")/.signed.XXXXXX")
trap 'rm -f "$signed"' EXIT
osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >/dev/null
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
