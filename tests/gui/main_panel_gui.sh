#!/usr/bin/env bash
# The main panel with the simulated microphone: start-up, connection, every level,
# mute, switch, ducking and noise-reduction control, a change made on the device,
# unplugging, and the page remembered across a restart.
# Usage: main_panel_gui.sh <test build> <picture_probe> <artefact folder>
set -uo pipefail
PANEL_TEST_BUILD="$1"; PICTURE_PROBE="$2"; ARTEFACTS="$3"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

# A slow device at first, so the connecting animation stays up long enough to be seen.
gui_start en_US.UTF-8 --latency 1000
shot 01-not-connected
check "status shows not connected" test "$(picture_at 01-not-connected 20 226)" = "PANEL/noconnect.png"
check "device picture shows no device" test "$(picture_at 01-not-connected 36 35)" = "PANEL/qd4off.png"
check "mute buttons start disabled" test "$(picture_at 01-not-connected 247 304)" = "laba/1.png"
check "mode page shown with its button lit" test "$(picture_at 01-not-connected 13 269)" = "Navigation/fast/4.png"

send PLUG
wait_for '^####open_when_device_connect' || fail "no connection"
# The slowed device is still answering: SYNC would wait for it, so the screen is watched
# until the animation shows.
connecting_shown() { [[ "$(picture_at 02-connecting 20 226)" == PANEL/connecting* ]]; }
check "status shows the connecting animation" shot_until 02-connecting "$PATIENCE" connecting_shown
# From here on the device answers at once, as a real one does.
send LATENCY 0
wait_for '^####open_when_device_on\(1\)' || fail "device never came on"
send BATT 395 1 1
shot 03-on
check "status shows connected" test "$(picture_at 03-on 20 226)" = "PANEL/connect.png"
check "device picture shows the microphone" test "$(picture_at 03-on 36 35)" = "PANEL/qd4.png"
check "battery shows level 5" test "$(picture_at 03-on 146 225)" = "battery/5.png"
check "mute buttons enabled" test "$(picture_at 03-on 247 304)" = "laba/2.png"
check "transmitter picture shown" bash -c "[[ '$(picture_at 03-on 903 87)' == wirestate/head_* ]]"

# Each level slider writes its own byte (the third slider byte 6, the fourth byte 5).
# A click on the track at value v: 6 pixels inset at both ends of the 120-pixel slider.
slider_x=(251 376 502 627); slider_byte=(3 4 6 5); mute_x=(247 372 498 623)
for i in 0 1 2 3; do
  click $((slider_x[i] + 6)) $((180 + 6 + (108 * (8 - 2)) / 8))
  expect_send "level slider $((i + 1)) at 2" "${slider_byte[i]}" 2
done
for i in 0 1 2 3; do
  click $((mute_x[i] + 9)) 312
  expect_send "mute $((i + 1)) on" "${slider_byte[i]}" 0
  click $((mute_x[i] + 9)) 312
  expect_send "mute $((i + 1)) off" "${slider_byte[i]}" 2
done

# Switch pairs: a: byte 13 at x 291/341, b: 11 at 536/586, c: 12 at 793/843. The lit
# button of a pair changes nothing, so each pair starts with the one that does.
for pair in "291 341 13" "536 586 11" "793 843 12"; do
  set -- $pair
  if [ "$(byte_of "$last_send" "$3")" -eq 0 ]; then
    click $(($1 + 22)) 34; expect_send "switch on at x $1" "$3" 1
    click $(($2 + 22)) 34; expect_send "switch off at x $2" "$3" 0
  else
    click $(($2 + 22)) 34; expect_send "switch off at x $2" "$3" 0
    click $(($1 + 22)) 34; expect_send "switch on at x $1" "$3" 1
  fi
done

click 953 151; expect_send "ducking on" 7 1
click 887 190; expect_send "ducking level 3" 7 3
click 953 151; expect_send "ducking off" 7 0
click 953 151; expect_send "ducking back on at its level" 7 3

click 953 229; expect_no_send "noise reduction on before any level is known"
click 908 260; expect_send "noise reduction level 2" 8 14
click 908 303; expect_send "second AI mode" 14 3
check "second AI mode clears the classic level" test "$(byte_of "$last_send" 8)" -eq 0
click 779 260; expect_send "noise reduction level 1" 8 6

if [ "$(byte_of "$last_send" 15)" -eq 0 ]; then
  click 722 95; expect_send "transmitter on" 15 1
fi
click 772 95; expect_send "transmitter off" 15 0
shot 04-controls
check "transmitter pairing disabled with the transmitter off" test "$(picture_at 04-controls 803 81)" = "pair/1.png"
mark; click 338 95
wait_for '^ENV 2$' || fail "receiver pairing sent no environment command"

# A change made on the device moves the panel's controls.
para="00${last_send:2:4}07${last_send:8}"
send PARA "$para"
sync_panel || fail "no SYNC answer after the device change"
line="$(state)" || fail "no state"
check "device change moves slider 1 to 7" bash -c "[[ '$line' == *'levels=7,'* && '$line' == *'labels=87%,'* ]]"

send UNPLUG
wait_for '^####close_when_device_off' || fail "unplug not seen"
shot 05-unplugged
check "status back to not connected" test "$(picture_at 05-unplugged 20 226)" = "PANEL/noconnect.png"
check "mute buttons disabled again" test "$(picture_at 05-unplugged 247 304)" = "laba/1.png"
line="$(state)"
check "controls disabled after unplug" bash -c "[[ '$line' == *' enabled=0 '* ]]"

# The recording page's button; the number is remembered across a restart.
click 95 337
sync_panel || fail "no SYNC answer after the page click"
gui_stop
check "set.ini keeps page 1" grep -q $'mode=1\r' "$XDG_DATA_HOME/com.olvanq.panel/setting/set.ini"
gui_start en_US.UTF-8
shot 06-restart
check "restart shows the recording page's button lit" test "$(picture_at 06-restart 13 317)" = "Navigation/rec/4.png"
line="$(state)"
check "restart selects page 1" bash -c "[[ '$line' == *' page=1 '* ]]"

gui_finish
