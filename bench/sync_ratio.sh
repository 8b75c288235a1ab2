#!/usr/bin/env bash
# Start-up with the worst documents the panel's readers admit against a start without them,
# interleaved in the same run under one Xvfb, RUNS (5) rounds. Each start is timed from
# the moment the test build is started to its answer to the SYNC sent as soon as it says
# READY: the panel has handled everything queued by then (the settings, the hot-key map
# and the preset list are all read) and the window shows the result. Prints each round,
# the medians and the median of the rounds' ratios.
# Run by hand, never by CTest.
# Usage: bench/sync_ratio.sh [<build folder>]   (default: build-release, where scripts/test
#        builds the optimized test build and safe_xml_bench)
#        PANEL=<executable> overrides the test build taken from the folder.
#        WORST=<folder> takes the documents from a folder laid out as
#        `safe_xml_bench --write-worst <folder>` writes it (config/olvanqPanel.settings,
#        data/setting/hotkey_en.xml, data/setting/list_new_en.xml); without it they are
#        written that way first, for the readers named in READERS (default: all three).
#        SETTINGS=, MAP=, LIST=<file> put that file in place of one of them; an empty
#        value leaves that one out.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/bench_lib.sh"
bench_in_xvfb "$0" "$@"

build="${1:-build-release}"
panel="${PANEL:-$build/bin/olvanq-panel-test-build}"
runs="${RUNS:-5}"
patience=120 # seconds a start may take before the script gives up on it
bench_require "$panel"
bench_home

worst="${WORST:-}"
if [ -z "$worst" ]; then
  generator="$build/bin/safe_xml_bench"
  bench_require "$generator"
  worst="$bench_work/worst"
  readers=()
  IFS=, read -r -a names <<<"${READERS:-hot-key map,preset file,window settings}"
  for name in "${names[@]}"; do readers+=("$name"); done
  echo "writing the worst documents with $generator (${readers[*]})"
  "$generator" --write-worst "$worst" "${readers[@]}" | grep '^worst\|^==' || exit 1
fi
settings_file="${SETTINGS-$worst/config/olvanqPanel.settings}"
map_file="${MAP-$worst/data/setting/hotkey_en.xml}"
list_file="${LIST-$worst/data/setting/list_new_en.xml}"

data="$XDG_DATA_HOME/com.olvanq.panel/setting"
config="$XDG_CONFIG_HOME/olvanqPanel"

# start_ms: milliseconds from the start of the test build to its SYNC answer; it quits then.
start_ms() {
  local start line answered="" status pid
  rm -f "$bench_work/in" "$bench_work/out"
  mkfifo "$bench_work/in" "$bench_work/out"
  start=$EPOCHREALTIME
  LANG=en_US.UTF-8 "$panel" <"$bench_work/in" >"$bench_work/out" 2>/dev/null &
  pid=$!
  exec 7>"$bench_work/in" 8<"$bench_work/out"
  while IFS= read -r -t "$patience" line <&8; do
    case "$line" in
      READY) echo SYNC >&7 ;;
      SYNC)
        answered=$EPOCHREALTIME
        break
        ;;
    esac
  done
  echo QUIT >&7 2>/dev/null
  # The rest of its output, so it never blocks on a full pipe while it quits.
  cat <&8 >/dev/null
  exec 7>&- 8<&-
  wait "$pid"
  status=$?
  [ -n "$answered" ] || { echo "the test build did not answer SYNC (status $status)" >&2; return 1; }
  awk -v a="$start" -v b="$answered" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

# place <with|without>: the documents in the panel's folders, or the templates it starts with.
place() {
  mkdir -p "$data" "$config"
  rm -f "$config/olvanqPanel.settings" "$data/list_new_en.xml"
  cp "$bench_work/template_map.xml" "$data/hotkey_en.xml"
  [ "$1" = with ] || return 0
  [ -z "$settings_file" ] || cp "$settings_file" "$config/olvanqPanel.settings"
  [ -z "$map_file" ] || cp "$map_file" "$data/hotkey_en.xml"
  [ -z "$list_file" ] || cp "$list_file" "$data/list_new_en.xml"
}

# A first start, not counted: it copies the templates into the data folder.
start_ms >/dev/null || exit 1
cp "$data/hotkey_en.xml" "$bench_work/template_map.xml" || exit 1
for file in "$settings_file" "$map_file" "$list_file"; do
  [ -z "$file" ] || echo "document: $file ($(stat -c %s "$file") bytes)"
done

with=() without=() ratios=()
for run in $(seq "$runs"); do
  place with
  w="$(start_ms)" || exit 1
  place without
  wo="$(start_ms)" || exit 1
  with+=("$w") without+=("$wo")
  ratios+=("$(awk -v a="$w" -v b="$wo" 'BEGIN { printf "%.3f", a / b }')")
  echo "round $run: with the documents $w ms, without $wo ms, ratio ${ratios[-1]}"
done

echo "test build: $panel"
echo "median over $runs interleaved rounds, start to the SYNC answer:"
echo "  with the documents    $(median "${with[@]}") ms"
echo "  without them          $(median "${without[@]}") ms"
echo "  ratio (median of the rounds' ratios) $(median "${ratios[@]}")"
