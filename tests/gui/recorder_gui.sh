#!/usr/bin/env bash
# The recording page in the panel's test build under Xvfb, on the fake audio device: a
# take is recorded, paused, resumed, stopped, played and saved (.aac, .Flac, a name with
# no extension, and that name again), the files are checked with ffprobe, metaflac and
# flac; the microphone is unplugged mid-take; a device with no input shows the Chinese
# alert. Run by CTest inside xvfb-run (1920x1080).
# Usage: recorder_gui.sh <test build> <picture_probe> <artefact folder>
set -uo pipefail
PANEL_TEST_BUILD="$1"; PICTURE_PROBE="$2"; ARTEFACTS="$3"
. "$(dirname "$0")/gui_lib.sh"
gui_setup

page_x=$((CONTENT_X + 186)) page_y=$((CONTENT_Y + 328))
button_y=$((page_y + 193))
record_x=$((page_x + 121)) pause_x=$((page_x + 241)) play_x=$((page_x + 361)) save_x=$((page_x + 481))
saved="$work/saved"
mkdir -p "$saved"

# The page's state line, fresh.
rec_state() {
  mark
  send REC
  wait_for '^REC ' && echo "$line"
}

wait_rec() { wait_field rec_state "$@"; }     # name, value

# loud_since <line count>: a fresh REC line, then whether any REC line after that many
# showed an output peak above 0.1 (each line's peak covers the time since the one before).
loud_since() {
  rec_state >/dev/null
  tail -n +"$(($1 + 1))" "$out" | sed -n 's/^REC .* peak=\([^ ]*\).*/\1/p' | awk '$1 > 0.1 { loud = 1 } END { exit !loud }'
}

file_holds() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -ge "$2" ]; } # file, bytes
expect_rec() { expect_fields rec_state "$@"; } # what, name=value ...

# A click on one of the page's buttons, handled before this returns.
press() {
  click_at "$1" "$button_y"
  sync_panel || fail "no SYNC answer after a click at $1"
}

alert_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
alert_gone() { [ -z "$(alert_window "$1")" ]; } # title

# An alert with this text shows; it is dismissed with its default button (Return), and
# gone from the screen before this returns. Modal alerts keep the event loop running, so
# the test build's lines still come.
expect_alert() { # what, "title|message"
  if wait_for "^ALERT "; then
    check "$1" test "${line#ALERT }" = "$2"
    local title="${2%%|*}"
    [ -n "$(find_window --name "^$title\$")" ] || fail "$1: the alert window never showed"
    xdotool key Return
    wait_until "$PATIENCE" alert_gone "$title" || fail "$1: the alert stayed"
    sync_panel || fail "$1: no SYNC answer after the alert"
  else
    fail "$1: no alert"
  fi
}

plug_in() {
  send PLUG
  wait_state enabled 1 || fail "device came on"
}

frames_of() { metaflac --show-total-samples "$1"; }
probe() { ffprobe -v error -show_entries stream=codec_name,profile,sample_rate,channels:format=format_name:format_tags=major_brand -of default=nw=1 "$1" | sort | tr '\n' ' '; }

# ---------------------------------------------------------------- English, a whole take
gui_start en_US.UTF-8 --fake-audio --fake-audio-inputs 2 || gui_finish
plug_in
show_page 1
expect_rec "before the first take" state=0 buttons=1,0,0,0 pictures=record/rec/,record/pause/ views=1,0
rec_state >/dev/null # the page announces its alerts from now on

# The device's own clock in seconds: a loaded machine may slow the fake device down, and
# the take follows the device, not the wall clock.
clock() { mark; send FRAMES; wait_for '^FRAMES ' && awk -v f="${line#FRAMES }" 'BEGIN { printf "%.4f", f / 48000 }'; }
# The sleeps below are the take's own time (recorded, paused, played), not waits. Each
# change happens between the click (bN) and the state saying so (aN): on a busy machine
# that round trip is long, so the take's length is checked against both bounds.
b0=$(clock)
press $record_x
wait_rec writing 1 || fail "record starts a take"
a0=$(clock)
expect_rec "recording" state=1 buttons=1,1,0,0 pictures=record/stop/,record/pause/
sleep 1
b1=$(clock)
press $pause_x
wait_rec paused 1 || fail "pause"
a1=$(clock)
expect_rec "paused" paused=1 pictures=record/stop/,record/Resume/
sleep 1
b2=$(clock)
press $pause_x
wait_rec paused 0 || fail "resume"
a2=$(clock)
expect_rec "resumed" paused=0 pictures=record/stop/,record/pause/
sleep 1
b3=$(clock)
press $record_x
wait_rec state 0 || fail "record again stops the take"
a3=$(clock)
now="$(rec_state)"
expect_rec "stopped" writing=0 buttons=1,0,1,1 pictures=record/rec/,record/pause/ views=0,1
wav="$(field "$now" wav)" flac="$(field "$now" flac)"
shot recorder-en-take

check "take names follow data<month><day><hour><minute><second>" \
  bash -c "[[ '$(basename "$wav")' =~ ^data[0-9]+\.wav$ && '$flac' == '${wav%.wav}.flac' ]]"
check "FLAC passes flac -t" flac -s -t "$flac"
frames="$(frames_of "$flac")"
# The take is as long as the time it was not paused: at least from the last moment it
# could have started to the first it could have paused, and so on, at most the other way.
unpaused=$(awk -v b0="$b0" -v a0="$a0" -v b1="$b1" -v a1="$a1" -v b2="$b2" -v a2="$a2" -v b3="$b3" -v a3="$a3" \
  'BEGIN { printf "%.2f-%.2f", (b1 - a0) + (b3 - a2), (a1 - b0) + (a3 - b2) }')
check "take holds the unpaused time ($frames frames, ${unpaused} s)" \
  awk -v f="$frames" -v u="$unpaused" 'BEGIN { split(u, r, "-"); s = f / 48000; exit !(s > r[1] - 0.1 && s < r[2] + 0.1) }'

check "WAV holds the same frames" test "$(ffprobe -v error -show_entries stream=duration_ts -of csv=p=0 "$wav")" -eq "$frames"
check "FLAC is 48 kHz" test "$(metaflac --show-sample-rate "$flac")" = 48000
check "FLAC is 2-channel" test "$(metaflac --show-channels "$flac")" = 2
check "FLAC is 16-bit" test "$(metaflac --show-bps "$flac")" = 16

rec_state >/dev/null # the output's peak is measured from here
before=$(wc -l <"$out")
press $play_x
wait_rec playing 1 || fail "play starts playback"
check "playback reaches the device's output" wait_until "$PATIENCE" loud_since "$before"
press $play_x
wait_rec playing 0 || fail "play again stops playback"

# Saving: a named AAC, a FLAC copy, a name with no extension, and that name once more.
send "SAVEAS $saved/take.AAC"
press $save_x
expect_alert "saved as AAC" "Tip|Save succeeded!"
check "take.AAC is AAC-LC in M4A" test "$(probe "$saved/take.AAC")" = "TAG:major_brand=M4A  channels=2 codec_name=aac format_name=mov,mp4,m4a,3gp,3g2,mj2 profile=LC sample_rate=48000 "
check "its stream is as long as the take" test "$(ffprobe -v error -show_entries stream=duration_ts -of csv=p=0 "$saved/take.AAC")" -eq "$frames"

send "SAVEAS $saved/copy.Flac"
press $save_x
expect_alert "saved as FLAC" "Tip|Save succeeded!"
check "the FLAC copy is the take's file" cmp -s "$flac" "$saved/copy.Flac"

send "SAVEAS $saved/plain"
press $save_x
expect_alert "a name with no extension is saved as AAC" "Tip|Save succeeded!"
check "plain.aac exists" test -s "$saved/plain.aac"
cp "$saved/plain.aac" "$work/plain-before"
send "SAVEAS $saved/plain"
press $save_x
expect_alert "the completed name exists: the AAC failure" "Error|Failed to save AAC file. Your system may have missing system files. You can save in FLAC format instead (add the .flac suffix to the filename)"
check "the existing plain.aac is untouched" cmp -s "$saved/plain.aac" "$work/plain-before"
check "no temporary file is left" test -z "$(ls "$saved" | grep part)"

# ---------------------------------------------------------------- unplugged mid-take
press $record_x
wait_rec writing 1 || fail "second take starts"
check "the previous take is gone" test ! -e "$flac"
# A second of the take on disk (16-bit stereo after the header) before the microphone goes.
check "the second take reaches a second on disk" wait_until "$PATIENCE" file_holds "$(field "$(rec_state)" wav)" $((44 + 48000 * 4))
send UNPLUG
wait_rec writing 0 || fail "unplugging stops the take"
now="$(rec_state)"
expect_rec "after unplugging" state=0 pictures=record/rec/,record/pause/
flac="$(field "$now" flac)"
check "the cut take is complete (flac -t)" flac -s -t "$flac"
check "and holds about a second" test "$(frames_of "$flac")" -ge 24000
plug_in
press $play_x
wait_rec playing 1 || fail "the cut take plays after plugging in again"
press $play_x
quit_run "English"

# ---------------------------------------------------------------- Chinese, no input
gui_start zh_CN.UTF-8 --fake-audio --fake-audio-inputs 0 || gui_finish
plug_in
show_page 1
rec_state >/dev/null # the page announces its alerts from now on
press $record_x
expect_alert "a device with no input: the Chinese device alert" "提示|录音模块打开声音设备失败!"
expect_rec "no take after the device check" state=0 writing=0 buttons=1,0,0,0 pictures=record/rec/,record/pause/
shot recorder-zh-no-input
quit_run "Chinese"

gui_finish recorder
