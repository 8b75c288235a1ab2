# Shared helpers for the GUI scripts, which run under Xvfb (1920x1080) and are sourced
# by them. The first part serves any panel program: checks, a private home, starting,
# finding its window, waiting for its exit, screenshots. The second part drives the
# panel's test build through its standard input and output.
# Set ARTEFACTS before gui_setup; for the test build also PANEL_TEST_BUILD and
# PICTURE_PROBE.

# ------------------------------------------------------------------------ checks

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
# check <what> <command...>: the command's success is the check's
check() { local what="$1"; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

# Seconds any wait for an event may take before the test counts as hung. Every result is
# decided by the event itself (a line, a window, an exit); this only ends a test that would
# otherwise wait for ever, so it is long enough for a machine loaded by a parallel build.
PATIENCE=60

leaks_nothing() { ! grep -a -q 'Leaked objects' "$1"; }
asserts_nothing() { ! grep -a -q 'JUCE Assertion failure' "$1"; }

# wait_until <seconds> <command...>: the command again every 10 ms until it succeeds;
# false once the seconds are over.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.01
  done
}

# ------------------------------------------------------------------------ any panel

# The narrow window is centred on the screen; its content starts below the 34-pixel
# title bar inside a 1-pixel border.
WINDOW_X=456
WINDOW_Y=240
CONTENT_X=$((WINDOW_X + 1))
CONTENT_Y=$((WINDOW_Y + 35))

# A private home and XDG folders, so that no run sees another's settings; they and the
# running panel go when the script ends.
gui_setup() {
  work="$(mktemp -d)"
  export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$ARTEFACTS"
  trap 'gui_stop; rm -rf "$work"' EXIT
}

# launch <input> <language> <log> <program> [args...]: the program in the background
# under that language alone (no LC_ALL or LC_MESSAGES to override it); pid in $panel_pid.
launch() {
  local input="$1" language="$2" log="$3"; shift 3
  LANG="$language" LC_ALL= LC_MESSAGES= "$@" <"$input" >"$log" 2>&1 &
  panel_pid=$!
}

# find_window <xdotool search options...>: the first visible window that matches,
# asking the X server every 20 ms until one is mapped (up to $PATIENCE s).
find_window() {
  local deadline=$((SECONDS + PATIENCE)) found
  while [ $SECONDS -le $deadline ]; do
    found="$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)"
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.02
  done
  return 1
}
window_named() { find_window --name "^$1\$"; }

geometry_of() { # window id -> "x,y wxh"
  xdotool getwindowgeometry "$1" | awk '/Position/ {p=$2} /Geometry/ {g=$2} END {print p " " g}'
}

# wait_geometry <window> <pattern>: until the X server reports the window's "x,y wxh"
# matching the pattern.
geometry_matches() { [[ "$(geometry_of "$1")" == $2 ]]; } # window, pattern
wait_geometry() { wait_until "$PATIENCE" geometry_matches "$@"; }

# A window is mapped before the panel has moved it to the centre; clicks need it there.
wait_window_in_place() { wait_geometry "$1" "$WINDOW_X,$WINDOW_Y *"; } # window id

# wait_idle <pid>: until the program's main thread to be found asleep (waiting
# for events) five times in a row, 20 ms apart: everything it was given has been done.
# The real panel has no SYNC; this tells a busy start-up from one that is ready for input.
wait_idle() {
  local deadline=$((SECONDS + PATIENCE)) asleep=0 state
  while [ $asleep -lt 5 ]; do
    [ $SECONDS -ge $deadline ] && return 1
    state="$(sed 's/.*) //' "/proc/$1/task/$1/stat" 2>/dev/null | cut -d' ' -f1)" || return 1
    if [ "$state" = S ]; then asleep=$((asleep + 1)); else asleep=0; fi
    sleep 0.02
  done
}

has_exited() { ! kill -0 "$1" 2>/dev/null; } # pid
wait_for_exit() { wait_until "${2:-$PATIENCE}" has_exited "$1"; } # pid, [seconds]

# gui_stop: the panel started last quits as a user would ask it to (QUIT on the test
# build's input, SIGTERM for the real panel); one that hangs is killed. Its exit status
# goes to $panel_status.
gui_stop() {
  panel_status=""
  [ -n "${panel_pid:-}" ] || return 0
  # Only a job the shell has not reaped yet: a waited-for pid may belong to another process.
  if jobs -p | grep -qx "$panel_pid" && kill -0 "$panel_pid" 2>/dev/null; then
    # In a subshell: a write to an input nobody reads any more must not end the script.
    if [ -n "${panel_input_open:-}" ]; then (echo QUIT >&7) 2>/dev/null; else kill -TERM "$panel_pid"; fi
    wait_for_exit "$panel_pid" || kill -KILL "$panel_pid" 2>/dev/null
  fi
  wait "$panel_pid" 2>/dev/null
  panel_status=$?
  panel_pid=""
  if [ -n "${panel_input_open:-}" ]; then exec 7>&-; panel_input_open=""; fi
}

# click_in_window <window> <x> <y>: a click there, then the pointer leaves, so that no
# picture shows its mouse-over state. (The click needs no later event to be handled: see
# first_click_gui.sh.)
click_in_window() { xdotool mousemove --window "$1" "$2" "$3" click 1 mousemove 5 5; }

# The pointer leaves the window, so that no picture shows its mouse-over state.
park_mouse() { xdotool mousemove 5 5; }
# click_at <screen x> <y>: a click there, then the pointer leaves (in one xdotool run).
click_at() { xdotool mousemove "$1" "$2" click 1 mousemove 5 5; }

# shot <name>: the whole screen to <artefacts>/<name>.png, with the pointer out of the way,
# once the panel has drawn everything asked of it: the test build says so by answering
# SYNC; any other panel is taken when two captures in a row are the same.
shot() {
  park_mouse
  if [ -n "${panel_input_open:-}" ]; then
    sync_panel || fail "no SYNC answer before shot $1"
    import -window root "$(shot_file "$1")"
  else
    wait_idle "$panel_pid" || fail "panel still busy before shot $1"
    shot_settled "$1"
  fi
}
shot_file() { echo "$ARTEFACTS/$1.png"; }

screen_sum() { xwd -root -silent | md5sum; }
shot_settled() { # name
  local now previous deadline=$((SECONDS + PATIENCE))
  previous="$(screen_sum)"
  while now="$(screen_sum)" && [ "$now" != "$previous" ]; do
    [ $SECONDS -ge $deadline ] && { fail "screen still changing for shot $1"; return 1; }
    previous="$now"
  done
  import -window root "$(shot_file "$1")"
}

# shot_until <name> <seconds> <command...>: shots until the command succeeds on the last
# one (a picture that shows only for a while, e.g. an animation); false at the deadline.
shot_until() {
  local name="$1" deadline=$((SECONDS + $2)); shift 2
  park_mouse
  until import -window root "$(shot_file "$name")" && "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
  done
}

# gui_finish [what]: stops the panel and ends the script with the verdict; on failure the
# tail of every run's output, without the X and device chatter and state lines.
gui_finish() {
  gui_stop
  if [ $failures -ne 0 ]; then
    local log
    for log in "$work"/*.log; do
      echo "--- $(basename "$log")"
      grep -a -v -E 'BadAtom|^MFI|^dataPacket|^STATE ' "$log" | tail -n 30
    done
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all ${1:+$1 }checks passed"
}

# quit_run <run name>: the test build started last quits cleanly, without leaks or
# assertions in its output.
quit_run() {
  gui_stop
  check "$1 run exits 0" test "$panel_status" -eq 0
  check "$1 run leaks nothing" leaks_nothing "$out"
  check "$1 run asserts nothing" asserts_nothing "$out"
}

# ------------------------------------------------------------------------ the test build

# gui_start <language> [test build options...]: returns once the window is up in its
# place; the build's output goes to $out.
gui_start() {
  local language="$1"; shift
  rm -f "$work/in"; mkfifo "$work/in"
  runs=$((${runs:-0} + 1))
  out="$work/run-$runs.log"
  seen=0
  syncs=0
  launch "$work/in" "$language" "$out" "$PANEL_TEST_BUILD" "$@"
  exec 7>"$work/in"
  panel_input_open=1
  wait_for '^READY$' || { fail "test build did not start"; return 1; }
  # READY comes with the window, not with the window mapped in its place.
  local win; win="$(find_window --pid "$panel_pid")"
  [ -n "$win" ] || { fail "test build shows no window"; return 1; }
  wait_window_in_place "$win" || { fail "test build window not at $WINDOW_X,$WINDOW_Y"; return 1; }
  # The panel has seen the window in its place and painted it.
  sync_panel || { fail "test build does not answer SYNC"; return 1; }
}

send() { echo "$*" >&7; }

# sync_panel [seconds]: returns once the test build has handled everything sent before
# (and what that set off on the simulated device) and the X server shows the result: the
# build answers each SYNC line with one of its own.
sync_panel() {
  syncs=$((syncs + 1))
  send SYNC
  wait_until "${1:-$PATIENCE}" synced
}
synced() { [ "$(grep -a -c '^SYNC$' "$out")" -ge "$syncs" ]; }

# Lines seen so far; wait_for looks only at lines after the last mark.
mark() { seen=$(wc -l <"$out"); }

# wait_for <regex> [seconds]: the first new matching line goes to $line. Without seconds
# it waits up to $PATIENCE; 0 looks once, for a line that must not have come by now (after
# a SYNC answer, say).
wait_for() {
  local deadline=$((SECONDS + ${2:-$PATIENCE}))
  while [ $SECONDS -le $deadline ]; do
    line=$(tail -n +"$(( ${seen:-0} + 1 ))" "$out" | grep -a -m 1 -E "$1")
    if [ -n "$line" ]; then mark; return 0; fi
    sleep 0.01
  done
  return 1
}

count_since() { # line count, regex -> matching lines after that many
  tail -n +"$(($1 + 1))" "$out" | grep -a -c -E "$2"
}
sent_nothing_since_mark() { [ "$(count_since "$seen" '^SEND ')" -eq 0 ]; }

# The panel's state line, fresh. Called in $( ), so its mark stays there.
state() {
  mark
  send STATE
  wait_for '^STATE ' && echo "$line"
}

field() { # state line, name
  sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"
}

# wait_field <reader> <name> <value>: until the line the reader prints shows it.
wait_field() { wait_until "$PATIENCE" field_is "$@"; }
field_is() { [ "$(field "$($1)" "$2")" = "$3" ]; } # reader, name, value

# expect_fields <reader> <what> <name=value>...: one check on a fresh line from the reader.
expect_fields() {
  local reader="$1" what="$2" now pair bad=""; shift 2
  now="$($reader)"
  for pair in "$@"; do
    [ "$(field "$now" "${pair%%=*}")" = "${pair#*=}" ] || bad="$bad ${pair%%=*}=$(field "$now" "${pair%%=*}")(want ${pair#*=})"
  done
  if [ -z "$bad" ]; then ok "$what"; else fail "$what:$bad"; fi
}

wait_state() { wait_field state "$@"; }     # name, value
expect_state() { expect_fields state "$@"; } # what, name=value ...

# click <x> <y> in left_panel coordinates, then the pointer leaves the window.
click() { click_at $((CONTENT_X + $1)) $((CONTENT_Y + $2)); }

# show_page <navigation index>: one click on the page's navigation button (1 recorder,
# 2 LED, 3 EQ, 4 presets, 5 about); the page must show once the panel has handled it.
show_page() {
  click $((13 + 82)) $((269 + 48 * $1 + 20))
  sync_panel || fail "no SYNC answer after navigation to page $1"
  check "navigation to page $1" test "$(field "$(state)" page)" = "$1"
}

# Picture markers sit one pixel inside a picture's top-left corner.
# picture_on_screen <shot> <x> <y>: the picture whose corner is at that screen point
picture_on_screen() { "$PICTURE_PROBE" "$(shot_file "$1")" $(($2 + 1)) $(($3 + 1)); }
# picture_at <shot> <x> <y>: the same at a left_panel point
picture_at() { picture_on_screen "$1" $((CONTENT_X + $2)) $((CONTENT_Y + $3)); }

shows() { # shot, what, expected picture, screen x, y
  local found; found="$(picture_on_screen "$1" "$4" "$5")"
  if [ "$found" = "$3" ]; then ok "$2 shows $3"; else fail "$2 shows $found instead of $3"; fi
}

# Blocks are 44 hex digits, the 22 settable bytes.
byte_of() { echo $((16#${1:$(($2 * 2)):2})); } # block, index
set_byte() { # block, index, value -> block
  printf '%s%02X%s' "${1:0:$(($2 * 2))}" "$3" "${1:$(($2 * 2 + 2))}"
}

# expect_send <what> <index> <value>: the next block the microphone receives has it
expect_send() {
  if wait_for '^SEND '; then
    last_send="${line#SEND }"
    check "$1 sends byte $2 = $3" test "$(byte_of "$last_send" "$2")" -eq "$3"
  else
    fail "$1 sent nothing"
  fi
}

expect_no_send() {
  sync_panel || fail "$1: no SYNC answer"
  if wait_for '^SEND ' 0; then fail "$1 sent ${line}"; else ok "$1 sends nothing"; fi
}

# click_sends <what> <screen x> <y> <block>: the click sends exactly that one block; it
# becomes $current.
click_sends() {
  mark
  local before=$seen
  click_at "$2" "$3"
  if ! wait_for '^SEND '; then
    fail "$1: nothing sent"
    return 1
  fi
  local sent="${line#SEND }"
  sync_panel || fail "$1: no SYNC answer"
  [ "$(count_since "$before" '^SEND ')" -eq 1 ] || fail "$1: more than one block sent"
  if [ "$sent" = "$4" ]; then ok "$1 sends $4"; else fail "$1 sent $sent instead of $4"; fi
  current="$4"
}

click_sends_nothing() { # what, screen x, y
  mark
  click_at "$2" "$3"
  sync_panel || fail "$1: no SYNC answer"
  check "$1 sends nothing" sent_nothing_since_mark
}
