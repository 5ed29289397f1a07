# shellcheck shell=bash
# scratch is the benchmark's.
# shellcheck disable=SC2154
# Sourced by the start-up benchmarks (startup.sh, startup_windows.sh): a private Xvfb, the
# alternating rounds of both probes, and the table of medians and ratios. The benchmark sets
# `scratch` (a folder that goes with it) and defines run_once PROBE FILE, which appends one line
# of figures, one column per figure, to FILE.

# The benchmark's own numbers are read and written with the point, whatever locale it gives the
# probes (LC_NUMERIC, which sort -g and awk's printf would follow).
awk() { LC_ALL=C command awk "$@"; }
sort() { LC_ALL=C command sort "$@"; }

# microseconds EPOCHREALTIME: the time in whole microseconds (bash writes the locale's mark).
microseconds() { echo "${1/[.,]/}"; }

# require_tools PACKAGES TOOL...: stops (exit 2), naming the Debian packages, when a tool is missing.
require_tools() {
  local packages=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install $packages)" >&2; exit 2; }
  done
}

# require_probes PROBE...: stops (exit 2) when a probe has not been built.
require_probes() {
  local probe
  for probe in "$@"; do
    [[ -f $probe ]] || { echo "missing: $probe (build the probes first)" >&2; exit 2; }
  done
}

# start_xvfb [XVFB ARGS]: a display of its own (Xvfb picks a free one and writes its number to the
# given descriptor), exported as DISPLAY; its process is xvfb_pid, for stop_xvfb.
start_xvfb() {
  local displayfd
  exec {displayfd}>"$scratch/display"
  Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp "$@" >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {displayfd}>&-
  for _ in $(seq 200); do
    [[ -s $scratch/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [[ -s $scratch/display ]] || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 2; }
  DISPLAY=":$(cat "$scratch/display")"
  export DISPLAY
}

stop_xvfb() {
  if [[ -n ${xvfb_pid:-} ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}

# alternate_rounds QUELMAR FLOOR WARMUP ROUNDS: each round runs both probes, in alternating order
# (AB, then BA), so that a change in the machine's load falls on both alike; the figures land in
# $scratch/quelmar and $scratch/floor.
alternate_rounds() {
  local quelmar=$1 floor=$2 warmup=$3 rounds=$4 i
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
}

# median_of: the median of the numbers on standard input, one a line, interpolated as the quartiles are.
median_of() {
  sort -g | awk '{ v[NR] = $1 } END { r = 1 + (NR - 1) * 0.5; lo = int(r); hi = lo < NR ? lo + 1 : NR
                                      printf "%.6g\n", v[lo] + (r - lo) * (v[hi] - v[lo]) }'
}

# Median and quartiles of column $2 of file $1.
stats() {
  awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '
    { v[NR] = $1 }
    function q(p,  r, lo) { r = 1 + (NR - 1) * p; lo = int(r); return v[lo] + (r - lo) * (v[lo + 1 < NR ? lo + 1 : NR] - v[lo]) }
    END { printf "%.0f %.0f %.0f\n", q(0.5), q(0.25), q(0.75) }'
}

# Median of the per-round ratios quelmar / floor of column $1, of files with $2 columns.
paired_ratio() {
  paste -d' ' "$scratch/quelmar" "$scratch/floor" | awk -v c="$1" -v n="$2" '{ print $c / $(c + n) }' |
    median_of | awk '{ printf "%.3f\n", $1 }'
}

# figures_table TARGET NAME_WIDTH CELL_WIDTH FIGURE...: one line per figure "name:column:unit" (unit
# ms for figures in microseconds, KB otherwise): quelmar's and the floor's median and quartiles, the
# ratio of the medians, the median of the per-round ratios, and the ratio against TARGET.
figures_table() {
  local target=$1 name_width=$2 cell_width=$3 figure name col unit qm q1 q3 fm f1 f3 ratio
  shift 3
  local columns=$#
  printf "%-${name_width}s %-${cell_width}s %-${cell_width}s %s\n" "" "quelmar median [q1 q3]" \
    "floor median [q1 q3]" "ratio of medians (paired)"
  for figure in "$@"; do
    IFS=: read -r name col unit <<<"$figure"
    read -r qm q1 q3 <<<"$(stats "$scratch/quelmar" "$col")"
    read -r fm f1 f3 <<<"$(stats "$scratch/floor" "$col")"
    ratio=$(awk -v a="$qm" -v b="$fm" 'BEGIN { printf "%.3f", a / b }')
    printf "%-${name_width}s %-${cell_width}s %-${cell_width}s %s (%s)  %s\n" "$name" \
      "$(show_figure "$unit" "$qm" "$q1" "$q3")" "$(show_figure "$unit" "$fm" "$f1" "$f3")" \
      "$ratio" "$(paired_ratio "$col" "$columns")" \
      "$(awk -v r="$ratio" -v t="$target" 'BEGIN { print (r <= t ? "within" : "ABOVE") " target " t }')"
  done
}

# show_figure UNIT MEDIAN Q1 Q3
show_figure() {
  if [[ $1 == ms ]]; then
    awk -v m="$2" -v a="$3" -v b="$4" 'BEGIN { printf "%.1f ms [%.1f %.1f]", m / 1000, a / 1000, b / 1000 }'
  else
    printf '%s KB [%s %s]' "$2" "$3" "$4"
  fi
}
