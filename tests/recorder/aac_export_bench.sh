#!/usr/bin/env bash
# AAC export speed of the panel's save path against the ffmpeg tool at the same bit rate:
# a 10-minute stereo 48 kHz WAV, best of 3 wall-clock runs each. Not a test; run by hand.
# Usage: aac_export_bench.sh <build dir>
set -euo pipefail
build="${1:-build}"
tool="$build/bin/aac_export_tool"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=600" \
  -f lavfi -i "sine=frequency=660:sample_rate=48000:duration=600" \
  -filter_complex "[0][1]amerge=inputs=2" -c:a pcm_s16le "$work/in.wav"
rate="$("$tool" --bitrate "$work/in.wav" 2>/dev/null)"

best() { # command... -> the best wall-clock seconds of 3 runs
  local best="" run start end t
  for run in 1 2 3; do
    start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    best=$(awk -v a="${best:-$t}" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
  done
  echo "$best"
}

panel=$(best "$tool" "$work/in.wav" "$work/panel.m4a")
reference=$(best ffmpeg -v error -y -i "$work/in.wav" -c:a aac -b:a "$rate" -f mp4 "$work/ffmpeg.m4a")
echo "bit rate $rate; panel ${panel} s; ffmpeg ${reference} s; speed ratio (ffmpeg time / panel time) $(awk -v p="$panel" -v r="$reference" 'BEGIN { printf "%.2f", r / p }')"
