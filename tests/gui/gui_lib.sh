# Shared helpers for the GUI scripts: start the panel's test build under the current
# DISPLAY, send it commands, wait for its output, click in its content, look at pictures.
# Source this file; set PANEL_TEST_BUILD, PICTURE_PROBE and ARTEFACTS first.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
check() { local what="$1"; shift; if "$@"; then echo "ok: $what"; else fail "$what"; fi; }

# The narrow window centred on the 1920x1080 screen; its content starts below the
# 34-pixel title bar inside a 1-pixel border.
CONTENT_X=457
CONTENT_Y=275

gui_setup() {
  work="$(mktemp -d)"
  export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$ARTEFACTS"
  trap 'gui_stop; rm -rf "$work"' EXIT
}

# gui_start <language> [test build options...]
gui_start() {
  local language="$1"; shift
  rm -f "$work/in"; mkfifo "$work/in"
  out="$work/out-$RANDOM.log"
  seen=0
  LANG="$language" LC_ALL= LC_MESSAGES= "$PANEL_TEST_BUILD" "$@" <"$work/in" >"$out" 2>&1 &
  panel_pid=$!
  exec 7>"$work/in"
  wait_for '^READY$' 10 || fail "test build did not start"
  sleep 0.3
}

gui_stop() {
  if [ -n "${panel_pid:-}" ] && kill -0 "$panel_pid" 2>/dev/null; then
    echo QUIT >&7 2>/dev/null
    local deadline=$((SECONDS + 5))
    while kill -0 "$panel_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    kill "$panel_pid" 2>/dev/null
    wait "$panel_pid" 2>/dev/null
  fi
  exec 7>&- 2>/dev/null
  panel_pid=""
}

send() { echo "$*" >&7; }

# Lines seen so far; wait_for looks only at lines after the last mark.
mark() { seen=$(wc -l <"$out"); }
mark_reset() { seen=0; }

# wait_for <regex> <seconds>: the first new matching line goes to $line.
wait_for() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -le $deadline ]; do
    line=$(tail -n +"$(( ${seen:-0} + 1 ))" "$out" | grep -m 1 -E "$1")
    if [ -n "$line" ]; then mark; return 0; fi
    sleep 0.05
  done
  return 1
}

# click <x> <y> in left_panel coordinates; the pointer then leaves the window so that
# no picture shows its mouse-over state.
click() {
  xdotool mousemove $((CONTENT_X + $1)) $((CONTENT_Y + $2)) click 1
  xdotool mousemove 5 5
}

shot() { import -window root "$ARTEFACTS/$1.png"; }

# picture_at <screenshot> <x> <y>: the picture whose marker sits at that left_panel point
picture_at() { "$PICTURE_PROBE" "$ARTEFACTS/$1.png" $((CONTENT_X + $2 + 1)) $((CONTENT_Y + $3 + 1)); }

# byte_of <44 hex digits> <index>
byte_of() { echo $((16#${1:$(($2 * 2)):2})); }

# expect_send <what> <index> <value>: the next block the microphone receives has it
expect_send() {
  if wait_for '^SEND ' 3; then
    last_send="${line#SEND }"
    check "$1 sends byte $2 = $3" test "$(byte_of "$last_send" "$2")" -eq "$3"
  else
    fail "$1 sent nothing"
  fi
}

expect_no_send() {
  if wait_for '^SEND ' 1; then fail "$1 sent ${line}"; else echo "ok: $1 sends nothing"; fi
}

gui_finish() {
  gui_stop
  if [ $failures -ne 0 ]; then
    echo "--- last output"; grep -v -E 'BadAtom|^MFI|^dataPacket' "$out" | tail -n 40
    exit 1
  fi
  echo "all checks passed"
}
