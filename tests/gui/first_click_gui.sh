#!/usr/bin/env bash
# The first click reaches the panel as a desktop user starts it: under a real window
# manager (openbox), the panel started afresh again and again, one click on the title
# bar's wide switch about 3 s after its window appears, and nothing after it (no pointer
# move, no key) that would hand the panel a later X event. Each start must widen the
# window. A click that JUCE's own X connection read while looking for a paint's
# completion would wait in Xlib's queue for good and the window would stay narrow.
# The starts run in several lanes at once, each with its own X server, window manager,
# home and runtime folder (one panel runs per user), so that their waits overlap.
# Runs its own servers; CTest starts it directly.
# Usage: first_click_gui.sh <panel executable> <artefact folder> [starts] [lanes] [first display]
#        lane i runs its server on display <first display> + i (default 700 + i).
set -uo pipefail
panel="$1"; ARTEFACTS="$2"; starts="${3:-30}"; lanes="${4:-6}"; first_display="${5:-700}"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

# How long after the window appears the click comes: a user's pause, not a bound on
# anything the panel does.
CLICK_AFTER=3

# openbox runs its start-up command once it manages the screen; a window mapped while it
# is still starting may be left out of its management.
wm_ready() { [ -e "$dir/openbox-started" ]; }
display_known() { [ -s "$1" ]; } # file Xvfb writes its display number to
is_narrow() { geometry_matches "$1" "* 1008x600"; }
is_wide() { geometry_matches "$1" "* 1390x600"; }

# lane <index> <first start> <count>: its own server and openbox, then the starts one
# after another. Writes one line per start to <work>/lane-<index>.results: "ok, start <n>"
# or "FAIL <why>, start <n>".
lane() {
  # Not local: the exit trap needs them after the function has returned.
  index="$1" first="$2" count="$3" results="$work/lane-$1.results" dir="$work/lane-$1"
  server_pid="" wm_pid=""
  local n
  mkdir -p "$dir/home" "$dir/run"
  export HOME="$dir/home" XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/run"
  chmod 700 "$XDG_RUNTIME_DIR"
  : >"$results"

  Xvfb ":$((first_display + index))" -displayfd 9 -screen 0 1920x1080x24 -nolisten tcp -noreset 9>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  server_pid=$!
  panel_pid=""
  trap 'gui_stop; kill $wm_pid $server_pid 2>/dev/null; wait 2>/dev/null' EXIT
  if ! wait_until "$PATIENCE" display_known "$dir/display"; then
    echo "FAIL lane $index: no X server" >>"$results"
    return
  fi
  export DISPLAY=":$(cat "$dir/display")"
  openbox --sm-disable --startup "touch $dir/openbox-started" >"$dir/openbox.log" 2>&1 &
  wm_pid=$!
  if ! wait_until "$PATIENCE" wm_ready; then
    echo "FAIL lane $index: openbox does not start" >>"$results"
    return
  fi

  for ((n = first; n < first + count; n++)); do
    launch /dev/null en_US.UTF-8 "$dir/start-$n.log" "$panel"
    echo "$(first_click), start $n" >>"$results"
    gui_stop
    # Back to the screen's corner, so that the next window does not appear under it.
    xdotool mousemove 5 5
  done
}

# The panel's window once it is mapped, in $win; also true once the panel has ended.
window_or_end() {
  win="$(xdotool search --onlyvisible --pid "$panel_pid" 2>/dev/null | head -n 1)"
  [ -n "$win" ] || has_exited "$panel_pid"
}
wide_or_end() { is_wide "$win" || has_exited "$panel_pid"; }

# first_click: the click on the panel started last; prints "ok" or "FAIL <why>".
first_click() {
  win=""
  if ! wait_until "$PATIENCE" window_or_end || [ -z "$win" ]; then
    echo "FAIL no window shown (of its windows $(xdotool search --pid "$panel_pid" 2>/dev/null | xargs)" \
      "$(has_exited "$panel_pid" && echo "; it ended")"
    return
  fi
  sleep "$CLICK_AFTER"
  if ! is_narrow "$win"; then
    echo "FAIL window $(geometry_of "$win") before the click"
    return
  fi
  # The wide switch sits in the second title-bar slot, at the left end.
  xdotool mousemove --window "$win" 50 18 click 1
  if wait_until "$PATIENCE" wide_or_end && is_wide "$win"; then
    echo "ok"
  elif has_exited "$panel_pid"; then
    echo "FAIL the panel ended after the click"
  else
    echo "FAIL window still $(geometry_of "$win") after the click"
  fi
}

per_lane=$(((starts + lanes - 1) / lanes))
pids=()
for ((i = 0; i < lanes && i * per_lane < starts; i++)); do
  count=$((starts - i * per_lane < per_lane ? starts - i * per_lane : per_lane))
  (lane "$i" $((i * per_lane + 1)) "$count") &
  pids+=($!)
done
wait "${pids[@]}"

cat "$work"/lane-*.results >"$ARTEFACTS/results.txt"
widened=$(grep -c '^ok, ' "$ARTEFACTS/results.txt")
while read -r line; do fail "${line#FAIL }"; done < <(grep -v '^ok, ' "$ARTEFACTS/results.txt")
check "every one of $starts starts widened on the first click ($widened did)" test "$widened" -eq "$starts"
# The logs of the starts, for a failure's details.
cp "$work"/lane-*/start-*.log "$ARTEFACTS/" 2>/dev/null
gui_finish "first click"
