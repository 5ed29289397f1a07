#!/usr/bin/env bash
# Start-up time and peak memory of quelmar against the toolkit's floor (a Qt
# Widgets program with one label), both under a private Xvfb.
#
#   bench/startup.sh [BUILD_DIR] [ROUNDS] [WARMUP] [HYPERFINE_ROUNDS]
#
# BUILD_DIR defaults to build, ROUNDS to 40, WARMUP to 5, HYPERFINE_ROUNDS to 6.
# A11Y_BUS=1 gives the runs a session bus with the AT-SPI bus, as a desktop has
# (needs dbus-daemon and at-spi2-core); run it with and without
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 to see what the launchers' switch costs.
# Needs the probes built (cmake --build BUILD_DIR --target quelmar_startup_probe
# floor_startup_probe) and the Debian packages xvfb, time and hyperfine.
#
# Each round runs both probes, in alternating order (AB, then BA), so that a
# change in the machine's load falls on both alike. Per run:
#   first frame  wall time from just before the start to the flush of the first
#                painted frame (the probe prints the wall clock at that moment)
#   frame CPU    processor time the process used until then, all threads: far
#                less stretched than wall time when the machine is busy
#   total        wall time from start to the end of the process (tear-down included)
#   peak RSS     GNU time's "Maximum resident set size"
# Figures are medians with the quartiles beside them; the ratios are
# quelmar / floor of the medians, and the median of the per-round ratios.
# hyperfine then times the whole process again, as a check on "total".
set -euo pipefail

build=${1:-build}
rounds=${2:-40}
warmup=${3:-5}
hf_rounds=${4:-6}
target=1.15

quelmar=$(realpath -m "$build/bench/quelmar_startup_probe")
floor=$(realpath -m "$build/bench/floor_startup_probe")
source "$(dirname "$0")/startup_rounds.sh"
require_tools "xvfb time hyperfine jq" Xvfb /usr/bin/time hyperfine jq
require_probes "$quelmar" "$floor"

scratch=$(mktemp -d)
bus_pid=
launcher_pid=
cleanup() {
  stop_xvfb
  # The launcher's group holds the AT-SPI bus and the registry it started.
  [[ -z $launcher_pid ]] || kill -- "-$launcher_pid" 2>/dev/null || true
  [[ -z $bus_pid ]] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
start_xvfb

# A clean home, so that no user setting or cache of this machine takes part;
# the numeric locale as the launchers set it.
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export QT_QPA_PLATFORM=xcb HOME="$scratch/home" \
  XDG_RUNTIME_DIR="$scratch/runtime"
# Qt reads the variable itself; the shell would only warn when the C library lacks the locale.
{ export LC_NUMERIC=de_DE.UTF-8; } 2>/dev/null
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
if [[ ${A11Y_BUS:-} == 1 ]]; then
  launcher=/usr/libexec/at-spi-bus-launcher
  [[ -x $launcher ]] || { echo "missing: $launcher (apt-get install at-spi2-core dbus-daemon)" >&2; exit 2; }
  { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS
  setsid "$launcher" --launch-immediately >"$scratch/at-spi.log" 2>&1 &
  launcher_pid=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.a11y.Bus 2>/dev/null | grep -q true && break
    sleep 0.05
  done
else
  # Without a session bus, Qt's D-Bus thread would fork to autolaunch one on every
  # start (a desktop session has one); an address that leads nowhere avoids that.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-session-bus"
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# One run: appends "first_frame_us frame_cpu_us total_us peak_rss_kb" to the probe's file.
run_once() {
  local probe=$1 out=$2 t0 t1 frame cpu
  t0=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$scratch/rss" "$probe" >"$scratch/stdout" 2>"$scratch/stderr"
  t1=$EPOCHREALTIME
  read -r frame cpu <<<"$(awk '$1 == "first_frame_us" { print $2, $4 }' "$scratch/stdout")"
  [[ -n $frame ]] || { echo "no first frame from $probe:" >&2; cat "$scratch/stderr" >&2; exit 1; }
  t0=$(microseconds "$t0") t1=$(microseconds "$t1")
  echo "$((frame - t0)) $cpu $((t1 - t0)) $(tail -n1 "$scratch/rss")" >>"$out"
}

alternate_rounds "$quelmar" "$floor" "$warmup" "$rounds"

echo "Start-up under Xvfb ($DISPLAY), $rounds alternating rounds after $warmup warm-up rounds"
echo "session bus: $([[ ${A11Y_BUS:-} == 1 ]] && echo "with the AT-SPI bus" || echo none);" \
  "QT_LINUX_ACCESSIBILITY_ALWAYS_ON: ${QT_LINUX_ACCESSIBILITY_ALWAYS_ON:-unset}"
echo "machine: $(nproc) cores; load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
figures_table "$target" 16 28 "first frame:1:ms" "frame CPU:2:ms" "total:3:ms" "peak RSS:4:KB"

# hyperfine runs each command's runs as one block; short blocks in alternating
# order come close to alternating runs.
echo
echo "hyperfine, whole process: $hf_rounds rounds of 5 runs per program, order alternating"
for i in $(seq "$hf_rounds"); do
  if ((i % 2)); then order=("$quelmar" "$floor"); else order=("$floor" "$quelmar"); fi
  hyperfine -N --warmup 1 --runs 5 --style none --export-json "$scratch/hf$i.json" "${order[@]}" >/dev/null
done
for probe in "$quelmar" "$floor"; do
  jq -r --arg p "$probe" '.results[] | select(.command == $p) | .times[]' "$scratch"/hf*.json >"$scratch/times"
  # awk, not printf: the shell's printf would read the numbers in the German locale.
  median_of <"$scratch/times" | awk -v n="$(basename "$probe")" -v runs="$(wc -l <"$scratch/times")" \
    '{ printf "%-24s median %.1f ms over %d runs\n", n, 1000 * $1, runs }'
done
