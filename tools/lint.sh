#!/usr/bin/env bash
# Lints every script of ours: shell with shellcheck, Python with flake8, the page's JavaScript with
# eslint. The files come from git, by name or, without an extension, by their first line, so that
# a new script is linted without an edit here. Their settings: .shellcheckrc, .flake8 and
# tools/eslint/eslint.config.mjs.
#   tools/lint.sh        exits non-zero when any linter finds something
# Debian gives shellcheck and flake8; eslint comes from npm, at the versions of
# tools/eslint/package-lock.json, installed into tools/eslint/node_modules when that is missing or
# older than the lock. Debian's eslint (6.4 in Debian 12 and 13) cannot parse optional chaining or
# `??`, which plain modern JavaScript uses.
set -euo pipefail
cd "$(dirname "$0")/.."

shell=() python=() javascript=() templates=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue # deleted in the work tree, not yet in the index
    case $file in
    *.sh) shell+=("$file") ;;
    *.py) python+=("$file") ;;
    *.js) javascript+=("$file") ;;
    *.js.in) templates+=("$file") ;;
    *)
        # A script without an extension, or a template of one (res/quelmar.in), says what it is
        # in its first line.
        base=${file##*/}
        [[ $base != *.* || $base == *.in ]] || continue
        first=
        read -r first <"$file" 2>/dev/null || true
        case $first in
        '#!'*python*) python+=("$file") ;;
        '#!'*sh) shell+=("$file") ;;
        esac
        ;;
    esac
done < <(git ls-files -z)

if [ ! tools/eslint/node_modules/.package-lock.json -nt tools/eslint/package-lock.json ]; then
    npm ci --prefix tools/eslint --no-audit --no-fund --loglevel=error
fi
eslint() { tools/eslint/node_modules/.bin/eslint --config tools/eslint/eslint.config.mjs "$@"; }

status=0
shellcheck "${shell[@]}" || status=1
flake8 "${python[@]}" || status=1
eslint "${javascript[@]}" || status=1
# A template is linted as the build writes it, each @NAME@ standing for a value.
for file in "${templates[@]}"; do
    sed -E 's/@[A-Z0-9_]+@/0/g' "$file" | eslint --stdin --stdin-filename "${file%.in}" || status=1
done
exit "$status"
