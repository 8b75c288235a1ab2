#!/usr/bin/env bash
# The window's menus and command keys in the running panel. No menu bar shows on Linux:
# the real panel quits on Ctrl+Q and ignores the five other command keys; the test
# build's MENUS and COMMANDS answers show the menu model and the command table.
# Usage: host_keys_gui.sh <panel executable> <test build> <artefact folder>
set -uo pipefail
panel="$1"; PANEL_TEST_BUILD="$2"; ARTEFACTS="$3"
. "$(dirname "$0")/gui_lib.sh"
gui_setup
settings="$XDG_CONFIG_HOME/olvanqPanel/olvanqPanel.settings"

launch /dev/null en_US.UTF-8 "$work/keys.log" "$panel"
win="$(window_named olvanqPanel)"
check "panel window appears" test -n "$win"
wait_window_in_place "$win"
xdotool windowfocus --sync "$win"
before="$(geometry_of "$win")"

for key in ctrl+o ctrl+s shift+ctrl+s ctrl+p ctrl+a; do
  xdotool key "$key"
done
# The X server has carried out the keys once it answers a later request of ours; the
# panel has handled them once it is found waiting for events again.
geometry_of "$win" >/dev/null
check "the panel handles the five other command keys and goes idle" wait_idle "$panel_pid"
check "the five other command keys leave the panel running" kill -0 "$panel_pid"
check "and open no other window" test "$(xdotool search --onlyvisible --pid "$panel_pid" | wc -l)" -eq 1
check "and its window where it was" test "$(geometry_of "$win")" = "$before"
check "and write no settings" test ! -e "$settings"
shot keys-after-five

xdotool key ctrl+q
check "Ctrl+Q quits" wait_for_exit "$panel_pid"
wait "$panel_pid"
check "exit status 0 after Ctrl+Q" test $? -eq 0
panel_pid=""
check "mainWindowPos stored after Ctrl+Q" grep -q 'name="mainWindowPos"' "$settings"
check "nothing else stored" test "$(grep -c '<VALUE' "$settings")" -eq 1
check "nothing leaked" leaks_nothing "$work/keys.log"

gui_start en_US.UTF-8
send COMMANDS
check "COMMANDS answered" wait_for '^COMMANDS END$'
check "commands: the application's quit first, then the window's six" diff -u - <(grep -a '^COMMAND ' "$out") <<'LINES'
COMMAND 0x1001 | Quit | Quits the application | Application | ctrl + Q
COMMAND 0x30000 | Open... | Opens a filter graph file | General | ctrl + O
COMMAND 0x30001 | Save | Saves the current graph to a file | General | ctrl + S
COMMAND 0x30002 | Save As... | Saves a copy of the current graph to a file | General | ctrl + shift + S
COMMAND 0x30100 | Edit the list of available plug-Ins... |  | General | ctrl + P
COMMAND 0x30200 | Change the audio device settings |  | General | ctrl + A
COMMAND 0x30300 | About... |  | General | 
LINES
send MENUS
check "MENUS answered" wait_for '^MENUS END$'
check "menus: every item of the four menus" diff -u - <(grep -a '^MENU ' "$out") <<'LINES'
MENU File | item | 196608 | ticked=0 | enabled=1 | Open...
MENU File | submenu | enabled=0 | Open recent file
MENU File | item | 196609 | ticked=0 | enabled=1 | Save
MENU File | item | 196610 | ticked=0 | enabled=1 | Save As...
MENU File | separator
MENU File | item | 4097 | ticked=0 | enabled=1 | Quit
MENU Plugins | submenu | enabled=1 | Create plugin
MENU Plugins > Create plugin | item | 1 | ticked=0 | enabled=1 | Audio Input
MENU Plugins > Create plugin | item | 2 | ticked=0 | enabled=1 | Audio Output
MENU Plugins > Create plugin | item | 3 | ticked=0 | enabled=1 | MIDI Input
MENU Plugins > Create plugin | separator
MENU Plugins | separator
MENU Plugins | item | 250 | ticked=0 | enabled=1 | Delete all plugins
MENU Options | item | 196864 | ticked=0 | enabled=1 | Edit the list of available plug-Ins...
MENU Options | submenu | enabled=1 | Plugin menu type
MENU Options > Plugin menu type | item | 200 | ticked=0 | enabled=1 | List plugins in default order
MENU Options > Plugin menu type | item | 201 | ticked=0 | enabled=1 | List plugins in alphabetical order
MENU Options > Plugin menu type | item | 202 | ticked=0 | enabled=1 | List plugins by category
MENU Options > Plugin menu type | item | 203 | ticked=1 | enabled=1 | List plugins by manufacturer
MENU Options > Plugin menu type | item | 204 | ticked=0 | enabled=1 | List plugins based on the directory structure
MENU Options | separator
MENU Options | item | 197120 | ticked=0 | enabled=1 | Change the audio device settings
MENU Options | separator
MENU Options | item | 197376 | ticked=0 | enabled=1 | About...
MENU 实用功能 | item | 701 | ticked=0 | enabled=1 | 显示运行状态...
LINES

gui_finish "menu and command key"
