#!/usr/bin/env bash
# The panel links no library it only needs after its window shows: ALSA, FLAC, libudev and
# the X client libraries are loaded on their first call. A new direct link would bring
# their loading back into every start.
# Usage: start_libraries.sh <panel executable>
set -uo pipefail
panel="$1"
late='^lib(asound|FLAC|udev|X11|Xtst|xcb)\.so'

needed="$(readelf -d "$panel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
[ -n "$needed" ] || { echo "FAIL: no NEEDED entries read from $panel"; exit 1; }
linked="$(grep -E "$late" <<<"$needed")"
if [ -n "$linked" ]; then
  echo "FAIL: $panel links what it should load on first call:"
  echo "$linked"
  exit 1
fi
echo "PASS: loaded at start: $(tr '\n' ' ' <<<"$needed")"
