#!/usr/bin/env bash
# The translations as gettext's own tools judge them: the template holds exactly the source texts
# of today, every language of po/LINGUAS has its .po and every .po is listed there, and each passes
# msgfmt's checks (placeholders included) with every text translated.
#   po_check.sh LANGUAGES    the build's list of po/LINGUAS, one code a line
set -euo pipefail
list=$(realpath "$1")
cd "$(dirname "$0")/.."

tools/update_po.sh --check
languages=$(sort "$list")
files=$(cd po && printf '%s\n' *.po | sed 's|\.po$||' | sort)
if [ "$languages" != "$files" ]; then
    echo "po/LINGUAS and the .po files differ:" >&2
    diff <(echo "$languages") <(echo "$files") >&2 || true
    exit 1
fi
status=0
for code in $languages; do
    msgfmt --check --check-format --check-header -o /dev/null "po/$code.po"
    # Every text translated, none fuzzy: otherwise a window would show German in its midst.
    if ! msgcmp "po/$code.po" po/quelmar.pot; then
        echo "po/$code.po leaves a text of po/quelmar.pot untranslated" >&2
        status=1
    fi
    if [ -n "$(msgattrib --only-fuzzy --no-obsolete "po/$code.po")" ]; then
        echo "po/$code.po has fuzzy entries" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "po: $(echo "$languages" | wc -w) languages, each complete"
exit "$status"
