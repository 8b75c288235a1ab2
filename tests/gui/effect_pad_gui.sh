#!/usr/bin/env bash
# The sound-effect pad in the wide window of the test build, on its fake audio device:
# effects clicked and heard (PLAYED lines), a hot key from the tile menu pressed with
# xdotool while another window has the focus, the map file's bytes, import (with a FIFO
# among the files), delete, a hand-edited map naming "../beep", both languages.
# With "no-record" as fourth argument (run it on an X server without RECORD, which
# Xvfb then starts without XTEST too, so the test build's commands stand in for clicks):
# switching hot keys on, there and in a Wayland session, shows the alert that explains
# why hot keys are off and how to get them, and leaves them off.
# The tiles' pictures are told on the screenshots by their own pixels (picture probe).
# Usage: effect_pad_gui.sh <test build> <artefact folder> <fixture mp3> <record|no-record> [picture probe]
set -uo pipefail
PANEL_TEST_BUILD="$1"; ARTEFACTS="$2"; FIXTURE="$3"; MODE="${4:-}"; PICTURE_PROBE="${5:-}"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

data="$XDG_DATA_HOME/com.olvanq.panel"

# Each start shows the narrow window; the wide one is centred too, 1390 pixels wide.
narrow() { WINDOW_X=456; CONTENT_X=$((WINDOW_X + 1)); }
go_wide() {
  send WIDE
  WINDOW_X=$(((1920 - 1390) / 2)); CONTENT_X=$((WINDOW_X + 1))
  wait_geometry "$(find_window --pid "$panel_pid")" "$WINDOW_X,$WINDOW_Y 1390x*" || fail "no wide window"
  sync_panel || fail "no SYNC answer after WIDE"
}

# arm <command...>: a test build command that the next click relies on, taken in first.
arm() { send "$@"; sync_panel || fail "no SYNC answer after $*"; }

# pad_click <x> <y>: a point of the pad column, which sits at 1008,0 in the panel.
pad_click() { click $((1008 + $1)) "$2"; sync_panel || fail "no SYNC answer after a click"; }
# Centre of a tile's button, by tile index: name, delete or menu.
tile_xy() { # index, dx, dy
  echo $((12 + ($1 % 3) * 107 + 15 + $2)) $((148 + ($1 / 3) * 64 + 20 + $3))
}
click_tile_name() { pad_click $(tile_xy "$1" 35 11); }
click_tile_delete() { pad_click $(tile_xy "$1" 81 11); }
click_tile_menu() { pad_click $(tile_xy "$1" 81 33); }
click_hot_keys_on() { pad_click 112 36; }
click_import() { pad_click 309 36; }

pad_state() { mark; send PAD; wait_for '^PAD ' && pad="$line" || pad=""; }
expect_pad() { # what, field=value ...
  local what="$1"; shift; pad_state
  local f bad=""
  for f in "$@"; do [[ " $pad " == *" $f "* ]] || bad="$bad $f"; done
  if [ -z "$bad" ]; then ok "$what"; else fail "$what:$bad (got: $pad)"; fi
}

# expect_played <what> <name>: one PLAYED line for the effect, louder than silence.
expect_played() {
  if wait_for "^PLAYED $2 "; then
    local peak="${line##* }"
    check "$1 (peak $peak)" awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }'
  else
    fail "$1: no PLAYED $2"
  fi
}

if [ "$MODE" = no-record ]; then
  check "the X server has no RECORD" bash -c '! xdpyinfo | grep -q RECORD'
  # The alert names the cause it finds: the session type first, then the X server.
  for session in x11 wayland; do
    for language in en_US.UTF-8 zh_CN.UTF-8; do
      run="$session ${language%%.*}"
      case "$session-${language%%.*}" in
        x11-en_US) cause='has no RECORD extension' ;;
        x11-zh_CN) cause='没有 RECORD 扩展' ;;
        wayland-en_US) cause='runs on Wayland' ;;
        wayland-zh_CN) cause='运行在 Wayland 上' ;;
      esac
      narrow; XDG_SESSION_TYPE="$session" gui_start "$language" --fake-audio
      go_wide
      mark
      send SWITCH ON
      # Its title line and its text line come together.
      if wait_for '^ALERT TEXT '; then
        check "$run: the hot-key alert opens" grep -aqE '^ALERT (Global Hot Keys Unavailable|全局快捷键不可用)$' "$out"
        check "$run: it names the cause" grep -qF "$cause" <<<"$line"
        check "$run: and how to get an Xorg session" grep -qF Xorg <<<"$line"
        check "$run: its button only closes it" grep -qE '\|(OK|确定)$' <<<"$line"
        shot "no-record-alert-$session-${language%%.*}"
        send DISMISS
        wait_for '^ALERT CLOSED$' || fail "$run: alert did not close"
      else
        fail "$run: no hot-key alert"
      fi
      expect_pad "$run: hot keys stay off" hotkeys=0 on=0 off=1
      check "$run: nothing stored" bash -c "! grep -qs texiaofast=1 '$data/setting/set.ini'"
      check "$run: no settings page is opened" bash -c "! grep -qa 'settings on this desktop' '$out'"
      gui_stop
      check "$run: quits cleanly" test "$panel_status" = 0
    done
  done
  gui_finish "pad without RECORD"
  exit 0
fi

for language in en_US.UTF-8 zh_CN.UTF-8; do
  tag="${language%%.*}"
  if [ "$tag" = en_US ]; then folder=qden; map=hotkey_en.xml; else folder=qdcn; map=hotkey_cn.xml; fi
  sounds="$data/sound/$folder"
  mkdir -p "$sounds" "$data/setting"
  cp "$FIXTURE" "$sounds/beep.mp3"
  cp "$FIXTURE" "$sounds/Laugh.MP3"
  echo "not an mp3" >"$sounds/broken.mp3"
  # Hand-edited: keypad 2 names "../beep", which must not be played.
  printf '%s' '<?xml version="1.0" encoding="UTF - 8"?><hotkey><item file="7.t3xKhUVYvA"  key="6422528" /></hotkey>' >"$data/setting/$map"

  narrow; gui_start "$language" --fake-audio
  go_wide
  shot "$tag-01-pad"
  expect_pad "$tag: tiles sorted ignoring case" tiles=beep,broken,Laugh codes=0,0,0 volume=50 label=50%

  click_tile_name 0
  expect_played "$tag: clicking beep plays it" beep
  click_tile_name 2
  expect_played "$tag: Laugh.MP3 plays" Laugh
  mark; from=$seen
  click_tile_name 1
  check "$tag: a broken MP3 is reported, not played" wait_for 'CLibMP3DLL: Failed to create reader for file'
  check "$tag: nothing started for it" test "$(count_since "$from" '^CLibMP3DLL::Play started')" -eq 0

  # Keypad 1 for beep from the tile's menu.
  arm MENU 2
  click_tile_menu 0
  expect_pad "$tag: beep has keypad 1" codes=610000,0,0
  # Slot order: keypad 2 (6422528 % 101 = 39) before keypad 1 (6356992 % 101 = 52).
  expected='<?xml version="1.0" encoding="UTF - 8"?><hotkey><item file="7.t3xKhUVYvA"  key="6422528" /><item file="4.hUVYvA"  key="6356992" /></hotkey>'
  check "$tag: the map file byte for byte" test "$(cat "$data/setting/$map")" = "$expected"
  shot "$tag-02-hot-key"

  click_hot_keys_on
  expect_pad "$tag: hot keys on" hotkeys=1 on=1 off=0

  # Another X client has the focus while the keys are pressed.
  xclock -name other-client &
  clock_pid=$!
  xdotool search --sync --onlyvisible --classname other-client windowfocus --sync
  mark; from=$seen
  xdotool key KP_1
  expect_played "$tag: keypad 1 in another window plays beep" beep
  # Press and release are long handled by the time the first PLAYED line comes.
  sync_panel || fail "no SYNC answer after keypad 1"
  check "$tag: exactly once" test "$(count_since "$from" '^CLibMP3DLL::Play started')" -eq 1
  mark; from=$seen
  xdotool key KP_2
  check "$tag: the map's ../beep is refused" wait_for 'enum_panel::playSound: refused name=../beep'
  sync_panel || fail "no SYNC answer after keypad 2"
  check "$tag: and nothing sounds" test "$(count_since "$from" '^CLibMP3DLL::Play started')" -eq 0
  xdotool key Num_Lock # xdotool left it on
  kill "$clock_pid"; wait "$clock_pid" 2>/dev/null

  # Import: an MP3, a text file and a FIFO; the FIFO must not hang the panel.
  mkdir -p "$work/import"
  cp "$FIXTURE" "$work/import/zap.mp3"
  echo text >"$work/import/notes.txt"
  rm -f "$work/import/pipe.mp3"; mkfifo "$work/import/pipe.mp3"
  arm IMPORT "$work/import/zap.mp3" "$work/import/notes.txt" "$work/import/pipe.mp3"
  click_import
  expect_pad "$tag: zap imported, nothing else" tiles=beep,broken,Laugh,zap
  check "$tag: the FIFO was not copied" test ! -e "$sounds/pipe.mp3"
  click_tile_name 3
  expect_played "$tag: the imported effect plays" zap

  # Delete Laugh.MP3: No keeps it, Yes deletes the real file.
  arm ANSWER 2
  click_tile_delete 2
  check "$tag: No keeps the file" test -e "$sounds/Laugh.MP3"
  arm ANSWER 1
  click_tile_delete 2
  check "$tag: Yes deletes Laugh.MP3" test ! -e "$sounds/Laugh.MP3"
  expect_pad "$tag: its tile is gone" tiles=beep,broken,zap
  shot "$tag-03-after-import-and-delete"

  # "Custom..." opens the real capture dialog: Shift+K, then its Confirm button.
  arm MENU 11
  click_tile_menu 2
  dialog="$(find_window --name "$(printf '\xe8\xae\xbe\xe7\xbd\xae\xe5\xbf\xab\xe6\x8d\xb7\xe9\x94\xae')")"
  if [ -n "$dialog" ]; then
    ok "$tag: the capture dialog opens"
    xdotool key shift+k
    shot "$tag-04-capture-dialog"
    read -r pos size <<<"$(geometry_of "$dialog")"
    # The 240x120 content fills the bottom of the window; Confirm is at 70,80 100x30.
    click_at $((${pos%,*} + 120)) $((${pos#*,} + ${size#*x} - 120 + 95))
    sync_panel || fail "no SYNC answer after Confirm"
    expect_pad "$tag: the captured Shift+K is zap's hot key" tiles=beep,broken,zap codes=610000,0,4b0004
  else
    fail "$tag: no capture dialog"
    send DISMISS
  fi

  # A long name imported and given a hot key: both halves show their picture whole,
  # and the name is drawn at a legible size (wrapped or cut, not shrunk).
  if [ "$tag" = en_US ]; then long="a very long effect name for the pad"; else long="观众热烈鼓掌和欢呼的声音效果"; fi
  # Put in place by hand (the test build's IMPORT takes no spaces); importing zap again
  # rebuilds the tiles.
  cp "$FIXTURE" "$sounds/$long.mp3"
  arm IMPORT "$work/import/zap.mp3"
  click_import
  pad_state
  names="${pad#PAD tiles=}"; names="${names%% codes=*}"
  index=$(tr ',' '\n' <<<"$names" | grep -nxF "$long" | cut -d: -f1); index=$((${index:-1} - 1))
  arm MENU 4
  click_tile_menu "$index"
  shot "$tag-05-long-name"
  # A tile's corner: 12 + column * 107 + 15 across, 148 + row * 64 + 20 down the pad.
  corner_x=$((CONTENT_X + 1008 + 12 + (index % 3) * 107 + 15)); corner_y=$((CONTENT_Y + 148 + (index / 3) * 64 + 20))
  # The text covers about a sixth of each half; a half clipped flat differs in half of it.
  halves="$("$PICTURE_PROBE" --height 22 --max-mismatch 0.3 "$(shot_file "$tag-05-long-name")" \
              $((corner_x + 1)) $((corner_y + 1)) $((corner_x + 1)) $((corner_y + 23)) | tr '\n' ' ')"
  check "$tag: both halves of the long name's tile show tx/1.png whole ($halves)" test "$halves" = "tx/1.png tx/1.png "
  # The name's ink: at 12 pixels or more its letters stand at least 8 pixels high (a
  # shrunk name's, at 6 pixels, less than 6).
  ink="$(convert "$(shot_file "$tag-05-long-name")" -crop 63x20+$((corner_x + 4))+$((corner_y + 1)) +repage \
           -colorspace Gray -threshold 60% -format '%@' info:)"
  ink_height="${ink#*x}"; ink_height="${ink_height%%+*}"
  check "$tag: the long name is drawn legibly ($ink)" test "${ink_height:-0}" -ge 8
  check "$tag: and fits its half" test "${ink%%x*}" -le 63

  quit_run "$tag"
done

gui_finish "effect pad"
