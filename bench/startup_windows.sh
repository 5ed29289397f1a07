#!/usr/bin/env bash
# Start-up time and peak memory of quelmar.exe against the Win32 floor (a plain
# program with the same controls, fonts, icon and manifest), both under Wine on
# a private Xvfb.
#
#   bench/startup_windows.sh [BUILD_DIR] [ROUNDS] [WARMUP]
#
# BUILD_DIR defaults to build-windows (./quelmar.sh test-windows makes it, with
# the probes), ROUNDS to 21, WARMUP to 3. Needs the Debian packages wine, wine64,
# xvfb and time. The Wine prefix is the build's (BUILD_DIR/wine-prefix), made
# ready as the tests make it (tests/win32/wine_prefix.sh); one wineserver of
# the script's own serves every run and ends with it.
#
# Each round runs both probes, in alternating order (AB, then BA), so that a
# change in the machine's load falls on both alike. Per run:
#   first paint  wall time from just before `wine` starts to the moment the
#                window has been painted whole and no paint is pending (the
#                probe prints the wall clock then, and ends the program)
#   paint CPU    processor time of the process until then, all threads, Wine's
#                own start-up included; far less stretched than wall time when
#                the machine is busy
#   total        wall time from start to the end of the process
#   peak WS      the process's PeakWorkingSetSize at the first paint (Wine takes
#                it from Linux's VmHWM: the resident peak of the whole process)
#   peak RSS     GNU time's "Maximum resident set size", to the end
# Figures are medians with the quartiles beside them; the ratios are
# quelmar / floor of the medians, and the median of the per-round ratios.
set -euo pipefail

build=${1:-build-windows}
rounds=${2:-21}
warmup=${3:-3}
target=1.05

quelmar=$(realpath -m "$build/bench/win32/quelmar_startup_probe.exe")
floor=$(realpath -m "$build/bench/win32/floor_startup_probe.exe")
source "$(dirname "$0")/startup_rounds.sh"
require_tools "wine wine64 xvfb time" Xvfb /usr/bin/time wine wineserver
require_probes "$quelmar" "$floor"

WINEPREFIX=$(realpath "$build")/wine-prefix
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d

scratch=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
start_xvfb -dpi 96

# The prefix ready (fonts), then one wineserver and Wine's system processes,
# started once so that no run pays for them: as on Windows, where they run
# before any program starts.
bash "$(dirname "$0")/../tests/win32/wine_prefix.sh"
wineserver -w
wineserver -p
wineboot >/dev/null 2>&1

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# One run: appends "first_paint_us paint_cpu_us total_us peak_ws_kb peak_rss_kb" to the probe's file.
run_once() {
  local probe=$1 out=$2 t0 t1 paint cpu ws
  t0=$EPOCHREALTIME
  # Wine takes the user's locale (and so the window's decimal mark) from LC_ALL; the
  # script's own numbers keep the point.
  /usr/bin/time -f '%M' -o "$scratch/rss" env LC_ALL=de_DE.UTF-8 wine "$probe" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null
  t1=$EPOCHREALTIME
  read -r paint cpu ws <<<"$(awk '$1 == "first_frame_us" { print $2, $4, $6 }' "$scratch/stdout")"
  [[ -n $paint ]] || { echo "no first paint from $probe:" >&2; cat "$scratch/stdout" "$scratch/stderr" >&2; exit 1; }
  t0=$(microseconds "$t0") t1=$(microseconds "$t1")
  echo "$((paint - t0)) $cpu $((t1 - t0)) $ws $(tail -n1 "$scratch/rss")" >>"$out"
}

alternate_rounds "$quelmar" "$floor" "$warmup" "$rounds"

echo "Start-up under Wine $(wine --version 2>/dev/null) on Xvfb ($DISPLAY), $rounds alternating rounds after $warmup warm-up rounds"
echo "machine: $(nproc) cores; load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
figures_table "$target" 14 30 "first paint:1:ms" "paint CPU:2:ms" "total:3:ms" "peak WS:4:KB" "peak RSS:5:KB"
