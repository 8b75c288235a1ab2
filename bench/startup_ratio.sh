#!/usr/bin/env bash
# Start-up to the window visible: the panel against the bare JUCE window app, started
# interleaved in the same run under one Xvfb, RUNS (10) times each; prints the median
# times and their ratio. "Visible" is the window mapped, as the X server reports it to
# window-watch, which starts the program and listens for the map (no polling).
# Run by hand, never by CTest.
# Usage: bench/startup_ratio.sh [<build folder>]   (default: build; give an optimized
#        build's folder to measure what users get)
#        PANEL=<executable> BARE=<executable> override the programs taken from the folder.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/bench_lib.sh"
bench_in_xvfb "$0" "$@"

build="${1:-build}"
panel="${PANEL:-$build/bin/olvanq-panel}"
bare="${BARE:-$build/bin/bare-window-app}"
watch="$build/bin/window-watch"
runs="${RUNS:-10}"
bench_require "$panel" "$bare" "$watch"
bench_home

# start_time <program>: milliseconds from the start until its window is mapped.
start_time() {
  LANG=en_US.UTF-8 "$watch" 30 "$1" 2>/dev/null || { echo "$1 showed no window" >&2; return 1; }
}

# A first start of each, not counted: the panel's first start copies its templates.
start_time "$panel" >/dev/null || exit 1
start_time "$bare" >/dev/null || exit 1

panel_times=() bare_times=()
for run in $(seq "$runs"); do
  panel_times+=("$(start_time "$panel")") || exit 1
  bare_times+=("$(start_time "$bare")") || exit 1
  echo "run $run: panel ${panel_times[-1]} ms, bare window ${bare_times[-1]} ms"
done

panel_median="$(median "${panel_times[@]}")"
bare_median="$(median "${bare_times[@]}")"
echo "panel:       $panel"
echo "median start-up to the window visible over $runs runs each:"
echo "  panel        $panel_median ms"
echo "  bare window  $bare_median ms"
awk -v p="$panel_median" -v b="$bare_median" 'BEGIN { printf "  ratio        %.2f\n", p / b }'
