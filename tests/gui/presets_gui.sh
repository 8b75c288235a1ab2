#!/usr/bin/env bash
# The custom preset and about pages in the panel's test build under Xvfb, in both
# languages, with a preset server on 127.0.0.1 given by --preset-servers: the refresh
# button fills the box from the server, choosing a preset other than the one shown sends
# its effect parts to the simulated microphone, save sends one environment command, and
# the about page shows the microphone's and its peer's identity until it is unplugged;
# Quit during a download ends the panel.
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
# The server prints its port once it listens.
server_port() { port="$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log" | head -n 1)" && [ -n "$port" ]; }
port=""
wait_until "$PATIENCE" server_port
[ -n "$port" ] || { fail "preset server did not start"; gui_finish; }
servers="http://127.0.0.1:$port,http://127.0.0.1:$port"

# ---------------------------------------------------------------- helpers
page_x=$((CONTENT_X + 186)) page_y=$((CONTENT_Y + 328))
refresh_x=$((page_x + 99 + 51)) refresh_y=$((page_y + 76 + 15))
save_x=$((page_x + 576 + 51)) save_y=$((page_y + 76 + 15))
box_x=$((page_x + 306 + 115)) box_y=$((page_y + 76 + 15))

# state_lines <word>: the lines that follow a fresh STATE line and start with the word go
# to $lines, joined by |. They are written with the STATE line, before SYNC is answered.
state_lines() {
  mark
  local before=$seen
  send STATE
  sync_panel || fail "no SYNC answer after STATE"
  lines="$(tail -n +"$((before + 1))" "$out" | sed -n "s/^$1 //p" | paste -sd '|')"
  mark
}

about_lines_are() { state_lines ABOUT && [ "$lines" = "$1" ]; } # lines joined by |

# A combo box's list is a separate X window that JUCE names "menu".
menu_window() { xdotool search --all --onlyvisible --pid "$panel_pid" --name '^menu$' 2>/dev/null | head -n 1; }

# menu_gone: until the X server reports the menu unmapped.
menu_gone() { wait_until "$PATIENCE" no_menu_window; }
no_menu_window() { [ -z "$(menu_window)" ]; }

# pick <keys...>: opens the preset box, waits for its menu to be mapped and handled,
# presses the keys one at a time (each handled before the next) and Return, and returns
# once the menu is gone and the panel has handled the choice.
pick() {
  click_at $box_x $box_y
  if ! find_window --all --pid "$panel_pid" --name '^menu$' >/dev/null; then
    fail "the preset box opens no menu"
    return 1
  fi
  sync_panel || fail "no SYNC answer after opening the preset box"
  local key
  for key in "$@" Return; do
    xdotool key "$key"
    sync_panel || fail "no SYNC answer after key $key"
  done
  menu_gone || fail "the preset box's menu stays open after Return"
  sync_panel || fail "no SYNC answer after the menu closed"
}

# choose <n>: picks the item n places below the one shown (id 1).
choose() {
  local keys=() step
  for step in $(seq "$1"); do keys+=(Down); done
  pick "${keys[@]}"
}

effects_since() { [ "$(count_since "$1" '^EFFECT ')" -ge "$2" ]; } # line count, how many

# expect_effects <what> <expected lines joined by |>: exactly these EFFECT lines follow.
# The device takes the parts one per tick of the panel's own timer, which SYNC does not
# wait for: so first as many lines as expected, then SYNC for what is queued.
expect_effects() {
  local before=$seen wanted="$2" got
  local count; count="$(awk -F'|' '{print NF}' <<<"$wanted")"
  wait_until "$PATIENCE" effects_since "$before" "$count"
  sync_panel || fail "$1: no SYNC answer"
  got="$(tail -n +"$((before + 1))" "$out" | grep -a '^EFFECT ' | paste -sd '|')"
  if [ "$got" = "$wanted" ]; then ok "$1 sends ${got//EFFECT /}"; else fail "$1 sent '$got' instead of '$wanted'"; fi
  mark
}

# The download thread fills the box under the message lock and then enables the refresh
# button again: both seen together mean the download is over.
wait_download() { wait_until "$PATIENCE" download_over "$1"; } # item count
download_over() { # item count
  local now
  now="$(state)" && [ "$(field "$now" presetitems)" = "$1" ] && [ "$(field "$now" preseton)" = 1,1,1 ]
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
  sync_panel || fail "$tag: no SYNC answer after the refresh click"
  check "$tag: refresh fills the box and ends the download" wait_download 2
  check "$tag: the server got the language's list" grep -q "GET /OlvanqUploadFile/D8Ido/list_qd4${5:-}.xml?Host=127.0.0.1%3A$port " "$work/server.log"
  state_lines PRESET
  check "$tag: box items are '$lines'" test "$lines" = "1 $full$suffix|2 $mic$suffix"
  expect_state "$tag: the first preset is shown" presetid=1
  check "$tag: a rebuilt box sends nothing" test "$(count_since 0 '^EFFECT ')" -eq 0
  shot "presets-$tag"

  mark
  choose 1
  expect_effects "$tag: choosing the microphone-only preset" "$(expected_effects mic)"
  expect_state "$tag: the chosen preset is shown" presetid=2
  choose 0
  check "$tag: the preset already shown sends nothing" test "$(count_since "$seen" '^EFFECT ')" -eq 0
  # From the second item, one up. Anything the choice above sent late shows here too.
  pick Up
  expect_effects "$tag: choosing the full preset" "$(expected_effects full)"

  mark
  click_at $save_x $save_y
  if wait_for '^ENV '; then check "$tag: save sends ENV 0" test "$line" = "ENV 0"; else fail "$tag: save sent nothing"; fi
  sync_panel || fail "$tag: no SYNC answer after save"
  check "$tag: save sends one command and no block or effect" test "$(count_since "$seen" '^(ENV|SEND|EFFECT) ')" -eq 0

  show_page 5
  expect_state "$tag: about page shows" page=5 aboutpage=1,1
  state_lines ABOUT
  check "$tag: about shows the microphone, no peer while the link is down" \
    test "$lines" = "L1 QD4|L2 SN0000001|L3 1.0.6|L4 2.1|R1  |R2  |R3  |R4  "
  send "LINK 1"
  # The peer's identity is asked of the device on the panel's own timer, which SYNC does not wait for.
  local wanted="L1 QD4|L2 SN0000001|L3 1.0.6|L4 2.1|R1 RL5|R2 RL5PEER000001|R3 1.0.2|R4 1.1.0"
  wait_until "$PATIENCE" about_lines_are "$wanted"
  check "$tag: about shows the microphone on the left and its peer on the right ('$lines')" test "$lines" = "$wanted"
  shot "about-$tag"
  send UNPLUG
  wait_state connection 0
  state_lines ABOUT
  check "$tag: unplugging blanks the about page" test "$lines" = "L1  |L2  |L3  |L4  |R1  |R2  |R3  |R4  "
  # What arrives late after any step above shows here.
  check "$tag: the run sends the two chosen presets' parts and nothing else" \
    test "$(grep -a '^EFFECT ' "$out" | paste -sd '|')" = "$(expected_effects mic)|$(expected_effects full)"
  quit_run "$tag"
}

run_language en_US.UTF-8 Rock Voice _ONLINE _en
run_language zh_CN.UTF-8 摇滚 人声 _在线 ""

# ---------------------------------------------------------------- quitting mid-download
# Two more servers: one takes the request and never answers; the other sends a list as
# large as the panel keeps (2048 presets) and then says so. Quit while the panel waits for
# the first, or reads what the second sent, ends the panel: the download is stopped, not
# waited out.
python3 -u - "$site" >"$work/slow.log" 2>&1 <<'EOF2' &
import socket, sys, threading
site = sys.argv[1]
one = open(f"{site}/OlvanqUploadFile/D8Ido/list_qd4_en.xml", encoding="utf-8").read()
head, body = one.split("<category", 1)
body = "<category" + body.rsplit("</effect_d8ido_list>", 1)[0]
big = (head + body * 1024 + "</effect_d8ido_list>\n").encode()
def listener():
    s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(8); return s
stall, send = listener(), listener()
held = []
def serve_stall():
    while True:
        c, _ = stall.accept(); c.recv(65536); held.append(c); print("STALLED", flush=True)
def serve_send():
    while True:
        c, _ = send.accept(); c.recv(65536)
        c.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % len(big) + big)
        print("SENT", flush=True); held.append(c)
threading.Thread(target=serve_stall, daemon=True).start()
threading.Thread(target=serve_send, daemon=True).start()
print("PORTS", stall.getsockname()[1], send.getsockname()[1], flush=True)
threading.Event().wait()
EOF2
slow_pid=$!
trap 'gui_stop; kill "$server_pid" "$slow_pid" 2>/dev/null; wait "$server_pid" "$slow_pid" 2>/dev/null; rm -rf "$work"' EXIT
slow_ports() { read -r _ stall_port send_port < <(grep -a '^PORTS ' "$work/slow.log") && [ -n "$send_port" ]; }
stall_port="" send_port=""
wait_until "$PATIENCE" slow_ports
[ -n "$send_port" ] || { fail "the slow servers did not start"; gui_finish; }
server_said() { [ "$(grep -a -c "^$1\$" "$work/slow.log")" -ge "$2" ]; } # word, count

quit_mid_download() { # what, port, the server's word once the panel is where it should be
  gui_start en_US.UTF-8 --preset-servers "http://127.0.0.1:$2,http://127.0.0.1:$2" || return
  # The preset file is read on its own thread, which SYNC does not wait for.
  check "$1: the preset file the first run wrote fills the box at start" wait_state presetitems 2
  show_page 4
  send PLUG
  wait_state connection 2
  local before; before="$(grep -a -c "^$3\$" "$work/slow.log")"
  click_at $refresh_x $refresh_y
  sync_panel || fail "$1: no SYNC answer after the refresh click"
  check "$1: the server has the request" wait_until "$PATIENCE" server_said "$3" $((before + 1))
  quit_run "$1"
  check "$1: the download ends with the panel" test "$(grep -a -c 'still running' "$out")" -eq 0
}
quit_mid_download "quit while the server holds the request" "$stall_port" STALLED
quit_mid_download "quit while the panel reads a large list" "$send_port" SENT

# ---------------------------------------------------------------- quitting mid-read
# Quit while the panel reads a preset file as large as it keeps (2048 presets) ends it:
# the read is waited for and what it read dropped.
python3 - "$XDG_DATA_HOME/com.olvanq.panel/setting/list_new_en.xml" <<'EOF3'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8", newline="").read()
first = re.search(r'<category description="[^"]*">.*?</category>\r\n', text, re.S).group(0)
body = "".join(re.sub(r'description="[^"]*"', f'description="P{i}_ONLINE"', first, count=1) for i in range(2048))
open(path, "w", encoding="utf-8", newline="").write(text[: text.index("<category")] + body + "</effect_d8ido_list>\r\n")
EOF3
if gui_start en_US.UTF-8; then
  quit_run "quit while the preset file is read"
  check "quit while the preset file is read: nothing left running" test "$(grep -a -c 'still running' "$out")" -eq 0
fi

check "the preset file was written in both languages" test -f "$XDG_DATA_HOME/com.olvanq.panel/setting/list_new_en.xml" -a -f "$XDG_DATA_HOME/com.olvanq.panel/setting/list_new_cn.xml"
gui_finish "preset and about page"
