#!/usr/bin/env bash
# Makes po/quelmar.pot anew from the source texts (text/texts.h, the desktop entry, the
# AppStream metainfo) and brings every po/CODE.po up to it with msgmerge. Run it
# after a source text changes; tests/po_check.sh fails while the template is behind the sources.
#   tools/update_po.sh [--check]    --check: only compare, change nothing (exit 1 when behind)
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each text names its file but not its line: a moved line should not change every catalogue, and
# the build takes the window's texts by their file (tools/language_table.py).
common=(--from-code=UTF-8 --add-location=file --sort-output --package-name=Quelmar
        --copyright-holder="Quelmar developers")
# xgettext asks for a bug address, which the project does not have; only that warning goes.
xgettext() { command xgettext "$@" 2> >(grep -v -e 'msgid-bugs-address' -e 'Makevars' -e 'MSGID_BUGS_ADDRESS' \
                                             -e 'specify an --msgid' >&2); }
xgettext "${common[@]}" --language=C++ --keyword= --keyword=Msg -o "$work/texts.pot" text/texts.h
# Only what a user reads; Name is the program's name in every language.
xgettext "${common[@]}" --language=Desktop --keyword= --keyword=GenericName --keyword=Comment \
    --keyword=Keywords -o "$work/desktop.pot" res/de.quelmar.quelmar.desktop.in
xgettext "${common[@]}" --its=/usr/share/gettext/its/metainfo.its -o "$work/metainfo.pot" \
    res/de.quelmar.quelmar.metainfo.xml.in
msgcat --sort-output "$work/texts.pot" "$work/desktop.pot" "$work/metainfo.pot" -o "$work/quelmar.pot"
# The creation date would differ on every run.
sed -i '/^"POT-Creation-Date:/d' "$work/quelmar.pot"

# The texts alone, one line each: gettext's versions wrap and order comments differently.
msgids() { msgcat --no-wrap --sort-output --no-location "$1" | sed -n 's/^msgid //p'; }
if [ "${1:-}" = --check ]; then
    if ! diff -u <(msgids po/quelmar.pot) <(msgids "$work/quelmar.pot"); then
        echo "po/quelmar.pot is behind the source texts: run tools/update_po.sh" >&2
        exit 1
    fi
    exit 0
fi
cp "$work/quelmar.pot" po/quelmar.pot
# Every catalogue there is: tests/po_check.sh holds them to the build's list of po/LINGUAS.
for catalogue in po/*.po; do
    msgmerge --quiet --update --backup=none --add-location=file --sort-output "$catalogue" po/quelmar.pot
done
