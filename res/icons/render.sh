#!/usr/bin/env bash
# Renders the committed PNGs from the two drawings (needs librsvg2-bin). The build uses the
# PNGs as they are, so it needs no SVG renderer; run this after changing a drawing.
# 16 px has its own drawing on the pixel grid: the big one scaled down blurs into a smear.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    source=quelmar.svg
    [ "$size" -eq 16 ] && source=quelmar-16.svg
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" "$source" \
        --output "hicolor/${size}x${size}/apps/quelmar.png"
done
