#!/usr/bin/env bash
# Runs a command with throwaway release keys, made in KEYDIR when missing: an OpenPGP key in a
# GNUPGHOME of its own, and a self-signed code-signing certificate with its PKCS#12 file and
# password. For the tests of a signed release only; no real release is signed with them.
#   with_test_keys.sh KEYDIR COMMAND...
# Exports GNUPGHOME, QUELMAR_GPG_KEY, QUELMAR_CODESIGN_PKCS12, QUELMAR_CODESIGN_PASSWORD_FILE, and
# QUELMAR_TEST_CODESIGN_CA, the certificate as the root that `osslsigncode verify` trusts.
set -euo pipefail

keys=$(realpath -m "$1")
shift
if [ ! -f "$keys/complete" ]; then
    rm -rf "$keys"
    mkdir -p "$keys/gnupg"
    chmod 700 "$keys" "$keys/gnupg"
    GNUPGHOME=$keys/gnupg gpg --batch --quiet --passphrase '' \
        --quick-generate-key "Quelmar test release <test@quelmar.invalid>" ed25519 sign never 2>/dev/null
    # Valid from long before any commit's time, which every signature of a release carries.
    faketime -f '2000-01-01 00:00:00' openssl req -x509 -newkey rsa:3072 -nodes -days 36500 \
        -subj "/CN=Quelmar test code signing" -addext extendedKeyUsage=codeSigning \
        -addext keyUsage=digitalSignature -keyout "$keys/codesign-key.pem" -out "$keys/codesign.pem" 2>/dev/null
    echo "throwaway test password" >"$keys/codesign-password"
    openssl pkcs12 -export -inkey "$keys/codesign-key.pem" -in "$keys/codesign.pem" \
        -passout "file:$keys/codesign-password" -out "$keys/codesign.p12"
    touch "$keys/complete"
fi

export GNUPGHOME=$keys/gnupg
QUELMAR_GPG_KEY=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" {print $10; exit}')
export QUELMAR_GPG_KEY
export QUELMAR_CODESIGN_PKCS12=$keys/codesign.p12
export QUELMAR_CODESIGN_PASSWORD_FILE=$keys/codesign-password
export QUELMAR_TEST_CODESIGN_CA=$keys/codesign.pem
status=0
"$@" || status=$?
# The agent that gpg started for the keys' home ends with the command.
gpgconf --kill all
exit "$status"
