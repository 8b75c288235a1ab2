#!/usr/bin/env bash
# The libraries the loader must find before the panel runs are exactly the ones it cannot
# work without. The optional ones (libXtst for the global hot keys, libcurl for the preset
# download, FFmpeg for the AAC export) are opened when first needed, so a system without
# them still runs the panel with that feature off; a direct link, here or through another
# library, would make each of them a condition of every start.
# Usage: start_libraries.sh <panel executable>
set -uo pipefail
panel="$1"
expected=(
  libFLAC.so.12 libasound.so.2 libudev.so.1                 # sound devices, FLAC files, the microphone
  libX11.so.6 libxcb.so.1                                   # the display check and the hot keys' display
  libfreetype.so.6 libjpeg.so.62 libpng16.so.16 libz.so.1
  libfontconfig.so.1                                        # faces that lend a glyph the default face lacks
  libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6
)
optional='^lib(Xtst|curl|avformat|avcodec|avutil|swresample)\.so'
failures=0

# A sanitized build's runtimes come with the instrumentation, not with the panel.
needed="$(readelf -d "$panel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v -E '^lib(asan|ubsan|lsan|tsan)\.so' | sort)"
[ -n "$needed" ] || { echo "FAIL: no NEEDED entries read from $panel"; exit 1; }
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
if [ "$needed" != "$wanted" ]; then
  echo "FAIL: $panel links other libraries than expected (< linked, > expected):"
  diff <(echo "$needed") <(echo "$wanted") | grep '^[<>]'
  failures=$((failures + 1))
fi

# Everything the loader brings in, the linked libraries' own needs included.
loaded="$(ldd "$panel" | awk '{ print $1 }')"
pulled="$(grep -E "$optional" <<<"$loaded")"
if [ -n "$pulled" ]; then
  echo "FAIL: a start loads what the panel opens only when needed:"
  echo "$pulled"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "PASS: loaded at start: $(tr '\n' ' ' <<<"$needed")"
exit $((failures > 0))
