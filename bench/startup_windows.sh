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

quelmar=$(realpath "$build/bench/win32/quelmar_startup_probe.exe")
floor=$(realpath "$build/bench/win32/floor_startup_probe.exe")
for tool in Xvfb /usr/bin/time wine wineserver; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install wine wine64 xvfb time)" >&2; exit 2; }
done
for probe in "$quelmar" "$floor"; do
  [[ -f $probe ]] || { echo "missing: $probe (build the probes first)" >&2; exit 2; }
done

WINEPREFIX=$(realpath "$build")/wine-prefix
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe,mscoree,mshtml=d

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

exec {displayfd}>"$scratch/display"
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {displayfd}>&-
for _ in $(seq 100); do
  [[ -s $scratch/display ]] && break
  sleep 0.05
done
[[ -s $scratch/display ]] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 2; }
export DISPLAY=":$(cat "$scratch/display")"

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
  echo "$((paint - ${t0/./})) $cpu $((${t1/./} - ${t0/./})) $ws $(tail -n1 "$scratch/rss")" >>"$out"
}

for _ in $(seq "$warmup"); do
  run_once "$quelmar" "$scratch/discard"
  run_once "$floor" "$scratch/discard"
done
for i in $(seq "$rounds"); do
  if ((i % 2)); then
    run_once "$quelmar" "$scratch/quelmar"
    run_once "$floor" "$scratch/floor"
  else
    run_once "$floor" "$scratch/floor"
    run_once "$quelmar" "$scratch/quelmar"
  fi
done

# Median and quartiles of column $2 of file $1.
stats() {
  awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '
    { v[NR] = $1 }
    function q(p,  r, lo) { r = 1 + (NR - 1) * p; lo = int(r); return v[lo] + (r - lo) * (v[lo + 1 < NR ? lo + 1 : NR] - v[lo]) }
    END { printf "%.0f %.0f %.0f\n", q(0.5), q(0.25), q(0.75) }'
}
# Median of the per-round ratios quelmar / floor of column $1 (5 columns per file).
paired_ratio() {
  paste -d' ' "$scratch/quelmar" "$scratch/floor" | awk -v c="$1" '{ print $c / $(c + 5) }' | sort -g |
    awk '{ v[NR] = $1 } END { r = 1 + (NR - 1) * 0.5; lo = int(r); hi = lo < NR ? lo + 1 : NR; printf "%.3f\n", v[lo] + (r - lo) * (v[hi] - v[lo]) }'
}

verdict() { awk -v r="$1" -v t="$target" 'BEGIN { print (r <= t ? "within" : "ABOVE") " target " t }'; }

echo "Start-up under Wine $(wine --version 2>/dev/null) on Xvfb ($DISPLAY), $rounds alternating rounds after $warmup warm-up rounds"
echo "machine: $(nproc) cores; load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-14s %-30s %-30s %s\n' "" "quelmar median [q1 q3]" "floor median [q1 q3]" "ratio of medians (paired)"
for figure in "first paint:1:ms" "paint CPU:2:ms" "total:3:ms" "peak WS:4:KB" "peak RSS:5:KB"; do
  IFS=: read -r name col unit <<<"$figure"
  read -r qm q1 q3 <<<"$(stats "$scratch/quelmar" "$col")"
  read -r fm f1 f3 <<<"$(stats "$scratch/floor" "$col")"
  if [[ $unit == ms ]]; then
    show() { awk -v m="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%.1f ms [%.1f %.1f]", m / 1000, a / 1000, b / 1000 }'; }
  else
    show() { printf '%s KB [%s %s]' "$1" "$2" "$3"; }
  fi
  ratio=$(awk -v a="$qm" -v b="$fm" 'BEGIN { printf "%.3f", a / b }')
  printf '%-14s %-30s %-30s %s (%s)  %s\n' "$name" "$(show "$qm" "$q1" "$q3")" "$(show "$fm" "$f1" "$f3")" \
    "$ratio" "$(paired_ratio "$col")" "$(verdict "$ratio")"
done
