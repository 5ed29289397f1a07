#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and runs each one for
# SECONDS (default 60), starting from the seeds in fuzz/corpus. The differential target holds
# the two backends of Extended side by side. Exits non-zero when any target
# finds a crash, a failed check, a leak or a hang; the input that did it is kept as
# BUILD_DIR/fuzz-artifacts/<target>-crash-… and replays with
#   BUILD_DIR/fuzz/<target>_fuzzer <file>      (or build/fuzz/<target>_seeds <file>, gcc)
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${QUELMAR_FUZZ_BUILD_DIR:-build-fuzz}
cxx=$(command -v clang++-14 || command -v clang++ || true)
[ -n "$cxx" ] || { echo "fuzz/run.sh: clang++ is not installed" >&2; exit 1; }

# The targets need the core alone: no window, no toolkit.
cmake --preset fuzz -B "$build" -DCMAKE_CXX_COMPILER="$cxx"
cmake --build "$build" --target fuzzers --parallel "$(nproc)"

mkdir -p "$build/fuzz-artifacts"
# Every run frees a few small strings: ASan's default 256 MB quarantine of freed memory grows
# a fuzzer past 1 GB in a few minutes. 64 MB still holds thousands of runs' worth of frees.
export ASAN_OPTIONS=quarantine_size_mb=64${ASAN_OPTIONS:+:$ASAN_OPTIONS}
failed=()
for target in read_number_text write_number_text calculate sweep differential; do
    options=()
    # Only 10-byte patterns and 4-byte picks mean something to the writing target.
    [ "$target" = write_number_text ] && options+=(-max_len=10)
    # New inputs go to the first folder; the committed seeds stay as they are.
    corpus=$build/fuzz-corpus/$target
    mkdir -p "$corpus"
    echo "== $target: $seconds s"
    if ! "$build/fuzz/${target}_fuzzer" "${options[@]}" -max_total_time="$seconds" -timeout=10 \
            -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
            "$corpus" "fuzz/corpus/$target"; then
        failed+=("$target")
    fi
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz/run.sh: findings in ${failed[*]}; see $build/fuzz-artifacts" >&2
    exit 1
fi
echo "fuzz/run.sh: no findings"
