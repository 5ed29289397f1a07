#!/usr/bin/env bash
# Fails when lintian finds an error or a warning in the package; its info tags are shown too.
#   lintian_clean.sh DEB
set -euo pipefail
command -v lintian >/dev/null || { echo "FAIL: lintian is not installed" >&2; exit 1; }
# Exit status 2 means a tag at the levels given; anything else non-zero is lintian failing.
status=0
lintian --display-info --fail-on error,warning "$1" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: lintian on $(basename "$1") (status $status)" >&2; exit 1; }
echo "lintian: no error, no warning"
