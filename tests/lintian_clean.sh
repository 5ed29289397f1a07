#!/usr/bin/env bash
# Fails when lintian --pedantic finds anything in a package, or in an upload (a .changes: the
# source package and its binaries), that packaging/debian does not override with its reason: no
# error, no warning, no info and no pedantic tag.
#   lintian_clean.sh DEB|CHANGES
# One warning is accepted: lintian 2.122 (Debian 13) passes on AppStream 1.0's warning that the
# metainfo names no homepage, which Quelmar has not. check_installed_tree.sh runs appstreamcli
# itself and accepts that one warning only. An override cannot say so: lintian 2.116 (Debian 12)
# does not know the tag and calls an override of it an error.
# One info is accepted too: the override of out-of-date-standards-version is used on Debian 13 and
# unused on Debian 12, whose lintian knows 4.6.2 as the newest policy (packaging/debian/source/
# lintian-overrides says why the package keeps it).
set -euo pipefail
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed" >&2; exit 1; }
accepted='^(W: quelmar: appstream-metadata-validation-failed |I: quelmar source: unused-override out-of-date-standards-version )'
status=0
report=$(lintian --pedantic --display-info "$1" 2>&1) || status=$?
echo "$report"
# Status 2 means an error tag, which the report shows; anything else non-zero is lintian failing.
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] || { echo "FAIL: lintian ended with $status" >&2; exit 1; }
complaints=$(grep -E '^[EWIP]: ' <<<"$report" | grep -Ev "$accepted" || true)
[ -z "$complaints" ] || { echo "FAIL: lintian on $(basename "$1"): tags above" >&2; exit 1; }
if grep -qE "$accepted" <<<"$report"; then
    echo "lintian: no tag but the accepted ones"
else
    echo "lintian: no tag"
fi
