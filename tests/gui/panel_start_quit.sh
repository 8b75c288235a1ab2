#!/usr/bin/env bash
# The real panel under Xvfb: start-up in both languages, the wide switch, a second start,
# quitting by the close button and by SIGINT. Run by CTest inside xvfb-run (1920x1080).
# Usage: panel_start_quit.sh <panel executable> <artefact folder>
set -uo pipefail
panel="$1"; ARTEFACTS="$2"
. "$(dirname "$0")/gui_lib.sh"
gui_setup
settings="$XDG_CONFIG_HOME/olvanqPanel/olvanqPanel.settings"

# Docks and task switchers group the window with the desktop entry by its class, the same
# in every language, and show the icon the window carries.
has_class() { xprop -id "$1" WM_CLASS | grep -qx 'WM_CLASS(STRING) = "olvanq-panel", "olvanq-panel"'; } # window
# _NET_WM_ICON as numbers: width, height, then the pixels.
has_icon() { xprop -id "$1" -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 48, 48, '; } # window

start_panel() { # language, log name
  launch /dev/null "$1" "$work/$2.log" "$panel"
}

# The panel in its place and done starting: ready for a click or a signal.
wait_ready() { # window
  wait_window_in_place "$1" && wait_idle "$panel_pid"
}

# English start: window, size and place, first-run files.
start_panel en_US.UTF-8 en
win="$(window_named olvanqPanel)"
check "English window appears as olvanqPanel" test -n "$win"
check "English window's class is the desktop entry's" has_class "$win"
check "English window carries the panel's icon" has_icon "$win"
check "narrow window 1008x600 centred" wait_geometry "$win" "456,240 1008x600"
shot start-en-narrow
set_ini="$XDG_DATA_HOME/com.olvanq.panel/setting/set.ini"
check "set.ini copied on first start with CR LF line ends" \
  cmp -s "$set_ini" <(printf '[sset]\r\nmode=128\r\ntexiaoVol=50\r\ntexiaofast=0\r\n[pset]\r\nauto_debug=0\r\n')
check "wav and sound folders created" test -d "$XDG_DATA_HOME/com.olvanq.panel/wav" -a -d "$XDG_DATA_HOME/com.olvanq.panel/sound/qden"

# The wide switch sits in the second title-bar slot, at the left end.
check "English panel ready" wait_ready "$win"
click_in_window "$win" 50 18
check "wide switch gives 1390x600 centred" wait_geometry "$win" "265,240 1390x600"
shot start-en-wide
click_in_window "$win" 50 18
check "second press gives 1008x600 centred again" wait_geometry "$win" "456,240 1008x600"

# A second start ends at once and leaves the first running.
LANG=en_US.UTF-8 timeout "$PATIENCE" "$panel" >"$work/second.log" 2>&1
check "second start exits 0" test $? -eq 0
check "first panel still running" kill -0 "$panel_pid"

# The close button (first slot) quits, leaks nothing, stores the window state.
wait_idle "$panel_pid"
click_in_window "$win" 20 18
check "close button quits" wait_for_exit "$panel_pid"
gui_stop
check "exit status 0 after close" test "$panel_status" -eq 0
check "nothing leaked" leaks_nothing "$work/en.log"
check "mainWindowPos stored" grep -q 'name="mainWindowPos" val="456 240 1008 600' "$settings"

# Chinese start: the window carries the Chinese name; SIGINT quits cleanly too.
rm -f "$settings"
start_panel zh_CN.UTF-8 zh
win="$(window_named "$(printf '\xe6\xac\xa7\xe6\xa2\xb5\xe5\x85\x8b\xe6\x8e\xa7\xe5\x88\xb6\xe9\x9d\xa2\xe6\x9d\xbf')")"
check "Chinese window appears under the Chinese name" test -n "$win"
check "Chinese window's class is the desktop entry's" has_class "$win"
check "Chinese window carries the panel's icon" has_icon "$win"
shot start-zh-narrow
check "Chinese panel ready" wait_ready "$win"
kill -INT "$panel_pid"
check "SIGINT quits" wait_for_exit "$panel_pid"
gui_stop
check "exit status 0 after SIGINT" test "$panel_status" -eq 0
check "mainWindowPos stored after SIGINT" grep -q 'mainWindowPos' "$settings"
check "nothing leaked (zh)" leaks_nothing "$work/zh.log"

# SIGTERM (a logout) shuts down in order too.
rm -f "$settings"
start_panel en_US.UTF-8 term
win="$(window_named olvanqPanel)"
check "panel up again" test -n "$win"
check "panel ready again" wait_ready "$win"
kill -TERM "$panel_pid"
check "SIGTERM quits" wait_for_exit "$panel_pid"
gui_stop
check "exit status 0 after SIGTERM" test "$panel_status" -eq 0
check "mainWindowPos stored after SIGTERM" grep -q 'mainWindowPos' "$settings"

gui_finish "panel start/quit"
