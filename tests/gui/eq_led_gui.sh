#!/usr/bin/env bash
# The EQ and light pages in the panel's test build under Xvfb: every preset, level, light
# mode, colour and brightness control is clicked and the block the simulated microphone
# receives is compared with the one expected; blocks changed on the device side must move
# the controls. Screenshots of both pages in both languages are kept as artefacts.
# Run by CTest inside xvfb-run (1920x1080).
# Usage: eq_led_gui.sh <test build> <picture_probe> <artefact folder>
set -uo pipefail
panel="$1"
probe="$2"
artefacts="$3"
mkdir -p "$artefacts"
work="$(mktemp -d)"
trap 'exec 3>&- 2>/dev/null; kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
check() { local what="$1"; shift; if "$@"; then ok "$what"; else fail "$what"; fi; }

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"

# Screen places: the panel content starts at 457,275 and the page area at 186,328 in it.
content_x=457 content_y=275
page_x=$((content_x + 186)) page_y=$((content_y + 328))

log=""
start_panel() { # language, name
  log="$work/$2.log"
  rm -f "$work/in.fifo"
  mkfifo "$work/in.fifo"
  LANG="$1" LC_ALL= LC_MESSAGES= "$panel" <"$work/in.fifo" >"$log" 2>&1 &
  panel_pid=$!
  exec 3>"$work/in.fifo"
  wait_for_line '^READY' 0 15 >/dev/null || { fail "$2: test build did not come up"; return 1; }
  # READY comes with the panel; clicks need the window mapped in its place.
  local win
  win="$(timeout 10 xdotool search --sync --onlyvisible --pid "$panel_pid" 2>/dev/null | head -n 1)"
  [ -n "$win" ] || { fail "$2: no visible window"; return 1; }
  for _ in $(seq 50); do
    xdotool getwindowgeometry "$win" | grep -q 'Position: 456,240' && break
    sleep 0.1
  done
  sleep 0.5
}

lines() { wc -l <"$log"; }

wait_for_line() { # regex, lines to skip, seconds -> prints the first match after them
  local deadline=$((SECONDS + $3)) found
  while :; do
    found="$(tail -n +"$(($2 + 1))" "$log" | grep -a -m 1 -E "$1")"
    [ -n "$found" ] && { echo "$found"; return 0; }
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

send_cmd() { echo "$1" >&3; }

state() { # the panel's state line, fresh
  local before; before="$(lines)"
  send_cmd STATE
  wait_for_line '^STATE ' "$before" 2
}

field() { # state line, name
  sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<"$1"
}

block_now() { # the 22 settable bytes the panel holds, as 44 hex digits
  field "$(state)" block | cut -c1-44
}

set_byte() { # hex, index, value -> hex
  printf '%s%02X%s' "${1:0:$(($2 * 2))}" "$3" "${1:$(($2 * 2 + 2))}"
}

click_at() { xdotool mousemove "$1" "$2" click 1; }
park_mouse() { xdotool mousemove 5 5; sleep 0.3; }

# Clicks and expects exactly the given block (44 hex) to reach the microphone.
click_sends() { # what, x, y, expected block
  local before; before="$(lines)"
  click_at "$2" "$3"
  local sent
  if ! sent="$(wait_for_line '^SEND ' "$before" 2)"; then
    fail "$1: nothing sent"
    return 1
  fi
  sleep 0.15
  if [ "$(tail -n +"$((before + 1))" "$log" | grep -c '^SEND ')" -ne 1 ]; then
    fail "$1: more than one block sent"
  fi
  if [ "${sent#SEND }" = "$4" ]; then ok "$1 sends $4"; else fail "$1 sent ${sent#SEND } instead of $4"; fi
  current="$4"
}

# Clicks and expects nothing to be sent.
click_sends_nothing() { # what, x, y
  local before; before="$(lines)"
  click_at "$2" "$3"
  sleep 0.6
  check "$1 sends nothing" test "$(tail -n +"$((before + 1))" "$log" | grep -c '^SEND ')" -eq 0
}

expect_state() { # what, name=value ...
  local what="$1" line; shift
  line="$(state)"
  local pair bad=""
  for pair in "$@"; do
    [ "$(field "$line" "${pair%%=*}")" = "${pair#*=}" ] || bad="$bad ${pair%%=*}=$(field "$line" "${pair%%=*}")(want ${pair#*=})"
  done
  if [ -z "$bad" ]; then ok "$what"; else fail "$what:$bad"; fi
}

# The picture at screen points of a screenshot, one path per line.
shows() { # screenshot, what, expected path, x, y
  local seen; seen="$("$probe" "$1" "$(($4 + 1))" "$(($5 + 1))")"
  if [ "$seen" = "$3" ]; then ok "$2 shows $3"; else fail "$2 shows $seen instead of $3"; fi
}

shot() { park_mouse; import -window root "$artefacts/$1.png"; echo "$artefacts/$1.png"; }

# Controls, in screen pixels.
nav_x=$((content_x + 13 + 82))
nav_y() { echo $((content_y + 269 + 48 * $1 + 20)); }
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

# Shows a page by its navigation button (1 recorder ... 3 EQ); the page change is
# checked, and a click lost while the window settles is repeated.
show_page() { # navigation index
  local try
  for try in 1 2 3; do
    click_at $nav_x "$(nav_y "$1")"
    park_mouse
    [ "$(field "$(state)" page)" = "$1" ] && return 0
    echo "note: navigation click $try to page $1 lost"
  done
  fail "navigation to page $1"
}

# ---------------------------------------------------------------- English, no device
start_panel en_US.UTF-8 en || exit 1
show_page 3
expect_state "EQ page shows from its navigation button" page=3 eqpage=0,1
click_sends_nothing "a preset while no device is on" "$(($(preset_x 4) + 41))" "$(($(preset_y 4) + 13))"
s="$(shot eq-en-no-device)"
shows "$s" "disabled Default preset" "eq/eq/1.png" "$(preset_x 0)" "$(preset_y 0)"
shows "$s" "disabled level A thumb" "hxslider/th1.png" "$(eq_thumb_x 0)" "$(eq_slider_y 0)"

# ---------------------------------------------------------------- EQ page
send_cmd PLUG
for _ in $(seq 40); do [ "$(field "$(state)" connection)" = 2 ] && break; sleep 0.1; done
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
s="$(shot eq-en)"
shows "$s" "lit Default preset" "eq/eq/4.png" "$(preset_x 0)" "$(preset_y 0)"
shows "$s" "unlit Stream preset" "eq/Stream/2.png" "$(preset_x 7)" "$(preset_y 7)"
shows "$s" "level A thumb at 7" "hxslider/th2.png" "$(eq_thumb_x 7)" "$(eq_slider_y 0)"
shows "$s" "level B thumb at 3" "hxslider/th2.png" "$(eq_thumb_x 3)" "$(eq_slider_y 1)"
shows "$s" "EQ page background" "PANEL/eq.jpg" "$page_x" "$page_y"

# The device changes its own block: the controls follow and nothing is sent back.
before="$(lines)"
device_block="$(set_byte "$(set_byte "$(set_byte "$current" 1 12)" 2 5)" 21 8)"
send_cmd "PARA $device_block"
for _ in $(seq 40); do [ "$(field "$(state)" preset)" = 8 ] && break; sleep 0.05; done
expect_state "a device block moves the EQ controls" eq=12,5 eqlabels=80%,33% preset=8
check "a device block is not sent back" test "$(tail -n +"$((before + 1))" "$log" | grep -c '^SEND ')" -eq 0
current="$device_block"
s="$(shot eq-en-device-block)"
shows "$s" "Radio lit by the device" "eq/Radio/4.png" "$(preset_x 8)" "$(preset_y 8)"
shows "$s" "Default no longer lit" "eq/eq/2.png" "$(preset_x 0)" "$(preset_y 0)"
shows "$s" "level A thumb at 12" "hxslider/th2.png" "$(eq_thumb_x 12)" "$(eq_slider_y 0)"
shows "$s" "level B thumb at 5" "hxslider/th2.png" "$(eq_thumb_x 5)" "$(eq_slider_y 1)"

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
s="$(shot led-en-off)"
shows "$s" "disabled Purple still lit" "RGBLight/Purple/1.png" "$(colour_x 5)" "$colour_y"
shows "$s" "disabled brightness thumb" "volBIGsliser/th1.png" "$(bright_thumb_x 7)" "$bright_slider_y"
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
s="$(shot led-en)"
shows "$s" "lit Breath mode" "RGBLight/Breath/4.png" "$(mode_x 2)" "$mode_y"
shows "$s" "unlit on mode" "RGBLight/on/2.png" "$(mode_x 1)" "$mode_y"
shows "$s" "lit White" "RGBLight/White/4.png" "$(colour_x 0)" "$colour_y"
shows "$s" "unlit Red" "RGBLight/Red/2.png" "$(colour_x 6)" "$colour_y"
shows "$s" "brightness thumb at 7" "volBIGsliser/th2.png" "$(bright_thumb_x 7)" "$bright_slider_y"
shows "$s" "light page background" "PANEL/led.jpg" "$page_x" "$page_y"

before="$(lines)"
device_block="$(set_byte "$(set_byte "$(set_byte "$(set_byte "$current" 16 3)" 17 8)" 18 $((0x10)))" 19 2)"
send_cmd "PARA $device_block"
for _ in $(seq 40); do [ "$(field "$(state)" light)" = 3 ] && break; sleep 0.05; done
expect_state "a device block moves the light controls" light=3 colours=128 colourson=0 brightness=2 brightnesslabel=37% brightnesson=0
check "a device block is not sent back" test "$(tail -n +"$((before + 1))" "$log" | grep -c '^SEND ')" -eq 0
current="$device_block"
s="$(shot led-en-device-block)"
shows "$s" "Cycle lit by the device" "RGBLight/Cycle/4.png" "$(mode_x 3)" "$mode_y"
shows "$s" "Orange lit, disabled" "RGBLight/Orange/1.png" "$(colour_x 7)" "$colour_y"
shows "$s" "brightness thumb at 2, disabled" "volBIGsliser/th1.png" "$(bright_thumb_x 2)" "$bright_slider_y"

device_block="$(set_byte "$device_block" 16 2)"
send_cmd "PARA $device_block"
for _ in $(seq 40); do [ "$(field "$(state)" light)" = 2 ] && break; sleep 0.05; done
expect_state "a device Breath block shows its set" light=2 colours=16 colourson=1 brightnesson=1
current="$device_block"

# Unplugged, the pages can be browsed but not used.
send_cmd UNPLUG
for _ in $(seq 40); do [ "$(field "$(state)" connection)" = 0 ] && break; sleep 0.1; done
expect_state "unplugging disables both pages" eqpage=0,0 ledpage=0,1
click_sends_nothing "a light mode while unplugged" "$(($(mode_x 1) + 37))" "$((mode_y + 37))"
s="$(shot led-en-unplugged)"
shows "$s" "disabled off button" "RGBLight/off/1.png" "$(mode_x 0)" "$mode_y"

send_cmd QUIT
wait "$panel_pid"
check "English run exits 0" test $? -eq 0
check "English run leaks nothing" bash -c "! grep -q 'Leaked objects' '$log'"
check "English run asserts nothing" bash -c "! grep -q 'JUCE Assertion failure' '$log'"
exec 3>&-

# ---------------------------------------------------------------- Chinese
start_panel zh_CN.UTF-8 zh || exit 1
send_cmd PLUG
for _ in $(seq 40); do [ "$(field "$(state)" connection)" = 2 ] && break; sleep 0.1; done
show_page 3
expect_state "Chinese EQ page" page=3 eqpage=1,1 preset=0
current="$(block_now)"
click_sends "Chinese preset Stream" "$(($(preset_x 7) + 41))" "$(($(preset_y 7) + 13))" "$(set_byte "$current" 21 7)"
zh_eq="$(shot eq-zh)"
shows "$zh_eq" "Chinese lit Stream" "eq/Stream/4.png" "$(preset_x 7)" "$(preset_y 7)"
show_page 2
click_sends "Chinese light mode Breath" "$(($(mode_x 2) + 37))" "$((mode_y + 37))" "$(set_byte "$current" 16 2)"
zh_led="$(shot led-zh)"
shows "$zh_led" "Chinese lit Breath" "RGBLight/Breath/4.png" "$(mode_x 2)" "$mode_y"

# The same picture of the other language carries another marker.
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
check "EQ pictures differ by language" test "$(pixel "$zh_eq" $(($(preset_x 1) + 1)) $(($(preset_y 1) + 1)))" != \
  "$(pixel "$artefacts/eq-en.png" $(($(preset_x 1) + 1)) $(($(preset_y 1) + 1)))"
check "light pictures differ by language" test "$(pixel "$zh_led" $(($(mode_x 0) + 1)) $((mode_y + 1)))" != \
  "$(pixel "$artefacts/led-en.png" $(($(mode_x 0) + 1)) $((mode_y + 1)))"

send_cmd QUIT
wait "$panel_pid"
check "Chinese run exits 0" test $? -eq 0
check "Chinese run leaks nothing" bash -c "! grep -q 'Leaked objects' '$log'"
check "Chinese run asserts nothing" bash -c "! grep -q 'JUCE Assertion failure' '$log'"

if [ $failures -ne 0 ]; then
  for f in "$work"/*.log; do echo "--- $f"; grep -a -v BadAtom "$f" | grep -a -v '^STATE' | tail -n 15; done
  echo "$failures check(s) failed"
  exit 1
fi
echo "all EQ and light page checks passed"
