#!/usr/bin/env bash
# Makes the Wine prefix of a Windows test run ($WINEPREFIX) ready: created once, then the faces the
# window asks for. Windows has Tahoma; a fresh Debian prefix has not, and Wine's own Tahoma
# (fonts-wine) goes into its Fonts folder. Times New Roman is answered by the metric-compatible
# Liberation Serif (fonts-liberation2). Wine links Tahoma to Windows' CJK faces (MS UI Gothic,
# SimSun), which Debian lacks, so Wine's own dialogs (the failure box) draw Chinese and Japanese as
# boxes: they are answered by fonts-noto-cjk's faces. Run again, it changes nothing.
# With --without-tahoma the prefix keeps a fresh Wine's lack of Tahoma, as a new user's has, and
# Wine draws a stand-in of its own choice.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix}"
with_tahoma=true
if [ "${1:-}" = --without-tahoma ]; then
    with_tahoma=false
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # Wine's system processes outlive wineboot: they must not hold a caller's output open.
    wineboot -i >/dev/null 2>&1
fi
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
if "$with_tahoma"; then
    for face in tahoma.ttf tahomabd.ttf; do
        [ -f "$fonts/$face" ] || cp "/usr/share/wine/fonts/$face" "$fonts/"
    done
fi
replacements='HKCU\Software\Wine\Fonts\Replacements'
replace() {
    wine reg query "$replacements" /v "$1" >/dev/null 2>&1 ||
        wine reg add "$replacements" /v "$1" /d "$2" /f >/dev/null
}
replace "Times New Roman" "Liberation Serif"
replace "MS UI Gothic" "Noto Sans CJK JP"
replace "SimSun" "Noto Sans CJK SC"
