#!/usr/bin/env bash
# Makes the Wine prefix of a Windows test run ($WINEPREFIX) ready: created once, then the faces the
# window asks for. Windows has Tahoma; a fresh Debian prefix has not, and Wine's own Tahoma
# (fonts-wine) goes into its Fonts folder. Times New Roman is answered by the metric-compatible
# Liberation Serif (fonts-liberation2). Run again, it changes nothing.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix}"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i 2>/dev/null
fi
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
for face in tahoma.ttf tahomabd.ttf; do
    [ -f "$fonts/$face" ] || cp "/usr/share/wine/fonts/$face" "$fonts/"
done
replacements='HKCU\Software\Wine\Fonts\Replacements'
wine reg query "$replacements" /v "Times New Roman" >/dev/null 2>&1 ||
    wine reg add "$replacements" /v "Times New Roman" /d "Liberation Serif" /f >/dev/null
