#!/usr/bin/env bash
# Runs the outcome printer natively (x87) and as WebAssembly under node, and
# fails unless both printed the same bytes, and something.
#   compare_outcomes.sh NATIVE EMULATOR WASM_JS CORPUS CASES OUT_FOLDER
# EMULATOR is CMake's list: the node command and its flags, ';'-separated.
set -euo pipefail
native=$1 emulator=$2 wasm=$3 corpus=$4 cases=$5 out=$6
IFS=';' read -r -a node <<<"$emulator"
mkdir -p "$out"
"$native" "$corpus" "$cases" >"$out/x87.txt"
"${node[@]}" "$wasm" "$corpus" "$cases" >"$out/wasm.txt"
for side in x87 wasm; do
    if [ ! -s "$out/$side.txt" ]; then
        echo "the $side printer printed nothing" >&2
        exit 1
    fi
done
if ! cmp -s "$out/x87.txt" "$out/wasm.txt"; then
    echo "WebAssembly and x87 outcomes differ ($out):" >&2
    diff "$out/x87.txt" "$out/wasm.txt" | head -n 40 >&2
    exit 1
fi
echo "$(wc -l <"$out/x87.txt") outcomes alike"
