#!/usr/bin/env bash
# `cmake --install` into a temporary prefix puts every file where a desktop and udev
# look for it, and the installed desktop entry is valid and names the installed icon.
# Usage: install_layout.sh <build folder> <source folder>
set -uo pipefail
build="$1"; source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
check() { # description, command...
  local what="$1"; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); return 1; fi
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
check "cmake --install succeeds" test $? -eq 0 || cat "$work/install.log"

check "panel in bin" test -x "$prefix/bin/olvanq-panel"
check "pictures and templates in share/olvanq-panel" \
  test -f "$prefix/share/olvanq-panel/ui/qden/PANEL/bk.jpg" -a -d "$prefix/share/olvanq-panel/wav"
check "udev rule in lib/udev/rules.d, unchanged" \
  cmp -s "$source/packaging/69-olvanq-microphone.rules" "$prefix/lib/udev/rules.d/69-olvanq-microphone.rules"

desktop="$prefix/share/applications/olvanq-panel.desktop"
check "desktop entry in share/applications" test -f "$desktop"
validation="$(desktop-file-validate "$desktop" 2>&1)"
check "desktop entry passes desktop-file-validate without a remark" test $? -eq 0 -a -z "$validation" || echo "$validation"
check "desktop entry starts the installed program" grep -qx 'Exec=olvanq-panel' "$desktop"

icon="$(sed -n 's/^Icon=//p' "$desktop")"
check "desktop entry names an icon by theme name" test -n "$icon" -a "${icon#*/}" = "$icon"
for size in 48 256; do
  file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  check "${size}x${size} icon in the hicolor theme" test -f "$file"
  check "${size}x${size} icon is a ${size}x${size} PNG" \
    test "$(identify -format '%m %wx%h' "$file" 2>/dev/null)" = "PNG ${size}x${size}"
done

exit $((failures > 0))
