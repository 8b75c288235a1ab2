#!/usr/bin/env bash
# Idle CPU with a microphone connected: the panel's test build with its simulated
# microphone plugged in and on, side by side with the bare JUCE window app under one
# Xvfb; both idle for SECONDS (30) and the CPU time each used is read from
# /proc/<pid>/stat (user + system) before and after. Prints each one's share of a core
# in points (percent) and the difference. Run by hand, never by CTest.
# Usage: bench/idle_ratio.sh [<build folder>]   (default: build)
#        PANEL=<test build executable> BARE=<executable> override the programs.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/bench_lib.sh"
bench_in_xvfb "$0" "$@"

build="${1:-build}"
panel="${PANEL:-$build/bin/olvanq-panel-test-build}"
bare="${BARE:-$build/bin/bare-window-app}"
seconds="${SECONDS_IDLE:-30}"
bench_require "$panel" "$bare"
bench_home

# The test build reads its commands from a pipe that stays open for the whole run.
mkfifo "$bench_work/in"
LANG=en_US.UTF-8 "$panel" <"$bench_work/in" >"$bench_work/panel.log" 2>&1 &
panel_pid=$!
exec 7>"$bench_work/in"
LANG=en_US.UTF-8 "$bare" >/dev/null 2>&1 &
bare_pid=$!
bench_pids=("$panel_pid" "$bare_pid")

wait_visible "$panel_pid" 30 || { echo "the panel showed no window" >&2; exit 1; }
wait_visible "$bare_pid" 30 || { echo "the bare window app showed no window" >&2; exit 1; }

echo PLUG >&7
deadline=$((SECONDS + 30))
until grep -a -q '^####open_when_device_on' "$bench_work/panel.log"; do
  [ $SECONDS -ge $deadline ] && { echo "the simulated microphone never came on" >&2; exit 1; }
  sleep 0.05
done

ticks_per_second="$(getconf CLK_TCK)"
panel_before="$(cpu_ticks "$panel_pid")" bare_before="$(cpu_ticks "$bare_pid")"
sleep "$seconds"
panel_after="$(cpu_ticks "$panel_pid")" bare_after="$(cpu_ticks "$bare_pid")"

points() { awk -v t="$1" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }
panel_points="$(points $((panel_after - panel_before)))"
bare_points="$(points $((bare_after - bare_before)))"
echo "panel:       $panel (microphone on)"
echo "idle CPU over $seconds s, in points of one core:"
echo "  panel        $panel_points"
echo "  bare window  $bare_points"
awk -v p="$panel_points" -v b="$bare_points" 'BEGIN { printf "  difference   %+.2f\n", p - b }'
