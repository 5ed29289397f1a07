#!/usr/bin/env bash
# Checks what a desktop sees in an installed tree: the quelmar command and the program it starts,
# its desktop entry and metainfo (each passing its validator), and the icon in every size.
#   check_installed_tree.sh ROOT PREFIX BINDIR LIBEXECDIR DATADIR LANGUAGES
# ROOT is the tree as the system would see it (what appstreamcli searches), PREFIX the folder
# inside it that holds BINDIR, LIBEXECDIR and DATADIR; LANGUAGES the build's list of po/LINGUAS.
set -euo pipefail

root=$1 prefix=$2 bindir=$3 libexecdir=$4 datadir=$5 languages_file=$6
id=de.quelmar.quelmar
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A missing validator must not pass as a clean result.
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

desktop=$prefix/$datadir/applications/$id.desktop
metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
# The command is a launcher; the program itself keeps the file name that gives its captions.
command=$prefix/$bindir/quelmar program=$prefix/$libexecdir/quelmar/quelmar
[ -x "$command" ] || fail "no executable $bindir/quelmar"
[ "$(head -c 2 "$command" 2>/dev/null)" = "#!" ] || fail "$bindir/quelmar is no launcher script"
[ -x "$program" ] || fail "no executable $libexecdir/quelmar/quelmar"
[ "$(head -c 4 "$program" 2>/dev/null)" = $'\x7fELF' ] || fail "$libexecdir/quelmar/quelmar is no program"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"

# The theme lookup trusts the folder name, so each PNG must have the size it is filed under.
icon=$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null || true)
[ -n "$icon" ] || fail "desktop entry names no icon"
icons=$prefix/$datadir/icons/hicolor
for size in 16 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
        fail "no $size px icon"
        continue
    fi
    # IHDR: width and height as 32-bit big-endian numbers at bytes 16..23.
    read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png")
    width=$(( (w3 << 24) | (w2 << 16) | (w1 << 8) | w0 ))
    height=$(( (h3 << 24) | (h2 << 16) | (h1 << 8) | h0 ))
    { [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ]; } ||
        fail "$size px icon is ${width}x${height}"
done
grep -q '<svg' "$icons/scalable/apps/$icon.svg" 2>/dev/null || fail "no scalable icon"

# desktop-file-validate exits 0 on warnings and hints: any output at all counts as a failure.
if [ -f "$desktop" ]; then
    if ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
        echo "$report" >&2
        fail "desktop-file-validate"
    fi
fi

# Every language of po/LINGUAS reaches the desktop and the software centres: the menu entry's
# GenericName and Comment, and the metainfo's summary and description.
languages=$(cat "$languages_file")
for code in $languages; do
    for key in GenericName Comment; do
        grep -q "^$key\[$code\]=." "$desktop" 2>/dev/null || fail "desktop entry has no ${key}[$code]"
    done
    # gettext 0.21 writes the language as po/ names it (pt_BR), 0.23 as BCP 47 does, with the
    # script where it tells (pt-BR, zh-Hans-CN).
    tag=$code
    [[ $code == *_* ]] && tag="($code|${code%_*}(-[A-Za-z]{4})?-${code#*_})"
    for element in summary p; do
        grep -Eq "<$element xml:lang=\"$tag\">" "$metainfo" 2>/dev/null || fail "metainfo has no $element in $code"
    done
done

# appstreamcli fails on errors and warnings; remarks below that level may come and go between
# versions and are only shown. The tree check also finds the desktop entry the metainfo launches.
# Quelmar has no homepage: AppStream 1.0 warns about that, and its warnings fail the validation.
# That one named warning is accepted, nothing else.
no_homepage='^ *W: .*[: ]url-homepage-missing$'
appstream() {
    local report status=0 complaints
    report=$(appstreamcli "$@" 2>&1) || status=$?
    complaints=$(grep '^ *[EW]:' <<<"$report" | grep -v "$no_homepage" || true)
    if [ -n "$complaints" ] || { [ "$status" -ne 0 ] && ! grep -q "$no_homepage" <<<"$report"; }; then
        echo "$report" >&2
        fail "appstreamcli $1"
    else
        echo "$report"
    fi
}
if [ -f "$metainfo" ]; then
    appstream validate --no-net --explain "$metainfo"
    appstream validate-tree --no-net --explain "$root"
    # An empty tree passes with a mere remark: make sure the metainfo was found.
    if appstreamcli validate-tree --no-net "$root" 2>&1 | grep -q dir-no-metadata-found; then
        fail "appstreamcli finds no metainfo below $root"
    fi
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all checks passed"
