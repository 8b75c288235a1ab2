#!/usr/bin/env bash
# Start-up of the panel against the bare JUCE window app, started interleaved in the same
# run under one Xvfb, RUNS (20) times each. Two moments of each start, both from X events
# that window-watch receives (no polling):
#   map          the X server maps the top-level window (an empty window appears);
#   first frame  the last drawing into that window before it stays unchanged for QUIET_MS
#                (250) milliseconds: the first complete picture the user sees.
# Prints the median of each and the panel's ratios to the bare app, and each one's resident
# memory at the end of the quiet period.
# Run by hand, never by CTest.
# Usage: bench/startup_ratio.sh [<build folder>]   (default: build; give an optimized
#        build's folder to measure what users get)
#        PANEL=<executable> BARE=<executable> override the programs taken from the folder.
#        MAP=<file> puts the file in the panel's data folder as its English hot-key map
#        (setting/hotkey_en.xml) before the counted starts.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/bench_lib.sh"
bench_in_xvfb "$0" "$@"

build="${1:-build}"
panel="${PANEL:-$build/bin/olvanq-panel}"
bare="${BARE:-$build/bin/bare-window-app}"
watch="$build/bin/window-watch"
runs="${RUNS:-20}"
quiet="${QUIET_MS:-250}"
bench_require "$panel" "$bare" "$watch"
bench_home

# start_times <program>: "<map ms> <first frame ms> <resident KiB>" from the start of the program.
start_times() {
  LANG=en_US.UTF-8 "$watch" --rss --quiet "$quiet" 30 "$1" 2>/dev/null || { echo "$1 showed no complete window" >&2; return 1; }
}

# A first start of each, not counted: the panel's first start copies its templates.
start_times "$panel" >/dev/null || exit 1
start_times "$bare" >/dev/null || exit 1
if [ -n "${MAP:-}" ]; then
  cp "$MAP" "$XDG_DATA_HOME/com.olvanq.panel/setting/hotkey_en.xml" || exit 1
  echo "hot-key map: $MAP ($(stat -c %s "$MAP") bytes)"
fi

panel_maps=() panel_frames=() panel_rss=() bare_maps=() bare_frames=() bare_rss=()
for run in $(seq "$runs"); do
  read -r map frame rss < <(start_times "$panel") || exit 1
  panel_maps+=("$map") panel_frames+=("$frame") panel_rss+=("$rss")
  read -r map frame rss < <(start_times "$bare") || exit 1
  bare_maps+=("$map") bare_frames+=("$frame") bare_rss+=("$rss")
  echo "run $run: panel map ${panel_maps[-1]} frame ${panel_frames[-1]} ms, bare window map ${bare_maps[-1]} frame ${bare_frames[-1]} ms," \
    "resident panel ${panel_rss[-1]} KiB, bare window ${bare_rss[-1]} KiB"
done

panel_map="$(median "${panel_maps[@]}")" panel_frame="$(median "${panel_frames[@]}")"
bare_map="$(median "${bare_maps[@]}")" bare_frame="$(median "${bare_frames[@]}")"
echo "panel:       $panel"
echo "median over $runs interleaved runs each (first frame: last drawing before ${quiet} ms without any):"
printf '  %-12s %10s %14s\n' "" "map" "first frame"
printf '  %-12s %7s ms %11s ms\n' "panel" "$panel_map" "$panel_frame" "bare window" "$bare_map" "$bare_frame"
awk -v pm="$panel_map" -v bm="$bare_map" -v pf="$panel_frame" -v bf="$bare_frame" \
  'BEGIN { printf "  %-12s %10.2f %14.2f\n", "ratio", pm / bm, pf / bf }'
awk -v p="$(median "${panel_rss[@]}")" -v b="$(median "${bare_rss[@]}")" \
  'BEGIN { printf "resident memory after the first frame (median): panel %.1f MiB, bare window %.1f MiB, difference %.1f MiB\n", p / 1024, b / 1024, (p - b) / 1024 }'
