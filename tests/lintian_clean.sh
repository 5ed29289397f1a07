#!/usr/bin/env bash
# Fails when lintian finds an error or a warning in the package; its info tags are shown too.
#   lintian_clean.sh DEB
# One warning is accepted: lintian 2.122 (Debian 13) passes on AppStream 1.0's warning that the
# metainfo names no homepage, which Quelmar has not. check_installed_tree.sh runs appstreamcli
# itself and accepts that one warning only. An override cannot say so: lintian 2.116 (Debian 12)
# does not know the tag and calls an override of it an error.
set -euo pipefail
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed" >&2; exit 1; }
accepted='^W: quelmar: appstream-metadata-validation-failed '
status=0
report=$(lintian --display-info "$1" 2>&1) || status=$?
echo "$report"
# Status 2 means an error tag, which the report shows; anything else non-zero is lintian failing.
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] || { echo "FAIL: lintian ended with $status" >&2; exit 1; }
complaints=$(grep -E '^[EW]: ' <<<"$report" | grep -Ev "$accepted" || true)
[ -z "$complaints" ] || { echo "FAIL: lintian on $(basename "$1"): errors or warnings above" >&2; exit 1; }
if grep -qE "$accepted" <<<"$report"; then
    echo "lintian: no error, no warning but the accepted one"
else
    echo "lintian: no error, no warning"
fi
