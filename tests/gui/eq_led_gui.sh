#!/usr/bin/env bash
# The EQ and light pages in the panel's test build under Xvfb: every preset, level, light
# mode, colour and brightness control is clicked and the block the simulated microphone
# receives is compared with the one expected; blocks changed on the device side must move
# the controls. Screenshots of both pages in both languages are kept as artefacts.
# Run by CTest inside xvfb-run (1920x1080).
# Usage: eq_led_gui.sh <test build> <picture_probe> <artefact folder>
set -uo pipefail
PANEL_TEST_BUILD="$1"; PICTURE_PROBE="$2"; ARTEFACTS="$3"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

# The page area's place on the screen.
page_x=$((CONTENT_X + 186)) page_y=$((CONTENT_Y + 328))

block_now() { # the 22 settable bytes the panel holds
  field "$(state)" block | cut -c1-44
}

# The device changes its own block; returns once the panel shows <name>=<value>, with
# the mark before the change so that anything sent back can be seen.
device_sends() { # block, name, value
  mark
  send "PARA $1"
  sync_panel || fail "no SYNC answer after a device block"
  check "device block shows $2=$3" test "$(field "$(state)" "$2")" = "$3"
  current="$1"
}

# Controls, in screen pixels.
preset_x() { echo $((page_x + 50 + ($1 % 4) * 84)); }
preset_y() { echo $((page_y + 70 + ($1 / 4) * 43)); }
eq_folders=(eq MaleBass MaleMidtone MaleTreble FemaleBass FemaleMidtone FemaleTreble Stream Radio Performance Commentary)
eq_slider_y() { echo $((page_y + 63 + 76 * $1)); }
eq_slider_x=$((page_x + 528))
# A horizontal picture slider's value region starts one thumb radius in; the thumb's
# corner lies one radius before the value's position.
eq_value_x() { echo $((eq_slider_x + 27 + ($1 * 146 + 7) / 15)); }
eq_thumb_x() { echo $((eq_slider_x + $1 * 146 / 15)); }
mode_x() { echo $((page_x + 184 + 113 * $1)); }
mode_y=$((page_y + 30))
mode_folders=(off on Breath Cycle)
colour_x() { echo $((page_x + 66 + 90 * $1)); }
colour_y=$((page_y + 122))
colour_folders=(White SkyBlue Green Blue Yellow Purple Red Orange)
colour_numbers=(7 6 4 2 5 3 1 8)
bright_slider_x=$((page_x + 190)) bright_slider_y=$((page_y + 198))
bright_value_x() { echo $((bright_slider_x + 6 + ($1 * 432 + 3) / 7)); }
bright_thumb_x() { echo $((bright_slider_x + $1 * 432 / 7)); }

# ---------------------------------------------------------------- English, no device
gui_start en_US.UTF-8 || gui_finish
show_page 3
expect_state "EQ page shows from its navigation button" page=3 eqpage=0,1
click_sends_nothing "a preset while no device is on" "$(($(preset_x 4) + 41))" "$(($(preset_y 4) + 13))"
shot eq-en-no-device
shows eq-en-no-device "disabled Default preset" "eq/eq/1.png" "$(preset_x 0)" "$(preset_y 0)"
shows eq-en-no-device "disabled level A thumb" "hxslider/th1.png" "$(eq_thumb_x 0)" "$(eq_slider_y 0)"

# ---------------------------------------------------------------- EQ page
send PLUG
wait_state connection 2
expect_state "device on enables the pages, EQ from the device's block" connection=2 eqpage=1,1 eq=8,8 eqlabels=53%,53% preset=0
current="$(block_now)"

for k in 1 2 3 4 5 6 7 8 9 10 0; do
  click_sends "preset ${eq_folders[$k]}" "$(($(preset_x $k) + 41))" "$(($(preset_y $k) + 13))" "$(set_byte "$current" 21 $k)"
done
expect_state "Default preset lit" preset=0
click_sends_nothing "the lit preset again" "$(($(preset_x 0) + 41))" "$(($(preset_y 0) + 13))"
expect_state "Default preset still lit" preset=0

for step in "0 15 100%" "0 1 6%" "0 7 46%" "1 14 93%" "1 0 0%" "1 3 20%"; do
  read -r slider value label <<<"$step"
  click_sends "EQ level $((slider + 1)) to $value" "$(eq_value_x "$value")" "$(($(eq_slider_y "$slider") + 25))" \
    "$(set_byte "$current" $((slider + 1)) "$value")"
done
expect_state "EQ levels and labels after the clicks" eq=7,3 eqlabels=46%,20%
shot eq-en
shows eq-en "lit Default preset" "eq/eq/4.png" "$(preset_x 0)" "$(preset_y 0)"
shows eq-en "unlit Stream preset" "eq/Stream/2.png" "$(preset_x 7)" "$(preset_y 7)"
shows eq-en "level A thumb at 7" "hxslider/th2.png" "$(eq_thumb_x 7)" "$(eq_slider_y 0)"
shows eq-en "level B thumb at 3" "hxslider/th2.png" "$(eq_thumb_x 3)" "$(eq_slider_y 1)"
shows eq-en "EQ page background" "PANEL/eq.jpg" "$page_x" "$page_y"

# The device changes its own block: the controls follow and nothing is sent back.
device_sends "$(set_byte "$(set_byte "$(set_byte "$current" 1 12)" 2 5)" 21 8)" preset 8
expect_state "a device block moves the EQ controls" eq=12,5 eqlabels=80%,33% preset=8
check "a device block is not sent back" sent_nothing_since_mark
shot eq-en-device-block
shows eq-en-device-block "Radio lit by the device" "eq/Radio/4.png" "$(preset_x 8)" "$(preset_y 8)"
shows eq-en-device-block "Default no longer lit" "eq/eq/2.png" "$(preset_x 0)" "$(preset_y 0)"
shows eq-en-device-block "level A thumb at 12" "hxslider/th2.png" "$(eq_thumb_x 12)" "$(eq_slider_y 0)"
shows eq-en-device-block "level B thumb at 5" "hxslider/th2.png" "$(eq_thumb_x 5)" "$(eq_slider_y 1)"

# ---------------------------------------------------------------- light page
show_page 2
expect_state "light page shows, from the device's block" page=2 ledpage=1,1 light=1 colours=32 brightness=7 brightnesslabel=100%

mode_click() { # mode
  click_sends "light mode ${mode_folders[$1]}" "$(($(mode_x "$1") + 37))" "$((mode_y + 37))" "$(set_byte "$current" 16 "$1")"
}
mode_click 2
expect_state "Breath shows the colour set (Red, Blue, Purple)" light=2 colours=104 colourson=1 brightnesson=1
mode_click 3
expect_state "Cycle disables colours and brightness, keeps Purple" light=3 colours=32 colourson=0 brightnesson=0
mode_click 0
expect_state "off likewise" light=0 colours=32 colourson=0 brightnesson=0
shot led-en-off
shows led-en-off "disabled Purple still lit" "RGBLight/Purple/1.png" "$(colour_x 5)" "$colour_y"
shows led-en-off "disabled brightness thumb" "volBIGsliser/th1.png" "$(bright_thumb_x 7)" "$bright_slider_y"
mode_click 1
expect_state "on shows the single colour" light=1 colours=32 colourson=1 brightnesson=1
click_sends_nothing "the lit light mode again" "$(($(mode_x 1) + 37))" "$((mode_y + 37))"

for i in 0 1 2 3 4 6 7 5; do
  click_sends "single colour ${colour_folders[$i]}" "$(($(colour_x $i) + 30))" "$((colour_y + 30))" \
    "$(set_byte "$current" 17 "${colour_numbers[$i]}")"
  expect_state "${colour_folders[$i]} alone lit" colours=$((1 << i))
done

mode_click 2
breath_click() { # button, expected set
  click_sends "Breath colour ${colour_folders[$1]}" "$(($(colour_x "$1") + 30))" "$((colour_y + 30))" "$(set_byte "$current" 18 "$2")"
}
breath_click 0 $((0x47))
breath_click 6 $((0x46))
breath_click 3 $((0x44))
breath_click 5 $((0x40))
expect_state "White alone left in the Breath set" colours=1
click_sends_nothing "the last Breath colour" "$(($(colour_x 0) + 30))" "$((colour_y + 30))"
expect_state "the last Breath colour stays lit" colours=1

for step in "0 12%" "3 50%" "7 100%"; do
  read -r value label <<<"$step"
  click_sends "brightness $value" "$(bright_value_x "$value")" "$((bright_slider_y + 6))" "$(set_byte "$current" 19 "$value")"
  expect_state "brightness label at $value" brightness="$value" brightnesslabel="$label"
done
shot led-en
shows led-en "lit Breath mode" "RGBLight/Breath/4.png" "$(mode_x 2)" "$mode_y"
shows led-en "unlit on mode" "RGBLight/on/2.png" "$(mode_x 1)" "$mode_y"
shows led-en "lit White" "RGBLight/White/4.png" "$(colour_x 0)" "$colour_y"
shows led-en "unlit Red" "RGBLight/Red/2.png" "$(colour_x 6)" "$colour_y"
shows led-en "brightness thumb at 7" "volBIGsliser/th2.png" "$(bright_thumb_x 7)" "$bright_slider_y"
shows led-en "light page background" "PANEL/led.jpg" "$page_x" "$page_y"

device_sends "$(set_byte "$(set_byte "$(set_byte "$(set_byte "$current" 16 3)" 17 8)" 18 $((0x10)))" 19 2)" light 3
expect_state "a device block moves the light controls" light=3 colours=128 colourson=0 brightness=2 brightnesslabel=37% brightnesson=0
check "a device block is not sent back" sent_nothing_since_mark
shot led-en-device-block
shows led-en-device-block "Cycle lit by the device" "RGBLight/Cycle/4.png" "$(mode_x 3)" "$mode_y"
shows led-en-device-block "Orange lit, disabled" "RGBLight/Orange/1.png" "$(colour_x 7)" "$colour_y"
shows led-en-device-block "brightness thumb at 2, disabled" "volBIGsliser/th1.png" "$(bright_thumb_x 2)" "$bright_slider_y"

device_sends "$(set_byte "$current" 16 2)" light 2
expect_state "a device Breath block shows its set" light=2 colours=16 colourson=1 brightnesson=1

# Unplugged, the pages can be browsed but not used.
send UNPLUG
wait_state connection 0
expect_state "unplugging disables both pages" eqpage=0,0 ledpage=0,1
click_sends_nothing "a light mode while unplugged" "$(($(mode_x 1) + 37))" "$((mode_y + 37))"
shot led-en-unplugged
shows led-en-unplugged "disabled off button" "RGBLight/off/1.png" "$(mode_x 0)" "$mode_y"

quit_run English

# ---------------------------------------------------------------- Chinese
gui_start zh_CN.UTF-8 || gui_finish
send PLUG
wait_state connection 2
show_page 3
expect_state "Chinese EQ page" page=3 eqpage=1,1 preset=0
current="$(block_now)"
click_sends "Chinese preset Stream" "$(($(preset_x 7) + 41))" "$(($(preset_y 7) + 13))" "$(set_byte "$current" 21 7)"
shot eq-zh
shows eq-zh "Chinese lit Stream" "eq/Stream/4.png" "$(preset_x 7)" "$(preset_y 7)"
show_page 2
click_sends "Chinese light mode Breath" "$(($(mode_x 2) + 37))" "$((mode_y + 37))" "$(set_byte "$current" 16 2)"
shot led-zh
shows led-zh "Chinese lit Breath" "RGBLight/Breath/4.png" "$(mode_x 2)" "$mode_y"

# The same control shows another picture in the other language (its caption).
region() { convert "$(shot_file "$1")" -crop "$4x$5+$2+$3" +repage rgb:- | md5sum; } # shot, x, y, w, h
check "EQ pictures differ by language" test "$(region eq-zh "$(preset_x 1)" "$(preset_y 1)" 82 26)" != \
  "$(region eq-en "$(preset_x 1)" "$(preset_y 1)" 82 26)"
check "light pictures differ by language" test "$(region led-zh "$(mode_x 0)" "$mode_y" 74 74)" != \
  "$(region led-en "$(mode_x 0)" "$mode_y" 74 74)"

quit_run Chinese
gui_finish "EQ and light page"
