#!/usr/bin/env bash
# A microphone whose node the user may not open (no udev rule): in both languages the
# main panel says so in its own words beside "Not connected", and once the microphone is
# plugged in again with permission the message goes and the panel connects.
# Usage: no_permission_gui.sh <test build> <picture_probe> <artefact folder>
set -uo pipefail
PANEL_TEST_BUILD="$1"; PICTURE_PROBE="$2"; ARTEFACTS="$3"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

# The message's line after a fresh STATE.
no_permission() {
  mark
  send STATE
  wait_for '^NOPERMISSION ' && echo "$line"
}

# The message's place in left_panel coordinates, and its text colour.
message_area="154x190+$((CONTENT_X + 16))+$((CONTENT_Y + 24))"
# text_pixels <shot>: how many pixels of the message's area are drawn in the text colour.
text_pixels() {
  convert "$(shot_file "$1")" -crop "$message_area" +repage -fuzz 12% -fill white -opaque '#ffc45c' \
    -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}

for language in en_US.UTF-8 zh_CN.UTF-8; do
  case "$language" in
    en_US.UTF-8) words='no permission to open it' root='as root' ;;
    zh_CN.UTF-8) words='没有打开它的权限' root='以root身份' ;;
  esac
  tag="${language%%.*}"
  gui_start "$language" || gui_finish

  check "$tag: no message without a microphone" test "$(no_permission)" = "NOPERMISSION 0"

  send DENY
  sync_panel || fail "$tag: no SYNC answer after DENY"
  said="$(no_permission)"
  check "$tag: the message shows" bash -c "[[ '$said' == 'NOPERMISSION 1 '* ]]"
  check "$tag: it says the microphone may not be opened" bash -c "[[ '$said' == *'$words'* ]]"
  check "$tag: it says to install the udev rule $root" bash -c "[[ '$said' == *'$root'*'udev'* ]]"
  check "$tag: it names the README section" bash -c "[[ '$said' == *'Access to the microphone (udev rule)'* ]]"
  # Run from the build tree, the README is where the configured prefix gets it; the path
  # is broken over lines at its slashes.
  check "$tag: it names the installed README" bash -c "[[ '${said// /}' == *'/share/doc/olvanq-panel/README.md'* ]]"
  expect_state "$tag: not connected while refused" connection=0 enabled=0
  shot "$tag-01-refused"
  check "$tag: status still shows not connected" test "$(picture_at "$tag-01-refused" 20 226)" = "PANEL/noconnect.png"
  check "$tag: the message is drawn" test "$(text_pixels "$tag-01-refused")" -gt 200

  # The rule is installed; the microphone is unplugged and plugged in again.
  send UNPLUG
  sync_panel || fail "$tag: no SYNC answer after UNPLUG"
  check "$tag: the message goes with the microphone" test "$(no_permission)" = "NOPERMISSION 0"
  mark
  send PLUG
  wait_for '^####open_when_device_on' || fail "$tag: the microphone never came on"
  send BATT 395 1 1
  shot "$tag-02-connected"
  check "$tag: no message once connected" test "$(no_permission)" = "NOPERMISSION 0"
  expect_state "$tag: connected" connection=2 enabled=1
  check "$tag: status shows connected" test "$(picture_at "$tag-02-connected" 20 226)" = "PANEL/connect.png"
  check "$tag: device picture shows the microphone" test "$(picture_at "$tag-02-connected" 36 35)" = "PANEL/qd4.png"
  check "$tag: nothing drawn in the text colour" test "$(text_pixels "$tag-02-connected")" -lt 20
  quit_run "$tag"
done

gui_finish "no-permission"
