#!/usr/bin/env bash
# The custom preset and about pages in the panel's test build under Xvfb, in both
# languages, with a preset server on 127.0.0.1 given by --preset-servers: the refresh
# button fills the box from the server, choosing a preset other than the one shown sends
# its effect parts to the simulated microphone, save sends one environment command, and
# the about page shows the microphone's and its peer's identity until it is unplugged.
# Run by CTest inside xvfb-run (1920x1080).
# Usage: presets_gui.sh <test build> <picture_probe> <artefact folder>
set -uo pipefail
PANEL_TEST_BUILD="$1"; PICTURE_PROBE="$2"; ARTEFACTS="$3"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

# ---------------------------------------------------------------- the preset server
# Each language's list holds a full preset and a microphone-only one; the expected
# effect parts (reverb 28, echo 29, microphone 2A) are written beside them.
site="$work/site"
mkdir -p "$site/OlvanqUploadFile/D8Ido"
python3 - "$site" "$work" <<'EOF'
import sys
site, work = sys.argv[1], sys.argv[2]
keys = ["mic:fxVol", "mic:fxDirect"] + [f"mic:modeEQ{b}:{k}" for b in range(3) for k in ("eqEnable", "eqType", "eqQ", "eqGain", "eqFreq")]
rev = "revMute revBypass revPreDly revPreRepeat revDiffustion revDecay revDensity revDirect revVol revEarlyRef revLateRev revWidth revLfoDepth revLfoFreq revHsFreq revHsGain revBassFreq revBassQ"
echo = "echoMute echoBypass echoLPreDly echoLTime echoRepeat echoRPreDly echoRTime echoDirect echoVol echoWidth"
eq = lambda p: [f"{p}:lowPassFreq", f"{p}:highPassFreq"] + [f"{p}:eq{i}{k}" for i in (1, 2, 3) for k in ("Freq", "Gain", "Q")]
keys += ["rev:" + k for k in rev.split()] + eq("rev:revEQ") + ["echo:" + k for k in echo.split()] + eq("echo:echoEQ")
wide = lambda k: k.endswith(("eqQ", "eqGain", "eqFreq")) or "EQ:" in k
values = [-5, 100, 1, 4, 12800, -150, 20000, 0, 5, 1, 150, 20, 1, 6, 707, -3, 1000,
          1, 0, 200, 100, 50, 30, 40, 60, 70, 80, 90, 10, 20, 30, 255, -48, 4, 100, 20000, 20, 1000, -150, 1, 2000, 150, 12800, 3000, 0, 707,
          0, 1, 250, 255, 100, 0, 128, 50, 60, 70, 19000, 25, 500, -1, 100, 5000, 2, 200, 8000, -150, 12800]
voice = [12, 80, 1, 5, 700, 30, 1000, 0, 4, 100, -20, 250, 1, 6, 300, 45, 8000]
def record(vals):
    out = bytearray()
    for k, v in zip(keys, vals):
        out += (v & 0xFFFF).to_bytes(2, "little") if wide(k) else bytes([v & 0xFF])
    return out
def category(name, vals):
    return f'<category description="{name}">\n' + "".join(f'  <item {k}="{v}"/>\n' for k, v in zip(keys, vals)) + "</category>\n"
for path, full, mic in (("list_qd4.xml", "摇滚", "人声"), ("list_qd4_en.xml", "Rock", "Voice")):
    with open(f"{site}/OlvanqUploadFile/D8Ido/{path}", "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<effect_d8ido_list>\n' + category(full, values) + category(mic, voice) + "</effect_d8ido_list>\n")
full, mic = record(values), record(voice)
with open(f"{work}/expected", "w") as f:
    f.write(f"full EFFECT 28 {full[26:66].hex().upper()}|EFFECT 29 {full[66:98].hex().upper()}|EFFECT 2A {full[0:26].hex().upper()}\n")
    f.write(f"mic EFFECT 2A {mic[0:26].hex().upper()}\n")
EOF
expected_effects() { sed -n "s/^$1 //p" "$work/expected"; }

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server_pid=$!
trap 'gui_stop; kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  port="$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { fail "preset server did not start"; gui_finish; }
servers="http://127.0.0.1:$port,http://127.0.0.1:$port"

# ---------------------------------------------------------------- helpers
page_x=$((CONTENT_X + 186)) page_y=$((CONTENT_Y + 328))
nav_x=$((CONTENT_X + 13 + 82))
nav_y() { echo $((CONTENT_Y + 269 + 48 * $1 + 20)); }
refresh_x=$((page_x + 99 + 51)) refresh_y=$((page_y + 76 + 15))
save_x=$((page_x + 576 + 51)) save_y=$((page_y + 76 + 15))
box_x=$((page_x + 306 + 115)) box_y=$((page_y + 76 + 15))

show_page() { # navigation index
  local try
  for try in 1 2 3; do
    click_at $nav_x "$(nav_y "$1")"
    park_mouse
    sleep 0.3
    [ "$(field "$(state)" page)" = "$1" ] && return 0
    echo "note: navigation click $try to page $1 lost"
  done
  fail "navigation to page $1"
}

# The lines that follow a fresh STATE line and start with the given word, one per line.
state_lines() { # word
  mark
  local before=$seen
  send STATE
  wait_for '^STATE ' 3 || return
  sleep 0.2
  tail -n +"$((before + 1))" "$out" | sed -n "s/^$1 //p"
  mark
}

# choose <id>: opens the preset box and picks the item with the keyboard, from the one
# shown (id 1) down.
choose() {
  click_at $box_x $box_y
  sleep 0.5
  local step
  for step in $(seq "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  park_mouse
}

# expect_effects <what> <expected lines joined by |>: exactly these EFFECT lines follow.
expect_effects() {
  local before=$seen wanted got
  wanted="$2"
  wait_for '^EFFECT ' 3 || { fail "$1: no effect request"; return; }
  sleep 0.5
  got="$(tail -n +"$((before + 1))" "$out" | grep -a '^EFFECT ' | paste -sd '|')"
  if [ "$got" = "$wanted" ]; then ok "$1 sends ${got//EFFECT /}"; else fail "$1 sent '$got' instead of '$wanted'"; fi
  mark
}

quit_run() { # run name
  gui_stop
  check "$1 run exits 0" test "$panel_status" -eq 0
  check "$1 run leaks nothing" leaks_nothing "$out"
  check "$1 run asserts nothing" asserts_nothing "$out"
}

run_language() { # locale, full preset name, microphone preset name, online suffix
  local locale="$1" full="$2" mic="$3" suffix="$4" tag="${1:0:2}"
  gui_start "$locale" --preset-servers "$servers" || return
  show_page 4
  expect_state "$tag: preset page shows, disabled without a device" page=4 presetpage=0,1 presetitems=0

  send PLUG
  wait_state connection 2
  expect_state "$tag: device on enables the preset page" presetpage=1,1 preseton=1,1,1

  click_at $refresh_x $refresh_y
  park_mouse
  if wait_state presetitems 2; then ok "$tag: refresh fills the box"; else fail "$tag: refresh fills the box"; fi
  check "$tag: the server got the language's list" grep -q "GET /OlvanqUploadFile/D8Ido/list_qd4${5:-}.xml?Host=127.0.0.1%3A$port " "$work/server.log"
  items="$(state_lines PRESET | paste -sd '|')"
  check "$tag: box items are '$items'" test "$items" = "1 $full$suffix|2 $mic$suffix"
  expect_state "$tag: the first preset is shown" presetid=1
  check "$tag: a rebuilt box sends nothing" test "$(count_since 0 '^EFFECT ')" -eq 0
  shot "presets-$tag"

  mark
  choose 1
  expect_effects "$tag: choosing the microphone-only preset" "$(expected_effects mic)"
  expect_state "$tag: the chosen preset is shown" presetid=2
  choose 0
  sleep 0.6
  check "$tag: the preset already shown sends nothing" test "$(count_since "$seen" '^EFFECT ')" -eq 0
  # From the second item, one up.
  click_at $box_x $box_y; sleep 0.5; xdotool key Up; sleep 0.1; xdotool key Return; park_mouse
  expect_effects "$tag: choosing the full preset" "$(expected_effects full)"

  mark
  click_at $save_x $save_y
  park_mouse
  if wait_for '^ENV ' 2; then check "$tag: save sends ENV 0" test "$line" = "ENV 0"; else fail "$tag: save sent nothing"; fi
  sleep 0.5
  check "$tag: save sends one command and no block" test "$(count_since "$seen" '^(ENV|SEND) ')" -eq 0

  show_page 5
  expect_state "$tag: about page shows" page=5 aboutpage=1,1
  about="$(state_lines ABOUT | paste -sd '|')"
  check "$tag: about shows the microphone, no peer while the link is down" \
    test "$about" = "L1 QD4|L2 SN0000001|L3 1.0.6|L4 2.1|R1  |R2  |R3  |R4  "
  send "LINK 1"
  local wanted="L1 QD4|L2 SN0000001|L3 1.0.6|L4 2.1|R1 RL5|R2 RL5PEER000001|R3 1.0.2|R4 1.1.0" _
  for _ in $(seq 20); do
    about="$(state_lines ABOUT | paste -sd '|')"
    [ "$about" = "$wanted" ] && break
  done
  check "$tag: about shows the microphone on the left and its peer on the right ('$about')" test "$about" = "$wanted"
  shot "about-$tag"
  send UNPLUG
  wait_state connection 0
  about="$(state_lines ABOUT | paste -sd '|')"
  check "$tag: unplugging blanks the about page" test "$about" = "L1  |L2  |L3  |L4  |R1  |R2  |R3  |R4  "
  quit_run "$tag"
}

run_language en_US.UTF-8 Rock Voice _ONLINE _en
run_language zh_CN.UTF-8 摇滚 人声 _在线 ""

check "the preset file was written in both languages" test -f "$XDG_DATA_HOME/com.olvanq.panel/setting/list_new_en.xml" -a -f "$XDG_DATA_HOME/com.olvanq.panel/setting/list_new_cn.xml"
gui_finish "preset and about page"
