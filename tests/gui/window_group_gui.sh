#!/usr/bin/env bash
# Every window the panel opens belongs to it on the desktop, in both languages: the save
# and import choosers, a popup menu, the hot-key dialog and an alert carry the class
# "olvanq-panel" and the 48-pixel icon like the main window, and the dialogs are
# transient for the main window (checked with xprop, on an X server that has the atoms a
# desktop creates). A second start asks for the running window to be brought forward
# (_NET_ACTIVE_WINDOW to the root window, seen by a client listening there, as a window
# manager would be) and ends, leaving the first running.
# Usage: window_group_gui.sh <test build> <root message watch> <artefact folder> <fixture mp3>
set -uo pipefail
PANEL_TEST_BUILD="$1"; ROOT_WATCH="$2"; ARTEFACTS="$3"; FIXTURE="$4"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

# A desktop's window manager creates these atoms; JUCE uses the window types and states
# only where they exist.
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED \
  "_NET_ACTIVE_WINDOW,_NET_WM_STATE,_NET_WM_STATE_SKIP_TASKBAR,_NET_WM_STATE_ABOVE,_NET_WM_STATE_HIDDEN,_NET_WM_WINDOW_TYPE,_NET_WM_WINDOW_TYPE_NORMAL,_NET_WM_WINDOW_TYPE_COMBO,_NET_WM_WINDOW_TYPE_DIALOG,_NET_WM_ALLOWED_ACTIONS,_NET_WM_ACTION_CLOSE,_NET_WM_ACTION_MINIMIZE,_NET_FRAME_EXTENTS,_MOTIF_WM_HINTS"

data="$XDG_DATA_HOME/com.olvanq.panel"
page_x=$((CONTENT_X + 186)) page_y=$((CONTENT_Y + 328))
button_y=$((page_y + 193)) record_x=$((page_x + 121)) save_x=$((page_x + 481))

hex() { printf '0x%x' "$1"; }
wm_class() { xprop -id "$1" WM_CLASS 2>/dev/null; }
icon_size() { xprop -id "$1" -notype -f _NET_WM_ICON 32c '=$0x$1\n' _NET_WM_ICON 2>/dev/null; }
transient_for() { xprop -id "$1" -notype -f WM_TRANSIENT_FOR 32x '=$0\n' WM_TRANSIENT_FOR 2>/dev/null; }

# The panel's visible windows other than the main one.
others() { xdotool search --onlyvisible --pid "$panel_pid" 2>/dev/null | grep -vx "$main"; }
# other_window: the largest of them, once there is one (up to 10 s), in $other.
other_shows() {
  local w best=0 size
  other=""
  for w in $(others); do
    size=$(xwininfo -id "$w" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w * h}')
    [ "${size:-0}" -gt $best ] && { best=$size; other=$w; }
  done
  [ -n "$other" ]
}
no_other_shows() { [ -z "$(others)" ]; }

# expect_grouped <what> <dialog|menu>: the window in $other carries the panel's class and
# icon; a dialog is transient for the main window.
expect_grouped() {
  check "$1: class olvanq-panel" test "$(wm_class "$other")" = 'WM_CLASS(STRING) = "olvanq-panel", "olvanq-panel"'
  check "$1: a 48x48 icon" test "$(icon_size "$other")" = '_NET_WM_ICON=48x48'
  if [ "$2" = dialog ]; then
    check "$1: transient for the main window" test "$(transient_for "$other")" = "WM_TRANSIENT_FOR=$(hex "$main")"
  fi
}

# opened <what> <dialog|menu>: the window the last click opened is checked, shot and
# dismissed (the test build's DISMISS), and gone before this returns.
opened() {
  if wait_until "$PATIENCE" other_shows; then
    ok "$1 opens"
    expect_grouped "$@"
    shot "$tag-$(tr " " - <<<"${1#$tag }")"
    send DISMISS
    wait_until "$PATIENCE" no_other_shows || fail "$1 stays open"
    sync_panel || fail "no SYNC answer after $1"
  else
    fail "$1 does not open"
  fi
}

# With zenity or kdialog on the PATH JUCE shows its file choosers through that program,
# whose windows are its own; only JUCE's own choosers are the panel's to check.
chooser() { # what
  if command -v zenity >/dev/null || command -v kdialog >/dev/null; then
    echo "skipped: $1 (zenity or kdialog is installed: the chooser is that program's window)"
    return 1
  fi
}

rec_state() { mark; send REC; wait_for '^REC ' && echo "$line"; }
press() { click_at "$1" "$button_y"; sync_panel || fail "no SYNC answer after a click at $1"; }

go_wide() {
  send WIDE
  WINDOW_X=$(((1920 - 1390) / 2)); CONTENT_X=$((WINDOW_X + 1))
  wait_geometry "$main" "$WINDOW_X,$WINDOW_Y 1390x*" || fail "no wide window"
  sync_panel || fail "no SYNC answer after WIDE"
}
narrow() { WINDOW_X=456; CONTENT_X=$((WINDOW_X + 1)); }
# The pad column sits at 1008,0 in the panel; its first tile's menu and delete buttons.
pad_click() { click $((1008 + $1)) "$2"; }
click_first_tile_menu() { pad_click $((12 + 15 + 81)) $((148 + 20 + 33)); }
click_first_tile_delete() { pad_click $((12 + 15 + 81)) $((148 + 20 + 11)); }
click_import() { pad_click 309 36; }

for language in en_US.UTF-8 zh_CN.UTF-8; do
  tag="${language%%.*}"
  if [ "$tag" = en_US ]; then folder=qden; else folder=qdcn; fi
  mkdir -p "$data/sound/$folder"
  cp "$FIXTURE" "$data/sound/$folder/beep.mp3"

  narrow; gui_start "$language" --fake-audio || continue
  main="$(find_window --pid "$panel_pid")"
  other="$main"; expect_grouped "$tag: the main window" window
  check "$tag: the main window is transient for none" test "$(transient_for "$main")" = "WM_TRANSIENT_FOR:  not found."

  # A second start, with arguments of its own, while the first runs.
  "$ROOT_WATCH" >"$work/watch-$tag.log" 2>&1 &
  watch_pid=$!
  wait_until "$PATIENCE" grep -q '^WATCHING$' "$work/watch-$tag.log" || fail "$tag: the root watch does not start"
  LANG="$language" LC_ALL= LC_MESSAGES= "$PANEL_TEST_BUILD" --latency 300 </dev/null >"$work/second-$tag.log" 2>&1 &
  second=$!
  check "$tag: the second start ends" wait_for_exit "$second"
  wait "$second"
  check "$tag: with status 0" test $? -eq 0
  check "$tag: saying the panel is already running" grep -aq 'olvanqPanel is already running; this start ends.' "$work/second-$tag.log"
  check "$tag: after asking to bring the running window forward" \
    wait_until "$PATIENCE" grep -q "^_NET_ACTIVE_WINDOW $(hex "$main") source=2\$" "$work/watch-$tag.log"
  kill "$watch_pid" 2>/dev/null; wait "$watch_pid" 2>/dev/null
  check "$tag: the first panel runs on" sync_panel
  check "$tag: with its own window only" test "$(xdotool search --onlyvisible --pid "$panel_pid" | wc -l)" -eq 1

  # The save chooser, for a short take.
  send PLUG
  wait_state enabled 1 || fail "$tag: the microphone came on"
  show_page 1
  press $record_x
  wait_field rec_state writing 1 || fail "$tag: a take starts"
  press $record_x
  wait_field rec_state state 0 || fail "$tag: the take stops"
  if chooser "$tag save chooser"; then
    press $save_x
    opened "$tag save chooser" dialog
  fi

  go_wide
  click_first_tile_menu
  opened "$tag tile menu" menu
  send MENU 11 # "Custom...": the hot-key dialog
  sync_panel || fail "no SYNC answer after MENU 11"
  click_first_tile_menu
  opened "$tag hot-key dialog" dialog
  click_first_tile_delete
  opened "$tag delete alert" dialog
  if chooser "$tag import chooser"; then
    click_import
    opened "$tag import chooser" dialog
  fi
  check "$tag: beep is still there" test -e "$data/sound/$folder/beep.mp3"

  quit_run "$tag"
done

gui_finish "window group"
